// Menu item actions on the editor windows and the settings they share with the options record.
#include "shell/shell_menu_actions.h"

#include "shell/editor_windows.h"
#include "shell/prompts.h"

namespace brask {

namespace {

constexpr std::uint32_t kItemNew = 6;
constexpr std::uint32_t kItemSwapScreen = 14;
constexpr std::uint32_t kItemTabs = 50;
constexpr std::uint32_t kItemMakeBackups = 53;
constexpr std::uint32_t kItemCloseWindow = 56;
constexpr std::uint32_t kItemZoomWindow = 57;
constexpr std::uint32_t kItemWordWrap = 59;
constexpr std::uint32_t kItemMouseEnabled = 61;

void flip(TextEditor& window, EditorOptions bit, bool on) {
    on ? window.SetOptions(bit) : window.ClearOptions(bit);
    window.UpdateStatus();
}

// New: a modified text is saved on Y and kept on Esc (the command is then cancelled). The new
// text is NONAME with the default extension; without one it is plain NONAME ("NONAME." would
// name another file than the one the user then sees and saves).
void newFile(AppContext& app) {
    if (!askSaveIfModified(app, app.activeWindow())) return;
    app.state.loadPending = true;
    std::string_view ext = app.config.defaultExt.view();
    app.lastFileName = ext.empty() ? "NONAME" : "NONAME." + std::string(ext);
}

} // namespace

void addShellMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kMenuIdOpenWindow] = [&app] { openSecondWindow(app); };
    a[kItemCloseWindow] = [&app] { closeSecondWindow(app); };
    a[kItemZoomWindow] = [&app] { zoomWindows(app); };
    a[kItemSwapScreen] = [&app] { swapScreen(app); };
    a[kItemNew] = [&app] { newFile(app); };
    a[kItemTabs] = [&app] {
        app.config.smartTabs = storedBool(!storedOn(app.config.smartTabs));
        flip(app.activeWindow(), efSmartTabs, storedOn(app.config.smartTabs));
    };
    a[kItemMakeBackups] = [&app] {
        app.config.makeBackups = storedBool(!storedOn(app.config.makeBackups));
        flip(app.activeWindow(), efMakeBackups, storedOn(app.config.makeBackups));
    };
    a[kItemWordWrap] = [&app] {
        TextEditor& w = app.activeWindow();
        flip(w, efWordWrap, !(w.options & efWordWrap));
    };
    a[kItemMouseEnabled] = [&app] {
        app.block.mouseEnabled = storedBool(!storedOn(app.block.mouseEnabled));
    };
}

} // namespace brask
