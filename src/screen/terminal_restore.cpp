// Signal handling for the terminal: async-signal-safe restore, wake pipe, size and stop flags.
#include "screen/terminal_restore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brask {
namespace {

// Everything the handlers read lives in static storage, written only while no signal is armed.
std::array<char, 1024> gBytes;
std::size_t gLength = 0;
termios gModes;
bool gHaveModes = false;
int gFd = -1;
volatile std::sig_atomic_t gArmed = 0;
volatile std::sig_atomic_t gWindowChanged = 0;
volatile std::sig_atomic_t gStopRequests = 0;
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gContinued = 0;
LastWordsHandler gLastWords = nullptr;
std::array<int, 2> gWake = {-1, -1};

void writeRestore() {
    std::size_t done = 0;
    while (done < gLength) {
        ssize_t n = ::write(gFd, gBytes.data() + done, gLength - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (gHaveModes) ::tcsetattr(gFd, TCSANOW, &gModes);
}

void restoreNow() {
    if (!gArmed) return;
    gArmed = 0;
    writeRestore();
}

void wake() {
    if (gWake[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(gWake[1], &c, 1);
    }
}

void fatalHandler(int sig) {
    int saved = errno;
    restoreNow();
    // The handler was installed with SA_RESETHAND: raising again takes the default action.
    ::raise(sig);
    errno = saved;
}

void install(int sig, void (*handler)(int), int flags, bool holdStops = false);

// A stop from outside (kill -TSTP, the shell's job control): the terminal is given back as it
// was, the process stops, and once continued the terminal is taken over again by the program.
void suspendHandler(int sig) {
    int saved = errno;
    bool armed = gArmed;
    if (armed) writeRestore();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig); // stops here until continued
    install(sig, suspendHandler, SA_RESTART);
    if (armed) {
        gContinued = 1;
        wake();
    }
    errno = saved;
}

void stopHandler(int sig) {
    if (gStopRequests > 0) {
        if (gLastWords != nullptr) gLastWords(sig); // does not return
        std::signal(sig, SIG_DFL);
        fatalHandler(sig);
        return;
    }
    int saved = errno;
    gStopSignal = sig;
    gStopRequests = gStopRequests + 1;
    wake();
    errno = saved;
}

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};

void stopSignalSet(sigset_t& set) {
    sigemptyset(&set);
    for (int sig : kStopSignals)
        sigaddset(&set, sig);
}

void windowHandler(int) {
    int saved = errno;
    gWindowChanged = 1;
    wake();
    errno = saved;
}

void install(int sig, void (*handler)(int), int flags, bool holdStops) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // A third request must not cut short what the handler of the second one writes.
    if (holdStops) stopSignalSet(sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, nullptr);
}

} // namespace

void armTerminalRestore(int fd, std::string_view bytes, const termios* modes) {
    gArmed = 0;
    gLength = std::min(bytes.size(), gBytes.size());
    std::memcpy(gBytes.data(), bytes.data(), gLength);
    gHaveModes = modes != nullptr;
    if (modes) gModes = *modes;
    gFd = fd;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gArmed = 1;
}

void disarmTerminalRestore() {
    gArmed = 0;
}

void runTerminalRestore() {
    restoreNow();
}

void installTerminalSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (::pipe2(gWake.data(), O_CLOEXEC | O_NONBLOCK) != 0) gWake = {-1, -1};
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS})
        install(sig, fatalHandler, SA_RESETHAND | SA_NODEFER);
    for (int sig : kStopSignals)
        install(sig, stopHandler, SA_RESTART, true);
    install(SIGWINCH, windowHandler, SA_RESTART);
    install(SIGTSTP, suspendHandler, SA_RESTART);
    std::atexit(restoreNow);
}

int terminalWakeFd() {
    return gWake[0];
}

void drainTerminalWake() {
    if (gWake[0] < 0) return;
    char buf[64];
    while (::read(gWake[0], buf, sizeof buf) > 0) {}
}

bool takeContinue() {
    if (!gContinued) return false;
    gContinued = 0;
    return true;
}

bool takeWindowChange() {
    if (!gWindowChanged) return false;
    gWindowChanged = 0;
    return true;
}

int stopSignal() {
    return gStopSignal;
}

void setLastWordsHandler(LastWordsHandler handler) {
    gLastWords = handler;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

StopSignalsHeld::StopSignalsHeld() {
    sigset_t set;
    stopSignalSet(set);
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

bool takeStopRequest() {
    static std::sig_atomic_t seen = 0;
    if (gStopRequests == seen) return false;
    seen = gStopRequests;
    return true;
}

} // namespace brask
