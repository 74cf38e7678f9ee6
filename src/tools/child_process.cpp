// Starting, feeding, signalling and reaping a child on its pseudo-terminal.
#include "tools/child_process.h"

#include "platform/dos_error.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace brask {

namespace {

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

// The child's environment: the editor's own with TERM set, the sizes of the editor's terminal
// removed (they would override the pseudo-terminal's) and the caller's changes applied.
std::vector<std::string> childEnvironment(const ChildOptions& options) {
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
        {"TERM", "xterm-256color"}, {"COLUMNS", std::nullopt}, {"LINES", std::nullopt}};
    changes.insert(changes.end(), options.env.begin(), options.env.end());
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        std::string_view name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& change : changes)
            if (change.first == name) changed = true;
        if (!changed) env.emplace_back(entry);
    }
    for (const auto& [name, value] : changes) {
        std::string prefix = name + "=";
        std::erase_if(env, [&prefix](const std::string& e) { return e.starts_with(prefix); });
        if (value) env.push_back(prefix + *value);
    }
    return env;
}

// A new pseudo-terminal of the given size: the master side, and the slave's name.
int openTerminal(int rows, std::string& slave) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return -1;
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return -1;
    }
    slave = name;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &size);
    return master;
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

// The child is spawned (no copy of the editor's memory is made) as the leader of a new session;
// opening the slave side makes it the child's controlling terminal, with the kernel's default
// line discipline (echo, Ctrl-C as SIGINT, LF shown as CR LF). Every signal is at its default
// and none is blocked: the editor's ignored SIGPIPE would change how the child's pipes end.
// Descriptors of the editor (its terminal, open files) are not passed on.
int ChildProcess::start(const ChildOptions& options) {
    if (options.argv.empty() || pid_ > 0) return dosGeneralFailure;
    std::string slave;
    int master = openTerminal(options.rows, slave);
    if (master < 0) return dosNotEnoughMemory;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, slave.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> env = childEnvironment(options);
    std::vector<char*> envp, argv;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : options.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int err = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        ::close(master);
        return err == ENOMEM || err == EAGAIN ? dosNotEnoughMemory : dosErrorFromErrno(err);
    }
    pid_ = pid;
    master_ = master;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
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

bool ChildProcess::isSignalByte(char byte) const {
    termios modes;
    if (master_ < 0 || ::tcgetattr(master_, &modes) != 0 || !(modes.c_lflag & ISIG)) return false;
    auto c = static_cast<cc_t>(byte);
    return c != _POSIX_VDISABLE && (c == modes.c_cc[VINTR] || c == modes.c_cc[VQUIT]);
}

void ChildProcess::continueForeground() {
    if (master_ < 0 || pid_ <= 0 || exit_) return;
    pid_t group = ::tcgetpgrp(master_);
    if (group > 0) ::kill(-group, SIGCONT);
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
