// The tool runner of the shell: RunCommand around the child run, the tool menu items and the
// Parameters prompts.
#include "shell/tool_runner.h"

#include "shell/prompts.h"
#include "tools/child_run.h"
#include "tools/interactive_shell.h"
#include "tools/swap_run.h"

#include <algorithm>
#include <memory>

namespace brask {

namespace {

constexpr std::uint32_t kItemOperSystem = 8;
constexpr std::uint32_t kItemCompileParams = 13;
constexpr std::uint32_t kItemLinkParams = 18;
constexpr std::uint32_t kItemRunParams = 31;
constexpr std::uint32_t kItemDebugger = 54;
constexpr std::uint32_t kItemExe2bin = 65;
constexpr std::uint32_t kItemProgram1 = 70;
constexpr std::uint32_t kItemCompile = 206;
constexpr std::uint32_t kItemLink = 207;
constexpr std::uint32_t kItemRun = 208;

// The editor's screen while a child runs: the child's screen is painted into the cells and
// shown, and keys come from the terminal without waiting.
class ScreenHost : public ChildRunHost {
public:
    explicit ScreenHost(Screen& screen) : screen_(screen) {}
    int inputFd() const override { return screen_.terminal().inputFd(); }
    std::optional<InputEvent> pollInput() override {
        // A terminal that cannot be waited on gives no keys to children (a scripted one would
        // hand the editor's next keys to the child).
        if (inputFd() < 0) return std::nullopt;
        std::optional<InputEvent> event =
            screen_.terminal().waitInput(std::chrono::milliseconds{0});
        // The terminal reports a hang-up or terminate request once: the editor winds down after
        // the child as it would without one.
        if (event && std::holds_alternative<HangupEvent>(*event)) screen_.noteHangup();
        return event;
    }
    void paint(const ChildScreen& child) override {
        child.paintInto(screen_.cells());
        CursorState cursor = child.cursor();
        screen_.moveCursor(cursor.column, cursor.row);
        screen_.setCursorShape(cursor.kind);
        screen_.flush();
    }

private:
    Screen& screen_;
};

void blankForChild(Screen& screen) {
    screen.setTextWindow({1, 1, Screen::kColumns, screen.rows()});
    screen.fillRect(1, 1, Screen::kColumns, screen.rows(), ' ', kNormalAttr);
    screen.setCursorShape(CursorKind::Normal);
    screen.moveCursor(1, 1);
}

void storeCapture(AppContext& app, const ChildScreen& child) {
    std::vector<std::string> rows = captureRows(child);
    app.lastCaptureRows = rows;
    for (std::size_t r = 0; r < rows.size(); ++r)
        storeCapturedRow(app.errors, static_cast<int>(r + 1), rows[r]);
}

// One of the three Parameters prompts: a framed row with a label and an entry field. A text
// that is empty or one blank leaves the setting as it was.
template <std::size_t N>
void parametersPrompt(AppContext& app, std::string_view label, int width, StoredString<N>& field) {
    std::unique_ptr<ScreenWindow> box = popupBox(app, {10, 7, 75, 7}, "");
    if (!box) return;
    CursorState cursor = app.screen.saveCursor();
    EntryField entry(*app.lineEditor, app.widgetColours());
    std::string text(field.view());
    // A stored value longer than the field's usual 47 characters is edited whole, not cut.
    int maxLength = std::max<int>(47, static_cast<int>(text.size()));
    Command exit = entry.promptText(label, 7, 11, maxLength, width, text);
    closePopupBox(box);
    app.screen.restoreCursor(cursor);
    if (exit != CmdQuit && text > " ") field.set(text);
}

const std::string& activeFile(AppContext& app) {
    return app.activeWindow().fileName;
}

} // namespace

int RunCommand(AppContext& app, std::string_view commandLine, bool capture) {
    Screen& screen = app.screen;
    SavedRect saved;
    if (!screen.saveRect(1, 1, Screen::kColumns, screen.rows(), true, saved)) return 0;
    ScreenStateSave state = screen.saveState();
    // The clock stays off the screen the child owns, and is right again at the first tick after.
    const bool clockHooked = app.clock.hookId != 0;
    unhookClock(app);
    app.state.clockPaused = true;
    if (screen.mousePresent()) screen.hidePointer();
    blankForChild(screen);

    ChildOptions options;
    InteractiveShell shell;
    int result = 0;
    // The interactive shell lives on the keys typed to it: a terminal that cannot hand them
    // over while a child runs (a scripted one) gets no shell that would wait for ever.
    bool keyboard = screen.terminal().inputFd() >= 0;
    if (commandLine.empty() && (!keyboard || !shell.prepare(options))) {
        result = -5;
    } else {
        if (!commandLine.empty()) options.argv = interpreterArgv(commandLine);
        if (!app.userScreen)
            app.userScreen = std::make_unique<ChildScreen>(screen.rows());
        else
            app.userScreen->reset(screen.rows());
        // Keys typed for the child go to it as they are: macros do not expand them, and the
        // macro table stays as it is for the editor afterwards.
        KeyboardHook* hook = screen.setKeyboardHook(nullptr);
        ScreenHost host(screen);
        ChildScreen& child = *app.userScreen;
        // The swap engine writes the editor's arena out around the run; its messages appear on
        // the child's screen, where the child's own output goes.
        result = runSwapped(
            app.swap, [&] { return runChild(child, options, &host).startError; },
            [&](std::string_view text) { child.writeText(text); });
        screen.setKeyboardHook(hook);
        if (capture) storeCapture(app, *app.userScreen);
    }

    // The terminal may have changed its size while the child had it.
    screen.detectScreen();
    screen.restoreRect(1, 1, Screen::kColumns, saved.height, true, saved);
    screen.restoreState(state);
    screen.setCursorShape(CursorKind::Hidden);
    if (screen.mousePresent() && storedOn(app.block.mouseEnabled)) screen.showPointer();
    app.state.clockPaused = false;
    if (clockHooked) hookClock(app);
    return result;
}

void compileActiveFile(AppContext& app) {
    TextEditor& window = app.activeWindow();
    if ((window.options & efModified) || window.textChanged) {
        window.FlushLine(true);
        window.WriteFile();
        // The tool would read the old text and name lines that are no longer there.
        if (window.options & efModified) return;
    }
    app.errors.gotoLinePending = false;
    app.errors.compiledWindow = app.state.activeWindow;
    clearCaptureArea(app.errors);
    RunCommand(app, compileLine(toolSettings(app.config), window.fileName), true);
    parseCapturedOutput(app.errors, app.config);
    requestErrorJump(app.errors, app.config);
}

void showUserScreen(AppContext& app) {
    swapScreen(app);
}

void addToolMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kItemCompile] = [&app] { compileActiveFile(app); };
    a[kItemLink] = [&app] {
        RunCommand(app, linkLine(toolSettings(app.config), activeFile(app)), false);
    };
    a[kItemExe2bin] = [&app] { RunCommand(app, exe2binLine(activeFile(app)), false); };
    a[kItemRun] = [&app] {
        RunCommand(app, runLine(toolSettings(app.config), activeFile(app)), false);
    };
    a[kItemDebugger] = [&app] {
        RunCommand(app, debuggerLine(toolSettings(app.config), activeFile(app)), false);
    };
    for (int k = 0; k < 3; ++k) {
        a[kItemProgram1 + static_cast<std::uint32_t>(k)] = [&app, k] {
            const StoredString<90>* programs[] = {&app.block.externalProgram1,
                                                  &app.block.externalProgram2,
                                                  &app.block.externalProgram3};
            RunCommand(app, programs[k]->view(), false);
        };
    }
    a[kItemOperSystem] = [&app] { RunCommand(app, "", false); };
    a[kItemCompileParams] = [&app] {
        parametersPrompt(app, " Assembler/Compiler Params: ", 36, app.config.assemblerParams);
    };
    a[kItemLinkParams] = [&app] {
        parametersPrompt(app, "Linker Parameters: ", 46, app.config.linkerParams);
    };
    a[kItemRunParams] = [&app] {
        parametersPrompt(app, "Program Parameters: ", 45, app.config.programParams);
    };
}

} // namespace brask
