// A child program on a pseudo-terminal that the editor owns: spawned on a new terminal
// of 80 columns by the given rows, TERM=xterm-256color, the kernel's default line discipline
// (echo, Ctrl-C as an interrupt, LF shown as CR LF) and the default signal dispositions, so it
// runs exactly as it would at a terminal of its own. The editor reads its output from the
// master side, writes keys to it, and learns of its end through a process file descriptor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace brask {

struct ChildOptions {
    std::vector<std::string> argv; // argv[0] is the program, searched in PATH when it has no "/"
    // Set in the child's environment on top of the editor's own (nullopt removes the variable);
    // the editor's own environment never changes.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    int rows = 25;
};

// How a child ended.
struct ChildExit {
    bool exited = false; // ended by exit: code holds its exit status
    int code = 0;
    int signal = 0; // killed by this signal
    friend bool operator==(const ChildExit&, const ChildExit&) = default;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program. 0 on success, else a DOS error number: 2 when the program does not
    // exist, 5 when it may not be run, 8 when no process or pseudo-terminal could be had. A
    // program that cannot be run leaves no process behind.
    int start(const ChildOptions& options);

    bool running() const { return pid_ > 0 && !exit_; }
    pid_t pid() const { return pid_; }
    // The master side (non-blocking), -1 once it is closed.
    int masterFd() const { return master_; }
    // Readable when the child has ended; -1 where the system has no process descriptors.
    int exitFd() const { return pidFd_; }

    // Reads what the child wrote into buffer: the byte count, 0 when nothing waits, -1 when
    // every writer has closed the terminal (the end of its output).
    long read(char* buffer, std::size_t size);
    // Writes as much of bytes as the terminal takes now; the rest stays in pending.
    void write(std::string_view bytes);
    void flushPending();
    bool hasPending() const { return !pending_.empty(); }

    // Sends a signal to the child's process group (the child and what it started).
    void signal(int sig);
    // True when the terminal turns this typed byte into an interrupt or quit signal.
    bool isSignalByte(char byte) const;
    // Continues the terminal's foreground process group. No job control stands above the
    // child, so a program that stopped itself (a shell's suspend, kill -STOP $$) waits for
    // nobody else: after an interrupt or quit key it goes on and hears that signal.
    void continueForeground();
    // Reaps the child when it has ended (never waits); true once it has.
    bool reap();
    const std::optional<ChildExit>& exitStatus() const { return exit_; }
    // Closes the master side (the child's terminal hangs up).
    void closeMaster();

private:
    pid_t pid_ = -1;
    int master_ = -1;
    int pidFd_ = -1;
    std::string pending_;
    std::optional<ChildExit> exit_;
};

// The command interpreter argv for a command line: $COMSPEC when set, else /bin/sh, with "-c"
// and the line.
std::vector<std::string> interpreterArgv(std::string_view commandLine);

} // namespace brask
