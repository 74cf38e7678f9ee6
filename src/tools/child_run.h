// Running one child to its end on a child screen: its output goes into the model, which the
// host paints at most once per frame while the child runs; keys the host reads go to the child
// in the encoding its modes ask for; the run ends when the child has ended and its terminal has
// said all it will (or a short grace after its end, when a program it left behind still holds
// the terminal). runCaptured is the same run without a host, for callers that only want the
// result and the screen rows (the installer's check that a compiler works).
#pragma once

#include "screen/terminal.h"
#include "tools/child_process.h"
#include "tools/child_screen.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// What the run loop asks of the program around it.
class ChildRunHost {
public:
    virtual ~ChildRunHost() = default;
    // A descriptor that becomes readable when input waits; -1 when input is only looked for
    // between frames (or there is none).
    virtual int inputFd() const { return -1; }
    // The next input event without waiting, if any.
    virtual std::optional<InputEvent> pollInput() { return std::nullopt; }
    // Shows the child's screen now.
    virtual void paint(const ChildScreen&) {}
};

struct ChildRunLimits {
    std::chrono::milliseconds frame{16};  // at most one paint per frame
    std::chrono::milliseconds grace{200}; // draining after the child's end
    // Ends the child (interrupt, then kill) when it runs longer; zero means no limit.
    std::chrono::milliseconds timeLimit{0};
};

struct ChildRunResult {
    int startError = 0; // 0, or the DOS error number of a child that could not be started
    ChildExit exit;
    bool drained = false;  // every writer closed the terminal before the run ended
    bool timedOut = false; // the time limit ended the child
    long long bytes = 0;   // output read
};

// Runs the child of options on screen (which keeps what the child left) and returns how it went.
ChildRunResult runChild(ChildScreen& screen, const ChildOptions& options, ChildRunHost* host,
                        const ChildRunLimits& limits = {});

// A command line through the command interpreter, without a host: rows is the screen height;
// the result holds the outcome and the captured rows 1 to min(rows, 25), columns 1 to 79.
struct CapturedRun {
    ChildRunResult result;
    std::vector<std::string> rows;
};
CapturedRun runCaptured(std::string_view commandLine, int rows = 25,
                        std::chrono::milliseconds timeLimit = std::chrono::milliseconds{0});

// The capture rows of a child screen: rows 1 to min(25, rows), 79 characters each.
std::vector<std::string> captureRows(const ChildScreen& screen);

} // namespace brask
