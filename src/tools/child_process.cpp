// Starting, feeding, signalling and reaping a child on its pseudo-terminal.
#include "tools/child_process.h"

#include "platform/dos_error.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace brask {

namespace {

// The child inherits ignored signals and the blocked mask through exec; the editor ignores
// SIGPIPE and others, which would change how the child's own pipes end.
void resetSignals() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void setEnvironment(const ChildOptions& options) {
    setenv("TERM", "xterm-256color", 1);
    // Sizes left over from the editor's own terminal would override the pseudo-terminal's.
    unsetenv("COLUMNS");
    unsetenv("LINES");
    for (const auto& [name, value] : options.env) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

[[noreturn]] void execChild(const ChildOptions& options, int errorPipe) {
    resetSignals();
    setEnvironment(options);
    // Descriptors of the editor (its terminal, open files) are not the child's business.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    std::vector<char*> argv;
    for (const std::string& a : options.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    int err = errno;
    (void)!::write(errorPipe, &err, sizeof err);
    _exit(127);
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

// The error number the child sent before exec failed; 0 when exec went through.
int readExecError(int fd) {
    int err = 0;
    for (;;) {
        ssize_t n = ::read(fd, &err, sizeof err);
        if (n < 0 && errno == EINTR) continue;
        return n == sizeof err ? err : 0;
    }
}

} // namespace

std::vector<std::string> interpreterArgv(std::string_view commandLine) {
    const char* comspec = std::getenv("COMSPEC");
    std::string interpreter = comspec && *comspec ? comspec : "/bin/sh";
    return {interpreter, "-c", std::string(commandLine)};
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exit_) {
        signal(SIGHUP);
        signal(SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    closeMaster();
    if (pidFd_ >= 0) ::close(pidFd_);
}

int ChildProcess::start(const ChildOptions& options) {
    if (options.argv.empty() || pid_ > 0) return dosGeneralFailure;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return dosNotEnoughMemory;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = 80;
    int master = -1;
    // No termios: the kernel's defaults give echo, Ctrl-C as SIGINT and LF as CR LF; the
    // editor's own raw modes would take all three away from the child.
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        int err = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return err == ENOMEM || err == EAGAIN || err == ENOENT ? dosNotEnoughMemory
                                                               : dosErrorFromErrno(err);
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        execChild(options, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int execError = readExecError(pipeFds[0]);
    ::close(pipeFds[0]);
    pid_ = pid;
    master_ = master;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    if (execError != 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        exit_ = ChildExit{true, 127, 0};
        closeMaster();
        return dosErrorFromErrno(execError);
    }
    pidFd_ = openPidFd(pid_);
    return dosOk;
}

long ChildProcess::read(char* buffer, std::size_t size) {
    if (master_ < 0) return -1;
    for (;;) {
        ssize_t n = ::read(master_, buffer, size);
        if (n > 0) return n;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        // EIO: every slave descriptor is closed and all output has been read.
        return -1;
    }
}

void ChildProcess::write(std::string_view bytes) {
    pending_.append(bytes);
    flushPending();
}

void ChildProcess::flushPending() {
    while (!pending_.empty() && master_ >= 0) {
        ssize_t n = ::write(master_, pending_.data(), pending_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full terminal keeps the bytes for later; a gone one drops them.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) pending_.clear();
            return;
        }
        pending_.erase(0, static_cast<std::size_t>(n));
    }
    if (master_ < 0) pending_.clear();
}

void ChildProcess::signal(int sig) {
    if (pid_ <= 0 || exit_) return;
    // The child leads its own session and process group on its terminal.
    if (::kill(-pid_, sig) != 0) ::kill(pid_, sig);
}

bool ChildProcess::reap() {
    if (exit_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r < 0 && errno == ECHILD) {
        exit_ = ChildExit{};
        return true;
    }
    if (r != pid_) return false;
    if (WIFEXITED(status))
        exit_ = ChildExit{true, WEXITSTATUS(status), 0};
    else
        exit_ = ChildExit{false, 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    return true;
}

void ChildProcess::closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    pending_.clear();
}

} // namespace brask
