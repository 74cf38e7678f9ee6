// The Macros pull-down, the macro list and the naming-and-editing sequence.
#include "shell/macro_menu.h"

#include "config/home_directory.h"
#include "macros/key_editor.h"
#include "macros/macro_file.h"
#include "shell/prompts.h"

#include <algorithm>

namespace brask {

namespace {

// Connects the macro table in app.macros to the Macros menu and to the shell's start-up and tool
// runs. The menu actions let the user pick a macro from a popup list, then start it by its hotkey
// or take it through the name prompt and the key editor back into the table. Load and Save move
// that same table from and to the macro file, so editing changes the table and not the file. The
// hook goes in before the hotkeys are enabled, and suspending undoes the two in reverse order.
constexpr std::uint32_t kItemLoad = 211;
constexpr std::uint32_t kItemSave = 35;
constexpr std::uint32_t kItemEdit = 36;
constexpr std::uint32_t kItemRun = 37;
constexpr int kMacroCount = 10;
constexpr std::size_t kNameLength = 15;
constexpr MenuFrameChars kListFrame = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};

std::string unnamedText(int i) {
    return "<ALT> - " + std::to_string(i);
}

// The list's text of macro i: its letter, ") " and the macro's name or the hotkey's stand-in.
std::string listItemText(const MacroTable& table, int i) {
    const MacroSlot* slot = table.find(macroHotkey(i));
    std::string name = slot && slot->name ? *slot->name : unnamedText(i);
    return std::string(1, "ABCDEFGHIJ"[i - 1]) + ") " + name;
}

// Compares as strings: the empty name and a single space are both blank, while "A" sorts after the
// space and is not.
bool blankName(const std::string& name) {
    return name <= std::string(" ");
}

} // namespace

std::string macroFilePath(const AppContext& app) {
    return homeFileFor(app.config, kMacroFileName);
}

void installMacros(AppContext& app) {
    app.macros.installHook(app.screen);
}

// The hotkeys are enabled whatever the read returns, so a missing file does not keep them off.
void loadMacrosAtStart(AppContext& app) {
    readMacroFile(macroFilePath(app), app.macros.table()); // the result is not shown
    app.macros.enable();
}

void suspendMacros(AppContext& app) {
    app.macros.disable();
    app.macros.removeHook();
}

void resumeMacros(AppContext& app) {
    app.macros.installHook(app.screen);
    app.macros.enable();
}

int pickMacro(AppContext& app) {
    Menu list(app.screen, {55, 7, 74, 16}, app.widgetColours(), MenuOrientation::Vertical,
              kListFrame);
    const auto& colours = app.block.elementColours;
    const auto& mono = app.block.elementMono;
    list.setNormalAttr(menuElementPair(colours, mono, 6));
    list.setHighlightAttr(menuElementPair(colours, mono, 7));
    list.setHotLetterAttr(menuElementPair(colours, mono, 8));
    list.setFrameAttr(menuElementPair(colours, mono, 6));
    // Typing an item's hot letter chooses it at once.
    list.optionsOn(0x2B);
    list.optionsOff(0xD4);
    for (int i = 1; i <= kMacroCount; ++i)
        list.addItem(listItemText(app.macros.table(), i), i, 1, static_cast<std::uint32_t>(i));
    // Shrinks the box to its longest item plus 2 columns. With no macro named, "J) <ALT> - 10" has
    // 13 characters, so the width is 15 and the right edge moves from 74 to 69.
    list.fitToItems();
    if (list.buildStatus() != 0) return 0;
    // Must come before Process, which without a command processor reports an error and ends with
    // CmdError.
    list.SetCommandProcessor(&app.menuCommands->processor);
    list.Process();
    Command command = list.lastCommand;
    int chosen = static_cast<int>(list.chosenIdentifier());
    list.closeMenu();
    if (command == CmdQuit || command == CmdError) return 0;
    return chosen >= 1 && chosen <= kMacroCount ? chosen : 0;
}

// The name prompt in its one-row box; false when it is not ended with Enter or the name is blank.
bool askMacroName(AppContext& app, std::string& name) {
    auto box = popupBox(app, {11, 10, 44, 10}, "");
    if (!box) return false;
    EntryField field(*app.lineEditor, app.widgetColours());
    Command exit = field.promptText("Macro Name: ", 10, 11, kNameLength, kNameLength, name);
    closePopupBox(box);
    return exit == CmdNewLine && !blankName(name);
}

void editMacro(AppContext& app, int i) {
    KeyWord hotkey = macroHotkey(i);
    const MacroSlot* slot = app.macros.table().find(hotkey);
    // The editor gets a copy of the keys, so the table stays untouched until defineMacro below.
    std::vector<KeyWord> keys = slot ? *slot->keys : std::vector<KeyWord>{};
    std::string stored = slot && slot->name ? *slot->name : std::string();
    std::string name = stored.substr(0, kNameLength);
    if (blankName(name)) name = unnamedText(i);
    if (!askMacroName(app, name)) return;

    Screen& screen = app.screen;
    SavedRect under;
    screen.saveRect(3, 7, 77, 21, true, under);
    KeyEditorSetup setup;
    setup.hotkey = hotkey;
    setup.frame = {3, 7, 77, 21};
    setup.textAttr = screen.pickAttr(0x1F, 0x07);
    setup.frameAttr = screen.pickAttr(0x1E, 0x0F);
    KeyEditResult edited = editMacroKeys(screen, setup, keys);
    screen.restoreRect(3, 7, 77, 21, true, under);

    // An emptied macro is refused and keeps its old keys and name.
    if (edited.changed || name != stored) app.macros.table().defineMacro(hotkey, edited.keys, name);
}

void addMacroMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kItemLoad] = [&app] { readMacroFile(macroFilePath(app), app.macros.table()); };
    a[kItemSave] = [&app] {
        // The home directory is prepared first because the macro file is written into it.
        prepareHomeDirectoryFor(app.config);
        writeMacroFile(macroFilePath(app), app.macros.table());
    };
    a[kItemEdit] = [&app] {
        if (int i = pickMacro(app); i > 0) editMacro(app, i);
    };
    a[kItemRun] = [&app] {
        if (int i = pickMacro(app); i > 0) app.macros.startMacro(macroHotkey(i));
    };
}

} // namespace brask
