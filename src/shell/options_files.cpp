// Writing and loading options files.
#include "shell/options_files.h"

#include "config/home_directory.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "shell/app_context.h"
#include "shell/file_commands.h"
#include "shell/prompts.h"
#include "widgets/entry_field.h"

#include <algorithm>
#include <sys/stat.h>

namespace brask {

namespace {

constexpr int kPopupTextElement = 10;
constexpr int kNameFieldLength = 55;
constexpr std::size_t kConfigNamePartLength = 64;

// A regular file of exactly that name: the write replaces that file and no other.
bool regularFileExists(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The one-line name box at (10, row) to (65, row) with " File Name : "; the field takes at least
// the whole name offered, so that a long path is never cut short. True when left with Enter.
bool nameBox(AppContext& app, int row, std::string& name) {
    Screen& screen = app.screen;
    const CursorState cursor = screen.saveCursor();
    std::unique_ptr<ScreenWindow> box = popupBox(app, {10, row, 65, row}, "");
    if (!box) return false;
    EntryField field(*app.lineEditor, app.widgetColours());
    const int length = std::clamp(static_cast<int>(name.size()), kNameFieldLength, 255);
    Command exit = field.promptText(" File Name : ", row, 11, length, 39, name);
    closePopupBox(box);
    screen.restoreCursor(cursor);
    return exit == CmdNewLine;
}

bool blankName(const std::string& text) {
    return text.empty() || text == " ";
}

// The name the record keeps for the file written: its whole path, so that the shutdown write and
// the next start go to this file. A file of the per-user directory (where an empty home directory
// puts BRASK's files) keeps its bare name, as the home directory joined with it gives: start-up
// then still looks for a project's own file in the work directory first.
std::string storedConfigName(const ConfigRecord& config, const std::string& name) {
    std::string whole = fullPath(name);
    std::string_view own = fileNamePart(name);
    if (config.homeDir.empty() && !homeDirectoryFor(config).empty() &&
        whole == fullPath(homeFileFor(config, own)))
        return std::string(own);
    return whole;
}

} // namespace

bool askOverwriteOptionsFile(AppContext& app) {
    Screen& screen = app.screen;
    const CursorState cursor = screen.saveCursor();
    std::unique_ptr<ScreenWindow> box = popupBox(app, {10, 10, 61, 14}, " VERIFY ");
    if (!box) return false; // no box, no answer: nothing is replaced
    drawVerifyPicture(app);
    screen.setCursorShape(CursorKind::Hidden);
    screen.writeText(" File Exists, Overwrite (Y/N) ? [N]", 12, 23,
                     app.block.elementColours[kPopupTextElement]);
    KeyWord key = 0;
    do {
        key = charCode(screen.readKeyWord());
        if (key >= 'a' && key <= 'z') key = static_cast<KeyWord>(key - 'a' + 'A');
    } while (key != 13 && key != 27 && key != 'N' && key != 'Y');
    closePopupBox(box);
    screen.restoreCursor(cursor);
    return key == 'Y';
}

bool writeOptionsFile(AppContext& app) {
    ConfigRecord& config = app.config;
    // The record keeps only the file's own name from here on, also when the user cancels.
    std::string ownName(fileNamePart(config.configFileName.view()));
    if (ownName.size() > kConfigNamePartLength) ownName.resize(kConfigNamePartLength);
    config.configFileName.set(ownName);
    std::string name = homeFileFor(config, ownName);
    if (!nameBox(app, 10, name) || blankName(name)) return true;
    if (name.find_first_of("*?") != std::string::npos) {
        // A mask is no name to write to: the file picker shows the options files there, and the
        // one picked is replaced (after the question below).
        name = pickFile(app, name);
        if (name.empty()) return true;
    }
    // A name that ends in "/" is a directory's: no file of that name can be made (".CNF" behind
    // it made a hidden file with no name of its own), so the write fails and the record keeps
    // the name it had.
    if (fileNamePart(name).empty()) return false;
    if (!hasExtension(name)) name += ".CNF";
    // A bare name typed was taken at shutdown for one in the home directory, while start-up
    // found this file first (with the settings of the moment it was written). A path too long
    // for the record is not stored cut short; the record keeps its own name.
    if (!config.configFileName.setWhole(storedConfigName(config, name)))
        config.configFileName.setWhole(name);
    if (regularFileExists(name) && !askOverwriteOptionsFile(app)) return true;
    if (config.homeDir.empty()) prepareHomeDirectoryFor(config);
    return writeConfigFile(name, config) == 0;
}

bool loadOptionsFile(AppContext& app) {
    const std::string keptLastFile = app.lastFileName;
    ConfigRecord kept = app.config;
    const std::string keptMask = app.masks.cnfMask;
    app.masks.cnfMask = joinPath(homeDirectoryFor(app.config), fileNamePart(app.masks.cnfMask));
    app.lastFileName = app.masks.cnfMask;
    bool loaded = false;
    // The File menu's name prompt on the options-file mask: a mask opens the file picker there.
    if (fileNamePrompt(app, "CNF") && app.state.loadPending && fileExists(app.lastFileName)) {
        // The record read names the file under which it was last written.
        loaded = readConfigFile(app.lastFileName, kept) == 0;
    }
    // The prompt asked for the file to be put into the editor; that is not what is wanted here.
    app.state.loadPending = false;
    app.lastFileName = keptLastFile;
    app.config = kept;
    app.masks.cnfMask = keptMask;
    return loaded;
}

} // namespace brask
