// Shutdown: settings block, options file, windows and menu, plain screen. Hang-up recovery.
#include "shell/shutdown.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "screen/terminal_restore.h"
#include "shell/exit_handler.h"
#include "shell/file_commands.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace brask {

std::string writeRecoveryCopy(const std::string& fileName, std::string_view bufferText,
                              LineEndStyle style) {
    std::string bytes = toFileBytes(bufferText, style);
    std::string base = fileName + ".save";
    for (int i = 0; i <= 99; ++i) {
        std::string name = i == 0 ? base : base + "." + std::to_string(i);
        // Never through a name that is there already, a planted symbolic link included.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        bool ok = writeAll(fd, bytes) == dosOk && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) return name;
        ::unlink(name.c_str()); // a part of the text is no copy of it
        return {};
    }
    return {};
}

std::string homeRecoveryBase(const std::string& fileName) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return joinPath(home, fileNamePart(fileName));
}

void saveRecoveryFiles(AppContext& app) {
    if (app.hangupSaved) return;
    app.hangupSaved = true;
    // A second hang-up (a shell passes the terminal's hang-up on) waits until the copies are
    // whole; the exit handler then only ends the program.
    StopSignalsHeld held;
    for (auto& window : app.windows) {
        if (!window || window->fileName.empty()) continue;
        if (!(window->options & efModified) && !window->textChanged) continue;
        window->FlushLine(false);
        std::string_view bytes(reinterpret_cast<const char*>(window->text), window->textLength);
        // Where the file's own directory takes no new file (gone, full, read-only), the copy
        // goes to the home directory.
        std::string name = writeRecoveryCopy(window->fileName, bytes, window->lineEnds);
        if (name.empty()) {
            std::string home = homeRecoveryBase(window->fileName);
            if (!home.empty()) name = writeRecoveryCopy(home, bytes, window->lineEnds);
        }
        if (!name.empty()) app.recoveryFiles.push_back(name);
    }
    markRecoveryWritten();
}

void shutDown(AppContext& app) {
    // A name too long for the block's field is not stored: the next start opens the old one
    // rather than a cut path.
    rememberLastFile(app.block, app.lastFileName);
    syncConfigBlock(false, app.config, app.block, app.programFile);
    saveConfigAtShutdown(app.config);
    savePickListAtShutdown(app);
    app.mainMenu.reset();
    app.windows[1].reset();
    app.windows[0].reset();
    Screen& screen = app.screen;
    screen.setTextAttr(kNormalAttr);
    if (screen.mousePresent()) screen.hidePointer();
    if (screen.tallScreenActive()) screen.setTallScreen(false);
    screen.clearScreen();
    screen.setCursorShape(CursorKind::Normal);
    screen.moveCursor(1, 1);
    // Where the terminal gives the user's own screen back, the plain screen would never be seen.
    if (!screen.terminal().givesBackUserScreen()) screen.flush();
    app.macros.removeHook();
}

} // namespace brask
