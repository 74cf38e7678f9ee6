// The outer loop and the edit loop: each pass places and draws the active window, carries out
// the one-shot requests, lets the window's engine run and dispatches the command it hands back;
// a request to quit runs the save questions.
#include "shell/edit_loop.h"

#include "platform/path.h"
#include "shell/editor_windows.h"
#include "shell/error_commands.h"
#include "shell/file_commands.h"
#include "shell/menu_lines.h"
#include "shell/prompts.h"
#include "shell/shell_help.h"
#include "shell/shutdown.h"
#include "shell/status_line.h"

#include <optional>

namespace brask {

namespace {

void openMenu(AppContext& app, const MenuRequest& request) {
    if (app.menuLoop) runMenu(*app.menuLoop, request.preselect, request.pressEnter);
}

void drawPass(AppContext& app, TextEditor& active) {
    active.Draw();
    active.RedrawAll();
    drawMenuBarLine(app.screen, app.block.elementColours, app.block.elementMono);
    drawKeyHelpLine(app.screen, app.block.elementColours, app.block.elementMono);
}

// After a change of the layout the window that is not active is drawn with its text and its
// status at its own place, so that both windows are seen; while zoomed it lies under the other.
void drawInactiveWindow(AppContext& app) {
    if (app.state.windowCount != 2 || app.zoomed) return;
    TextEditor& other = app.window(app.otherWindowNumber());
    placeWindow(app, app.otherWindowNumber());
    other.Draw();
    other.RedrawAll();
    app.screen.writeText(statusLineText(statusFieldsOf(other)), other.interior().top - 1, 2,
                         app.elementAttr(kStatusLineElement));
}

bool atItsPlace(AppContext& app, int number) {
    return !app.hasWindow(number) || app.window(number).interior() == windowPlace(app, number);
}

void applyMouseSwitch(AppContext& app) {
    bool on = storedOn(app.block.mouseEnabled);
    app.screen.setMouseReporting(on);
    if (on) {
        app.editorCommands->SetCpOptions(cpMouse);
        return;
    }
    app.editorCommands->ClearCpOptions(cpMouse);
    if (app.screen.mousePresent()) app.screen.hidePointer();
}

void loadPendingFile(AppContext& app, TextEditor& active) {
    app.state.loadPending = false;
    app.lastFileName = fullPath(app.lastFileName);
    switchWindowToFile(app, active, app.lastFileName);
    // A file that could not be read was not put into the window: the last file stays the one
    // the window shows (under the name it was found by), so that a second window opened next
    // shows that text instead of failing on the same file.
    if (!active.fileName.empty()) app.lastFileName = fullPath(active.fileName);
}

// A click outside the window: on the menu bar or the bottom line it opens the menu.
void dispatchClick(AppContext& app) {
    int row = app.screen.pointerRow();
    if (row == 1) openMenu(app, menuBarClick(app.screen.pointerColumn()));
    if (row == app.screen.rows() && row != 1)
        openMenu(app, keyHelpLineClick(app.screen.pointerColumn()));
}

// The window commands and the keys that stand for menu items.
bool dispatchWindowCommand(AppContext& app, Command command) {
    switch (command) {
    case CmdOpenOrSwitchWindow:
        if (app.state.windowCount == 1) {
            openSecondWindow(app);
        } else {
            switchWindows(app);
        }
        break;
    case CmdZoomWindow:
        zoomWindows(app);
        break;
    case CmdCloseWindow:
        closeSecondWindow(app);
        break;
    case CmdShowErrorMessage:
        showCurrentError(app);
        break;
    case CmdLastFile:
        lastFileCommand(app);
        break;
    case CmdEditorHelp:
        showHelp(app, kEditorHelpTopic);
        break;
    default:
        return false;
    }
    app.state.leaveEditLoop = true;
    return true;
}

EditorSettings settingsOf(const TextEditor& window) {
    EditorSettings s;
    s.smartTabs = window.options & efSmartTabs;
    s.wordWrap = window.options & efWordWrap;
    s.makeBackups = window.options & efMakeBackups;
    s.tabSize = window.tabSize;
    s.rightMargin = window.rightMargin;
    return s;
}

} // namespace

void dispatchEditCommand(AppContext& app, Command command) {
    if (dispatchWindowCommand(app, command)) return;
    // The keys that stand for menu items reach them through the menu's Alt key and hot letter.
    if (stuffMenuShortcut(app.screen, command)) return;
    if (std::optional<MenuRequest> request = menuRequestFor(command))
        return openMenu(app, *request);
    switch (command) {
    case CmdError:
    case CmdSaveExit:
    case CmdAbandon:
    case CmdExitProgram:
        app.state.quitRequested = true;
        break;
    case CmdMouse:
        dispatchClick(app);
        break;
    case CmdSwapScreen:
        swapScreen(app);
        break;
    default:
        break;
    }
}

void followScreenSize(AppContext& app) {
    // The record says what the screen shows: a terminal that shrank below the tall screen's rows
    // has dropped it to 25 lines (and one that grew again may have brought it back).
    if (bool tall = app.screen.tallScreenActive(); tall != app.tallScreenShown) {
        app.tallScreenShown = tall;
        app.config.extendedLines = storedBool(tall);
    }
    if (!app.hasWindow(app.state.activeWindow)) return;
    if (atItsPlace(app, 1) && atItsPlace(app, 2)) return;
    // The other window moves too, also while it lies hidden under a zoomed one.
    if (app.state.windowCount == 2) placeWindow(app, app.otherWindowNumber());
    drawInactiveWindow(app);
    placeActiveWindow(app);
    TextEditor& active = app.activeWindow();
    drawPass(app, active);
    // The view keeps the cursor's line inside the rows the window has now.
    active.KeepCursorInView();
    active.RedrawAll();
    active.UpdateStatus();
    active.PlaceCursor();
}

void runQuitSequence(AppContext& app) {
    TextEditor& active = app.activeWindow();
    if (!askSaveIfModified(app, active)) app.state.quitRequested = false;
    if (app.state.windowCount == 2 && app.state.quitRequested &&
        !askSaveIfModified(app, app.window(app.otherWindowNumber())))
        app.state.quitRequested = false;
    // A quit that was cancelled goes back to editing: an error the window still holds (a file
    // that could not be read) would otherwise end its next Process at once and ask again.
    if (!app.state.quitRequested) active.GetAndClearLastError();
    if (!active.fileName.empty()) app.lastFileName = active.fileName;
    app.lastFileName = fullPath(app.lastFileName);
    captureEditorOptions(settingsOf(active), app.config);
}

void runEditLoop(AppContext& app) {
    app.state.leaveEditLoop = false;
    drawInactiveWindow(app);
    while (!app.state.quitRequested && !app.state.leaveEditLoop) {
        placeActiveWindow(app);
        TextEditor& active = app.activeWindow();
        drawPass(app, active);
        applyMouseSwitch(app);
        if (app.state.loadPending) loadPendingFile(app, active);
        takePendingErrorJump(app, active);
        active.Process();
        if (app.screen.hungUp()) {
            // Nobody is left to answer: modified texts go to recovery files, nothing is asked.
            saveRecoveryFiles(app);
            app.state.quitRequested = true;
            captureEditorOptions(settingsOf(active), app.config);
            return;
        }
        dispatchEditCommand(app, active.lastCommand);
        if (app.state.quitRequested) runQuitSequence(app);
    }
}

void runOuterLoop(AppContext& app) {
    do {
        runEditLoop(app);
    } while (!app.state.quitRequested);
}

} // namespace brask
