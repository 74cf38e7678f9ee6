// Puts the terminal back the way it was found on every way out: a normal exit that skips the
// terminal's teardown (atexit), and fatal signals, whose handler writes the saved restore bytes
// with write(2), resets the tty modes and re-raises the signal. Also carries the signals that
// wake the input wait: a window size change, and a request to end (hang-up, terminate,
// interrupt), which the program hears as a hang-up so that it winds down in order. A stop from
// outside (SIGTSTP) gives the terminal back before the process stops. A second
// request ends the process, through the program's last-words handler when it has one (which
// writes what would be lost), and never while the stop signals are held back.
#pragma once

#include <csignal>
#include <string_view>
#include <termios.h>

namespace brask {

// Saves what to write and which tty modes to set when the process dies. Replaces an earlier
// arming; bytes beyond 1 KB are cut (the restore sequences are far shorter).
void armTerminalRestore(int fd, std::string_view bytes, const termios* modes);
// The terminal was restored in order: signals no longer touch it.
void disarmTerminalRestore();
// Writes the restore bytes and modes now, if armed, and disarms.
void runTerminalRestore();

// Installs the signal handlers (once per process).
void installTerminalSignalHandlers();
// A descriptor that becomes readable when one of the signals above arrived.
int terminalWakeFd();
// Drains the wake descriptor.
void drainTerminalWake();
// True once after the process was stopped from outside (SIGTSTP) and continued: the terminal
// was given back meanwhile and is to be taken over again.
bool takeContinue();
// True once after each window size change.
bool takeWindowChange();
// True once after a request to end.
bool takeStopRequest();
// The signal of the last request to end (SIGHUP, SIGTERM, SIGINT), 0 before any.
int stopSignal();

// Called in the signal handler of a repeated request to end, with that signal; it must not
// return (it ends the process). Without one the repeated request ends the process at once.
using LastWordsHandler = void (*)(int signal);
void setLastWordsHandler(LastWordsHandler handler);

// While one lives, the requests to end wait: work that must finish whole (recovery copies) is
// not cut short by a second hang-up. A request that came meanwhile is handled at its end.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

} // namespace brask
