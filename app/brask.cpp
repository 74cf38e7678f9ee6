// brask: the editor program. Reads its command line (options that print and end come before
// anything touches the terminal), checks the terminal, takes it over, installs the exit handler
// and runs the shell; whatever a start-up failure has to say is written after the terminal is
// given back.
#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/terminal_restore.h"
#include "screen/tty_terminal.h"
#include "shell/app_context.h"
#include "shell/command_line.h"
#include "shell/exit_handler.h"
#include "shell/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

#ifdef BRASK_TEST_FAULTS
// Test builds only: provokes the run-time error named in BRASK_TEST_FAULT (segv, fpe, abort,
// alloc, throw), so that the exit handler can be seen at work on a real terminal.
void injectTestFault(std::string_view fault) {
    if (fault == "segv") {
        std::raise(SIGSEGV);
    } else if (fault == "fpe") {
        std::raise(SIGFPE);
    } else if (fault == "abort") {
        std::abort();
    } else if (fault == "alloc") {
        // What operator new does when the memory is not there.
        if (std::new_handler handler = std::get_new_handler()) handler();
    } else if (fault == "throw") {
        std::terminate(); // what an exception that nobody catches ends in
    }
}
#endif

brask::ScreenSize startSize() {
    int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    brask::ScreenSize size = brask::terminalSize(fd >= 0 ? fd : STDIN_FILENO);
    if (fd >= 0) ::close(fd);
    return size;
}

} // namespace

int main(int argc, char** argv) {
    brask::CommandLine line =
        brask::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        return brask::kExitUsage;
    }
    if (line.option) {
        int code = line.option->run(stdout);
        return std::fflush(stdout) == 0 ? code : 1;
    }
    brask::TerminalSizeCheck check = brask::checkTerminalSize(startSize());
    if (!check.ok) {
        std::fprintf(stderr, "%s\n", check.message.c_str());
        return brask::kExitTerminalTooSmall;
    }
    std::string error;
    std::unique_ptr<brask::TtyTerminal> terminal = brask::TtyTerminal::open(error);
    if (!terminal) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    brask::installExitHandler();
    brask::RunSetup setup;
    setup.terminal = terminal.get();
    setup.config = &brask::liveConfigRecord();
    setup.block = &brask::liveExeConfigBlock();
    setup.programFile = brask::runningProgramFile();
    setup.arguments = std::move(line.files);
#ifdef BRASK_TEST_FAULTS
    // Test builds: the fault named in BRASK_TEST_FAULT strikes once the text has been modified,
    // from the key wait, so that the run-time error meets unsaved typing.
    if (const char* fault = std::getenv("BRASK_TEST_FAULT")) {
        setup.beforeLoop = [fault](brask::AppContext& app) {
            // The text changes only in answer to a key, and a tick follows every key.
            app.screen.addTickHook(
                [&app, fault] {
                    if (app.activeWindow().options & brask::efModified) injectTestFault(fault);
                },
                [] { return brask::Screen::TickDue{}; });
        };
    }
#endif
    brask::RunResult result = brask::runBrask(setup);
    terminal->restore();
    terminal.reset();
    if (!result.message.empty()) std::fputs(result.message.c_str(), stdout);
    for (const std::string& name : result.recoveryFiles)
        std::fprintf(stderr, "brask: unsaved text kept in %s\n", name.c_str());
    // Ended by a signal (after the recovery copies): the status says which one.
    if (int sig = brask::stopSignal(); sig != 0 && result.exitCode == 0) return 128 + sig;
    return result.exitCode;
}
