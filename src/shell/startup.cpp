// Start-up in its fixed order (subsystems, exit handler, settings block, colours, the file to
// edit, the options file, window 1), then the outer loop and shutdown.
#include "shell/startup.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "shell/app_context.h"
#include "shell/edit_loop.h"
#include "shell/editor_windows.h"
#include "shell/error_commands.h"
#include "shell/exit_handler.h"
#include "shell/file_commands.h"
#include "shell/macro_menu.h"
#include "shell/setup_menu_actions.h"
#include "shell/shell_help.h"
#include "shell/shell_menu_actions.h"
#include "shell/shutdown.h"
#include "shell/tool_runner.h"

namespace brask {

namespace {

// The editor windows' key reads. While the terminal is gone every read gives Alt-X, so that the
// engine hands control back at once and the shell winds down (prompts and questions get Esc).
// While a read waits, the windows follow a change of the screen's row count.
KeyWord readEditorKey(AppContext& app, bool withClicks) {
    Screen& screen = app.screen;
    for (;;) {
        if (screen.hungUp()) return kKeyAltX;
        followScreenSize(app);
        if (screen.pasteReady()) {
            app.pastedKeys = screen.takePastedKeys();
            return kPastePseudoKey;
        }
        if (screen.keyWaiting()) return screen.readKeyWord();
        if (withClicks && screen.clickPending()) return screen.readKeyOrClick();
        screen.waitForInput();
    }
}

KeyProcs editorKeyboardProcs(AppContext& app) {
    return {[&app] { return readEditorKey(app, false); },
            [&app] {
                Screen& s = app.screen;
                return s.hungUp() || s.pasteReady() || s.keyWaiting();
            }};
}

KeyProcs editorMouseProcs(AppContext& app) {
    return {[&app] { return readEditorKey(app, true); },
            [&app] {
                Screen& s = app.screen;
                return s.hungUp() || s.pasteReady() || s.keyWaiting() || s.clickPending();
            }};
}

MainMenuValues menuValues(AppContext& app) {
    MainMenuValues v;
    // Tabs and Make Backups show the options record's settings, which their items flip (the
    // active window follows); the other values are the active window's own.
    v.smartTabs = storedOn(app.config.smartTabs);
    v.makeBackups = storedOn(app.config.makeBackups);
    if (app.hasWindow(app.state.activeWindow)) {
        TextEditor& a = app.activeWindow();
        v.tabSize = a.tabSize;
        v.wordWrap = a.options & efWordWrap;
        v.rightMargin = a.rightMargin;
    }
    v.tallScreen = app.screen.tallScreenActive();
    v.mouseEnabled = storedOn(app.block.mouseEnabled);
    v.externalPrograms = {std::string(app.block.externalProgram1.view()),
                          std::string(app.block.externalProgram2.view()),
                          std::string(app.block.externalProgram3.view())};
    return v;
}

bool buildMenu(AppContext& app) {
    app.menuCommands = std::make_unique<MenuCommands>(app.screen);
    app.mainMenu = std::make_unique<MainMenu>(app.screen, app.block.widgetColours);
    MainMenuSetup setup;
    setup.colours = mainMenuColours(app.block.elementColours, app.block.elementMono);
    setup.commands = app.menuCommands.get();
    setup.shellKeys = &app.shellKeys;
    setup.values = [&app] { return menuValues(app); };
    setup.showHelp = [&app](std::uint16_t topic) { showHelp(app, topic); };
    return app.mainMenu->build(setup) == 0;
}

std::unique_ptr<MenuLoop> makeMenuLoop(AppContext& app) {
    auto loop = std::unique_ptr<MenuLoop>(
        new MenuLoop{app.screen,
                     *app.mainMenu,
                     app.menuCommands->processor,
                     app.state,
                     [&app] { return (app.activeWindow().options & efSmartTabs) != 0; },
                     [&app] { return storedOn(app.block.mouseEnabled); },
                     {}});
    addBasicMenuActions(*loop, app.config.extendedLines);
    addShellMenuActions(app, *loop);
    addErrorMenuActions(app, *loop);
    addMacroMenuActions(app, *loop);
    addFileMenuActions(app, *loop);
    addSetupMenuActions(app, *loop);
    addToolMenuActions(app, *loop);
    return loop;
}

// Step 1: every subsystem once, in order. False when the menu cannot be built.
bool initSubsystems(AppContext& app) {
    app.screen.detectScreen();
    app.screen.detectMouse();
    // The macro hook is a handler in front of the keyboard ring: putting it there cannot fail.
    installMacros(app);
    app.lineEditor = std::make_unique<LineEditor>(app.screen);
    app.editorCommands = std::make_unique<CommandProcessor>(
        app.editorKeys, editorKeyboardProcs(app), editorMouseProcs(app));
    setConfigDefaults(app.config);
    // Pick-list widget, help viewer, error list and clock state take their places here.
    if (!buildMenu(app)) return false;
    app.menuLoop = makeMenuLoop(app);
    // The masks come from the default extension before any options file is read.
    initFileMasks(app.masks, app.config.defaultExt.view());
    app.pickList = PickListRecord{};
    // The tool runner: the swap engine, whose failed read-back ends the program.
    initSwap(app.swap);
    app.swap.swapInFailed = [] { endWithRecoveryCopies(kExitSwapInFailed); };
    return true;
}

// Step 6: the first-start rule, else the command line. True on the first start.
bool chooseStartFile(AppContext& app) {
    bool first = takeFirstStart(app.block, fileExists(std::string(kFirstStartDocument)));
    app.lastFileName = std::string(app.block.lastFileName.view());
    if (!first && !app.arguments.empty() && !app.arguments.front().empty())
        app.lastFileName = app.arguments.front();
    return first;
}

// A start file that cannot be opened (its directory is missing, it is too large, it is a
// directory) has had its error shown while window 1 was made. The start goes on with an empty
// NONAME instead of ending, and the failed name does not become the last file, so that the next
// start is not stopped by it again.
void replaceFailedStartFile(AppContext& app, TextEditor& window) {
    if (!isFatalError(window.GetLastError())) return;
    window.GetAndClearLastError();
    std::string_view ext = app.config.defaultExt.view();
    app.lastFileName = fullPath(ext.empty() ? "NONAME" : "NONAME." + std::string(ext));
    window.LoadFile(app.lastFileName);
    if (isFatalError(window.GetAndClearLastError())) window.fileName = app.lastFileName;
}

// Step 7: the screen, the options file and window 1. False (with the message) when window 1
// cannot be made.
bool setUpScreenAndWindow(AppContext& app, bool firstStart, RunResult& result) {
    if (app.screen.tallScreenActive()) app.screen.setTallScreen(false);
    app.screen.reinitScreen();
    loadConfigAtStart(app.config);
    // The default extension is that of the options file just read.
    if (!firstStart)
        app.lastFileName = commandLineFileName(app.lastFileName, app.config.defaultExt.view());
    WindowCreation made = createWindow(app, singleWindowInterior(app.screen.rows()));
    if (!made.editor) {
        result.message = failedEditorMessage(made.status) + "\n\n";
        return false;
    }
    replaceFailedStartFile(app, *made.editor);
    app.windows[0] = std::move(made.editor);
    app.state.quitRequested = false;
    hookClock(app);
    return true;
}

} // namespace

std::string commandLineFileName(const std::string& argument, std::string_view defaultExt) {
    if (defaultExt.empty() || hasExtension(argument) || fileExists(argument)) return argument;
    return argument + "." + std::string(defaultExt);
}

RunResult runBrask(const RunSetup& setup) {
    RunResult result;
    Screen screen(*setup.terminal, setup.time ? *setup.time : systemTime());
    AppContext app(screen, *setup.config, *setup.block);
    app.programFile = setup.programFile;
    app.arguments = setup.arguments;
    if (!screen.detectScreen()) {
        ScreenSize size = setup.terminal->size();
        result.exitCode = kExitTerminalTooSmall;
        result.message = "brask: the terminal has " + std::to_string(size.columns) +
                         " columns and " + std::to_string(size.rows) +
                         " rows; it needs at least 80 columns and 25 rows.\n";
        return result;
    }
    if (!initSubsystems(app)) return result; // no menu: the program ends without a word
    ExitHandlerScope exitScope(app);
    syncConfigBlock(true, app.config, app.block, app.programFile);
    copyElementColoursToWidgets(app.block, screen.colourInUse());
    // The clock's place and colour, from the colours the settings block holds.
    initClock(app);
    bool firstStart = chooseStartFile(app);
    if (!setUpScreenAndWindow(app, firstStart, result)) return result;
    // The recent files; the file of window 1 is their first entry.
    loadPickListAtStart(app);
    app.errors.gotoLinePending = false;
    loadMacrosAtStart(app);
    if (int status = setUpHelp(app); status != 0) {
        screen.reinitScreen();
        result.message = failedHelpMessage(status);
        return result;
    }
    if (setup.beforeLoop) {
        screen.flush();
        setup.beforeLoop(app);
    }
    runOuterLoop(app);
    shutDown(app);
    result.recoveryFiles = app.recoveryFiles;
    return result;
}

} // namespace brask
