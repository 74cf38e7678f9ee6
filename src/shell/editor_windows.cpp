// The editor windows: places and frames of the one- and two-window layouts, creation of a window
// with the shell's hooks, and the window commands (split, close, switch, zoom).
#include "shell/editor_windows.h"

#include "platform/path.h"
#include "shell/prompts.h"
#include "shell/shell_key_table.h"
#include "shell/status_line.h"

#include <utility>

namespace brask {

namespace {

// Editor options switched on and off for every new window before the stored settings apply.
constexpr EditorOptions kWindowOptionsOn = 0x4000C450;
constexpr EditorOptions kWindowOptionsOff = 0x01000188;
constexpr std::uint16_t kEditorHelpTopic = 555;
constexpr std::int32_t kScrollRangeMax = 2147483647;

// The hooks hold a reference to app, so app must outlive the editor. They have to be in place
// before a file is loaded, since load errors are shown through the error hook.
void installHooks(AppContext& app, TextEditor& editor) {
    editor.statusHook = [&app](TextMemo& memo) {
        statusRoutine(app, static_cast<TextEditor&>(memo));
    };
    editor.SetErrorProc([&app](std::uint8_t, ErrorCode& code, std::string_view message) {
        messageRoutine(app,
                       message.empty() ? "Error " + std::to_string(code) : std::string(message));
    });
    editor.promptHook = [&app](std::uint16_t, std::string_view prompt, bool upperCase,
                               bool secondFlag, int maxLength, std::string& text) {
        // The hook receives the two flags before the length, while linePrompt takes the length
        // first.
        return linePrompt(app, prompt, maxLength, upperCase, secondFlag, text);
    };
    editor.fileNamePromptHook = [&app](std::uint16_t, std::string_view prompt, bool, bool,
                                       bool confirmOverwrite, bool mustExist, int maxLength,
                                       std::string_view, std::string& name) {
        // The two flags change places here: the hook has confirmOverwrite first, filePrompt has
        // mustExist first. Both are bool, so the compiler would not notice a mix-up.
        return filePrompt(app, prompt, mustExist, confirmOverwrite, maxLength, name);
    };
    // The exchange leaves pastedKeys empty, so the same paste is not handed over twice.
    editor.pasteHook = [&app] { return std::exchange(app.pastedKeys, {}); };
    editor.undoGroupHook = [&app] { return app.macros.playback(); };
    editor.yesNoHook = [&app](std::uint16_t, std::string_view prompt, bool defaultYes,
                              bool allowAll) {
        return questionRoutine(app, prompt, defaultYes, allowAll);
    };
}

// The two masks set a common starting state, then the stored settings adjust it. Smart tabs and
// word wrap are only switched on here and backups only off; the opposite choice keeps whatever
// state the masks left. The settings must therefore come after the masks.
void applyStoredOptions(const ConfigRecord& config, TextEditor& editor) {
    editor.SetOptions(kWindowOptionsOn);
    editor.ClearOptions(kWindowOptionsOff);
    EditorSettings settings = applyEditorOptions(config);
    if (settings.smartTabs) editor.SetOptions(efSmartTabs);
    if (settings.wordWrap) editor.SetOptions(efWordWrap);
    if (!settings.makeBackups) editor.ClearOptions(efMakeBackups);
    editor.SetTabSize(settings.tabSize);
    editor.SetRightMargin(settings.rightMargin);
}

void installKeys(AppContext& app, TextEditor& editor) {
    CommandProcessor& processor = *app.editorCommands;
    if (!app.editorKeysAdded) {
        // The shared editor table gets the shell's keys once for the whole run.
        addShellKeysToEditorTable(processor);
        processor.SetSecondaryTable(&app.shellKeys);
        processor.SetAfterKeyHook({});
        app.editorKeysAdded = true;
    }
    // This turns cpMouse on for each new window, even if the stored mouse switch is off;
    // applyMouseSwitch in the next edit-loop pass brings it back in line. Both windows share this
    // one processor, so its options hold for both.
    processor.SetCpOptions(cpMouse | cpSecondaryFirst);
    editor.SetCommandProcessor(&processor);
    editor.SetHelpIndex(kEditorHelpTopic);
    editor.frame().AddScrollBar(posRightSide, 0, kScrollRangeMax);
}

// The edit loop places the active window on every pass, so an unchanged interior returns early and
// costs only a comparison.
void place(TextEditor& editor, const WindowRect& interior) {
    if (editor.interior() == interior) return;
    editor.SetPosition(interior, editorFrameRect(interior));
}

} // namespace

// The order is left, top, right, bottom. With 25 rows the interior is 2, 3, 79, 24 and its frame
// 1, 1, 80, 25, so the frame reaches the rows of the two fixed lines, which drawPass draws after
// the window.
WindowRect singleWindowInterior(int rows) {
    return {2, 3, 79, rows - 1};
}

// The upper window keeps its 11 text rows on every screen size; additional rows go to the lower
// window. Its frame ends on row 14, where the lower window's frame begins (16 - 2), so the two
// share that border row. Changing 13 or 16 alone breaks this.
WindowRect upperWindowInterior() {
    return {2, 3, 79, 13};
}

WindowRect lowerWindowInterior(int rows) {
    return {2, 16, 79, rows - 1};
}

WindowRect editorFrameRect(const WindowRect& interior) {
    return {interior.left - 1, interior.top - 2, interior.right + 1, interior.bottom + 1};
}

void setFrames(TextEditor& window, const FrameChars& chars) {
    window.SetFrameChars(chars);
}

std::string failedEditorMessage(ErrorCode status) {
    return "Failed to init TextEditor. Status = " + std::to_string(status);
}

// A failed status returns before lastFileName is touched, with a null editor and the half-made one
// destroyed. A file that fails to load does not change the status: the editor is still returned,
// and the caller has to look at its last error.
WindowCreation createWindow(AppContext& app, const WindowRect& interior) {
    WindowCreation made;
    auto editor = std::make_unique<TextEditor>(app.screen, interior, app.widgetColours(),
                                               kEditorWindowOptions);
    made.status = editor->createError();
    if (made.status == 0) made.status = editor->Create(kMaxBufferSize);
    if (made.status != 0) return made;
    editor->SetPosition(interior, editorFrameRect(interior));
    setFrames(*editor, kFrameSingle);
    installHooks(app, *editor);
    editor->SetIndentLevel(1);
    app.lastFileName = fullPath(app.lastFileName);
    editor->LoadFile(app.lastFileName);
    applyStoredOptions(app.config, *editor);
    installKeys(app, *editor);
    made.editor = std::move(editor);
    return made;
}

bool openSecondWindow(AppContext& app) {
    if (app.state.windowCount != 1) return false;
    WindowCreation made = createWindow(app, lowerWindowInterior(app.screen.rows()));
    if (!made.editor) {
        // Window 1 and its text stay as they were.
        messageRoutine(app, failedEditorMessage(made.status));
        return false;
    }
    // A file that cannot be read (too large, unreadable, its directory gone) has had its message
    // shown while the window was made; the window is not opened, and window 1 goes on as it was.
    if (isFatalError(made.editor->GetLastError())) return false;
    // Nothing in the layout changes before this point; on the earlier returns the new editor is
    // simply destroyed with made. Slot 1 holds window 2, as the array counts from 0 and window()
    // from 1.
    app.windows[1] = std::move(made.editor);
    app.state.activeWindow = 2;
    app.state.windowCount = 2;
    app.zoomed = false;
    place(app.window(1), upperWindowInterior());
    setFrames(app.window(1), kFrameUpper);
    setFrames(app.window(2), kFrameLower);
    return true;
}

bool closeSecondWindow(AppContext& app) {
    if (app.state.windowCount != 2) return false;
    TextEditor& second = app.window(2);
    second.Select();
    // The question must come before the reset below, which destroys the text. A false answer
    // returns with the layout state unchanged. After the reset, second no longer refers to a live
    // editor.
    if (!askSaveIfModified(app, second)) return false;
    app.zoomed = false;
    app.windows[1].reset(); // erases it; the screen under it comes back
    place(app.window(1), singleWindowInterior(app.screen.rows()));
    setFrames(app.window(1), kFrameSingle);
    app.state.activeWindow = 1;
    app.state.windowCount = 1;
    return true;
}

void switchWindows(AppContext& app) {
    if (app.state.windowCount != 2) return;
    // Only the number changes; the edit loop then places and draws the new active window. The zoom
    // state stays, so switching while zoomed shows the other window at full size.
    app.state.activeWindow = static_cast<std::uint8_t>(app.otherWindowNumber());
}

// Both windows are resized, including the hidden one, so either can be shown without a further
// change. The flag is flipped last because the branch tests its old value.
void zoomWindows(AppContext& app) {
    if (app.state.windowCount != 2) return;
    int rows = app.screen.rows();
    if (app.zoomed) {
        place(app.window(1), upperWindowInterior());
        place(app.window(2), lowerWindowInterior(rows));
        setFrames(app.window(1), kFrameUpper);
        setFrames(app.window(2), kFrameLower);
    } else {
        place(app.window(1), singleWindowInterior(rows));
        place(app.window(2), singleWindowInterior(rows));
        setFrames(app.window(1), kFrameSingle);
        setFrames(app.window(2), kFrameSingle);
    }
    app.zoomed = !app.zoomed;
}

void placeActiveWindow(AppContext& app) {
    placeWindow(app, app.state.activeWindow);
}

// These rectangles must agree with those set by opening, closing and zooming, because
// followScreenSize compares against them to find windows out of place. With 50 rows and two
// windows, window 2 gets 2, 16, 79, 49, or 2, 3, 79, 49 while zoomed. With one window the number
// makes no difference.
WindowRect windowPlace(const AppContext& app, int number) {
    int rows = app.screen.rows();
    if (app.state.windowCount == 2 && !app.zoomed)
        return number == 1 ? upperWindowInterior() : lowerWindowInterior(rows);
    return singleWindowInterior(rows);
}

void placeWindow(AppContext& app, int number) {
    place(app.window(number), windowPlace(app, number));
}

} // namespace brask
