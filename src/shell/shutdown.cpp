// Shutdown: settings block, options file, windows and menu, plain screen. Hang-up recovery.
#include "shell/shutdown.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "shell/file_commands.h"

#include <cstdlib>

namespace brask {

std::string recoveryName(const std::string& fileName) {
    std::string base = fileName + ".save";
    if (!fileExists(base)) return base;
    for (int i = 1; i <= 99; ++i) {
        std::string candidate = base + "." + std::to_string(i);
        if (!fileExists(candidate)) return candidate;
    }
    return {};
}

namespace {

// Writes the text under the first free recovery name of `fileName`; the name written, or empty.
std::string writeRecovery(const std::string& fileName, std::string_view bytes, LineEndStyle style) {
    std::string name = recoveryName(fileName);
    if (name.empty() || writeTextFile(name, bytes, style) != 0) return {};
    return name;
}

} // namespace

std::string homeRecoveryBase(const std::string& fileName) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return joinPath(home, fileNamePart(fileName));
}

void saveRecoveryFiles(AppContext& app) {
    if (app.hangupSaved) return;
    app.hangupSaved = true;
    for (auto& window : app.windows) {
        if (!window || window->fileName.empty()) continue;
        if (!(window->options & efModified) && !window->textChanged) continue;
        window->FlushLine(false);
        std::string_view bytes(reinterpret_cast<const char*>(window->text), window->textLength);
        // Where the file's own directory takes no new file (gone, full, read-only), the copy
        // goes to the home directory.
        std::string name = writeRecovery(window->fileName, bytes, window->lineEnds);
        if (name.empty()) {
            std::string home = homeRecoveryBase(window->fileName);
            if (!home.empty()) name = writeRecovery(home, bytes, window->lineEnds);
        }
        if (!name.empty()) app.recoveryFiles.push_back(name);
    }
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
    screen.flush();
    app.macros.removeHook();
}

} // namespace brask
