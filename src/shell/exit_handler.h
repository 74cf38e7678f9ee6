// The exit handler: every way out of the program leaves the terminal usable. A run-time error
// (a fatal signal, an exception nobody caught, memory that cannot be had) writes the modified
// texts to recovery files beside them (in the home directory when their own directory takes no
// new file), gives the terminal back and writes
// " Termination Error Occured [" code "]" between two empty lines on each side. The codes:
//   200  division by zero (SIGFPE)
//   203  memory exhausted (a failed allocation)
//   216  protection fault: a bad memory access or instruction (SIGSEGV, SIGBUS, SIGILL)
//   217  an exception nobody caught, or an abort such as a failed assertion (SIGABRT and the
//        other fatal signals)
// The process then ends with that code as its exit status.
#pragma once

#include <string>

namespace brask {

struct AppContext;

constexpr int kRunErrorDivision = 200;
constexpr int kRunErrorMemory = 203;
constexpr int kRunErrorProtection = 216;
constexpr int kRunErrorUnhandled = 217;

int runErrorForSignal(int signal);

// The lines written for a run-time error.
std::string terminationText(int code);

// Installs the handlers for the fatal signals, std::terminate and failed allocations. Call it
// after the terminal has been taken over (its own handlers are replaced by these, which restore
// it the same way).
void installExitHandler();

// The hang-up's recovery copies are complete: a repeated request to end then only gives the
// terminal back and ends the program. Until then such a request writes the copies itself first
// (as a run-time error does) and ends with 128 + the signal's number.
void markRecoveryWritten();

// Ends the program with a run-time error from ordinary code.
[[noreturn]] void runtimeError(int code);

// Ends the program at once with exitCode after writing the recovery copies and giving the
// terminal back, without the termination text: the end of a run whose editor memory could not
// be read back after a tool.
[[noreturn]] void endWithRecoveryCopies(int exitCode);

// While one lives, a run-time error saves the modified texts of that run first.
class ExitHandlerScope {
public:
    explicit ExitHandlerScope(AppContext& app);
    ~ExitHandlerScope();
    ExitHandlerScope(const ExitHandlerScope&) = delete;
    ExitHandlerScope& operator=(const ExitHandlerScope&) = delete;
};

} // namespace brask
