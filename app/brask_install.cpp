// brask-install: finds the assemblers and compilers on this system and writes a BRASK options
// file for each. Takes the terminal, runs the installer's screens, gives the terminal back and
// leaves the last screen's messages on the user's own screen.
#include "install/installer.h"
#include "install/product_proof.h"
#include "screen/screen.h"
#include "screen/tty_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

brask::ScreenSize startSize() {
    int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    brask::ScreenSize size = brask::terminalSize(fd >= 0 ? fd : STDIN_FILENO);
    if (fd >= 0) ::close(fd);
    return size;
}

std::string currentDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

} // namespace

int main() {
    brask::TerminalSizeCheck check = brask::checkTerminalSize(startSize());
    if (!check.ok) {
        std::fprintf(stderr, "%s\n", check.message.c_str());
        return 1;
    }
    std::string error;
    brask::TtyOptions options;
    options.mouse = false; // the installer reads only keys
    std::unique_ptr<brask::TtyTerminal> terminal = brask::TtyTerminal::open(error, options);
    if (!terminal) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    brask::InstallerSetup setup;
    setup.currentDir = currentDirectory();
    if (const char* path = std::getenv("PATH")) setup.pathValue = path;
#ifdef BRASK_TEST_HOOKS
    // Test builds: the walk starts in the directory named here instead of the mount point, so
    // that tests search a scratch tree and not the whole disk.
    if (const char* root = std::getenv("BRASK_INSTALL_ROOT")) setup.walkRoot = root;
#endif
    setup.proof = brask::proveProduct;
    brask::InstallerOutcome outcome;
    {
        brask::Screen screen(*terminal);
        screen.detectScreen();
        outcome = brask::runInstaller(screen, setup);
    }
    terminal->restore();
    terminal.reset();
    for (const std::string& line : outcome.closingText)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return outcome.exitCode;
}
