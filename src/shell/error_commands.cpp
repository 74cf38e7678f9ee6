// The shell's error navigation over the error list of the last compile.
#include "shell/error_commands.h"

#include "editor/editor_types.h"
#include "tools/error_list.h"

#include <string>
#include <vector>

namespace brask {

namespace {

constexpr int kShownErrorLength = 77;
constexpr int kErrorMessageColour = 14;                // elementColours entry on a colour screen
constexpr int kErrorMessageMono = 16;                  // elementMono entry on a monochrome screen
constexpr WindowRect kErrorListInterior{6, 6, 74, 19}; // frame from column 5, row 5 to 75, 20
constexpr std::uint16_t kErrorListBufferSize = 4000;
constexpr Command CmdListQuit = 200;
constexpr Command CmdListSelect = 201;
constexpr std::uint8_t kCtrlZByte = 0x1A;

bool inCompiledWindow(const AppContext& app) {
    return app.errors.compiledWindow == app.state.activeWindow;
}

// The text of the list: every error followed by CR LF, then the end-of-text character. Bytes that
// would end the text or split a line (a captured arrow glyph is Ctrl-Z) show as blanks, so that
// line k of the list is always error k.
std::vector<std::uint8_t> errorListText(const ErrorList& list) {
    std::vector<std::uint8_t> text;
    text.reserve(kErrorListBufferSize);
    for (int k = 1; k <= list.errorCount && k <= kCaptureRows; ++k) {
        for (char c : errorEntry(list, k)) {
            auto b = static_cast<std::uint8_t>(c);
            text.push_back(b == kCtrlZByte || b == kCR || b == kLF ? ' ' : b);
        }
        text.push_back(kCR);
        text.push_back(kLF);
    }
    text.push_back(kCtrlZByte);
    text.resize(kErrorListBufferSize, 0);
    return text;
}

// Runs the list until Enter or Esc: the cursor's line for Enter, 0 for Esc or a lost terminal.
int runErrorList(AppContext& app, TextEditor& list) {
    for (;;) {
        list.Process();
        if (app.screen.hungUp()) return 0;
        if (list.lastCommand == CmdListQuit) return 0;
        if (list.lastCommand == CmdListSelect) return list.currentLine;
    }
}

} // namespace

void takePendingErrorJump(AppContext& app, TextEditor& active) {
    if (!app.errors.gotoLinePending) return;
    active.GotoPosition(app.errors.gotoLineTarget, 1);
    app.screen.pushKey(kKeyAltEquals);
}

void showCurrentError(AppContext& app) {
    app.screen.clearKeys();
    TextEditor& active = app.activeWindow();
    std::string text(errorEntry(app.errors, app.errors.currentError).substr(0, kShownErrorLength));
    text.insert(text.begin(), ' ');
    const std::uint8_t attr = app.screen.pickAttr(app.block.elementColours[kErrorMessageColour],
                                                  app.block.elementMono[kErrorMessageMono]);
    app.screen.writeText(text, active.interior().top - 1, active.interior().left, attr);
    app.errors.gotoLinePending = false;
    app.screen.readKeyWord();
    app.screen.clearKeys();
    active.UpdateStatus();
}

int showErrorList(AppContext& app) {
    if (app.errors.errorCount == 0) return 0;
    std::vector<std::uint8_t> buffer = errorListText(app.errors);
    KeyTable keys = app.editorKeys;
    CommandProcessor processor(keys, KeyProcs{[&app] { return app.screen.readKeyWord(); },
                                              [&app] { return app.screen.keyWaiting(); }});
    processor.AddKey(CmdListQuit, 1, 0x011B);   // Esc
    processor.AddKey(CmdListSelect, 1, 0x1C0D); // Enter
    TextEditor list(app.screen, kErrorListInterior, app.widgetColours(), kWinFramed | kWinClear);
    if (list.createError() != 0 || list.CreateOnBuffer(buffer.data(), kErrorListBufferSize) != 0)
        return 0;
    list.SetOptions(efReadOnly);
    list.SetCommandProcessor(&processor);
    list.frame().AddHeader(kErrorListHeader, headerTopCentre);
    list.Draw();
    list.Select();
    return runErrorList(app, list);
}

void nextError(AppContext& app) {
    if (!inCompiledWindow(app)) return;
    if (app.errors.currentError < app.errors.errorCount) ++app.errors.currentError;
    requestErrorJump(app.errors, app.config);
}

void prevError(AppContext& app) {
    if (!inCompiledWindow(app)) return;
    if (app.errors.currentError > 1) --app.errors.currentError;
    requestErrorJump(app.errors, app.config);
}

void chooseError(AppContext& app) {
    if (!inCompiledWindow(app)) return;
    app.errors.currentError = static_cast<std::uint8_t>(showErrorList(app));
    if (app.errors.currentError > 0) requestErrorJump(app.errors, app.config);
}

void addErrorMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kItemShowErrors] = [&app] { chooseError(app); };
    a[kItemNextError] = [&app] { nextError(app); };
    a[kItemPrevError] = [&app] { prevError(app); };
    a[kItemClearErrors] = [&app] { clearCaptureArea(app.errors); };
}

} // namespace brask
