// The File menu's prompts: Load with its mask and the file picker, Change Dir with its ERROR
// box, Write To and Directory. Each opens its own framed box, edits one field and closes it.
#include "shell/file_commands.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "shell/menu_main.h"
#include "shell/prompts.h"
#include "widgets/file_picker.h"

#include <memory>

namespace brask {

namespace {

constexpr std::uint32_t kItemChangeDir = 38;
constexpr std::uint32_t kItemWriteTo = 5;
constexpr std::uint32_t kItemDirectory = 7;
constexpr int kPopupTextElement = 10;
constexpr int kPopupFrameElement = 11;
constexpr int kKeyNameElement = 16;
// Paths are never cut: the fields take names as long as a prompt can hold and scroll.
constexpr int kPathFieldLength = 255;

// A text that is more than one blank: the prompts go on only for such an answer.
bool answered(std::string_view text) {
    return text.find_first_not_of(' ') != std::string_view::npos;
}

// A mask for the picker: a name part with "*" or "?", or a directory (listed whole).
bool opensPicker(const std::string& text) {
    if (text.find_first_of("*?") != std::string::npos) return true;
    FileInfo info;
    return getFileInfo(text, info) == 0 && info.isDirectory;
}

// One field in a box without heading; false when the box cannot be made or the field was not
// ended with Enter (the text is then as it was).
bool boxedField(AppContext& app, const WindowRect& box, std::string_view prompt, int row, int width,
                std::string& text) {
    std::unique_ptr<ScreenWindow> window = popupBox(app, box, "");
    if (!window) return false;
    CursorState cursor = app.screen.saveCursor();
    EntryField field(*app.lineEditor, app.widgetColours());
    field.ClearEntryOptions(eoUpperCaseInput);
    std::string edited = text;
    Command exit = field.promptText(prompt, row, 11, kPathFieldLength, width, edited);
    closePopupBox(window);
    app.screen.restoreCursor(cursor);
    if (exit != CmdNewLine) return false;
    text = std::move(edited);
    return true;
}

AttrPair elementPair(const AppContext& app, int k) {
    return menuElementPair(app.block.elementColours, app.block.elementMono, k);
}

// A typed name without an extension gets "." and the extension, unless a file of exactly that
// name exists (Makefile): the user means that file.
std::string withExtension(std::string name, std::string_view extension) {
    if (hasExtension(name) || extension.empty() || fileExists(name)) return name;
    return name + "." + std::string(extension);
}

void showChangeDirError(AppContext& app) {
    std::unique_ptr<ScreenWindow> box = popupBox(app, {10, 10, 55, 10}, " ERROR ");
    if (!box) return;
    std::uint8_t attr = app.elementAttr(kKeyNameElement);
    app.screen.writeFlexText("Could Not Change To Directory. Press A Key", 10, 11,
                             {attr, attr, attr, attr});
    CursorState cursor = app.screen.saveCursor();
    app.screen.setCursorShape(CursorKind::Hidden);
    app.screen.readKeyOrClick();
    closePopupBox(box);
    app.screen.restoreCursor(cursor);
}

} // namespace

std::string pickFile(AppContext& app, std::string_view mask) {
    FilePickerSetup setup;
    setup.widgetColours = &app.widgetColours();
    setup.frame = elementPair(app, kPopupFrameElement);
    setup.entries = elementPair(app, kPopupTextElement);
    setup.mouse = storedOn(app.block.mouseEnabled);
    // The picker's messages beep; "No matching files" is also said, so that an empty result
    // is not taken for a fault of the keys, and "Too many files", so that a listing that leaves
    // names out is not taken for the whole directory.
    setup.report = [&app](ErrorCode code, std::string_view message) {
        app.screen.bell();
        if (code == kErrNoMatchingFiles || code == kErrCannotReadDirectory ||
            code == kErrTooManyFiles)
            messageRoutine(app, message);
    };
    return pickFile(app.screen, setup, mask);
}

bool fileNamePrompt(AppContext& app, std::string_view extension) {
    std::string ext(extension.substr(0, 3));
    std::string& mask = ext == "CNF" ? app.masks.cnfMask : app.masks.fileMask;
    std::string typed = mask;
    if (!boxedField(app, {10, 5, 65, 5}, " File Name : ", 5, 39, typed) || !answered(typed))
        return false;
    mask = typed;
    if (opensPicker(typed)) {
        std::string picked = pickFile(app, typed);
        if (picked.empty()) return true; // nothing picked: nothing to load
        app.lastFileName = fullPath(picked);
    } else {
        app.lastFileName = fullPath(withExtension(typed, ext));
    }
    app.state.loadPending = true;
    return true;
}

void changeDirPrompt(AppContext& app) {
    std::string dir;
    if (currentDirectory(dir) != 0) dir.clear();
    if (!boxedField(app, {10, 9, 75, 9}, " New Directory: ", 9, 47, dir)) return;
    if (changeDirectory(dir) != 0) showChangeDirError(app);
}

void writeToPrompt(AppContext& app) {
    std::string name;
    if (!boxedField(app, {10, 9, 75, 9}, " New Name: ", 9, 47, name) || !answered(name)) return;
    TextEditor& window = app.activeWindow();
    std::string target = fullPath(name);
    // Another file of that name is replaced only when the user says so: its text would be lost.
    if (target != window.fileName && fileExists(target) &&
        questionRoutine(app, "File exists. Overwrite it?", false, false) != kAnswerYes)
        return;
    window.fileName = target;
    app.lastFileName = target;
    window.UpdateStatus();
    app.screen.pushKey(kKeyF2);
}

void directoryPrompt(AppContext& app) {
    if (!boxedField(app, {10, 5, 65, 5}, " Dir Mask : ", 5, 39, app.masks.dirMask) ||
        !answered(app.masks.dirMask))
        return;
    pickFile(app, app.masks.dirMask); // the command only shows the directory
}

void addFileMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kMenuIdLoad] = [&app] {
        std::string before = app.lastFileName;
        if (!fileNamePrompt(app, app.config.defaultExt.view()) || !app.state.loadPending) return;
        // Esc at the save question keeps the text: the load is called off.
        if (!askSaveIfModified(app, app.activeWindow())) {
            app.state.loadPending = false;
            app.lastFileName = before;
        }
    };
    a[kMenuIdPick] = [&app] {
        PickMenuChoice choice = pickMenu(app);
        if (choice.text == kPickLoadAFile) {
            app.screen.pushKey(kKeyEsc);
            app.screen.pushKey(kKeyF3);
        } else if (answered(choice.text) && askSaveIfModified(app, app.activeWindow())) {
            app.state.loadPending = true;
            app.lastFileName = choice.text;
        }
    };
    a[kItemChangeDir] = [&app] { changeDirPrompt(app); };
    a[kItemWriteTo] = [&app] { writeToPrompt(app); };
    a[kItemDirectory] = [&app] { directoryPrompt(app); };
}

} // namespace brask
