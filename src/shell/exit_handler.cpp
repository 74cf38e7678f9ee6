// The exit handler for run-time errors: the emergency copies of modified texts (written with
// plain system calls only, since a fatal signal may arrive with the heap in any state), the
// terminal given back, and the termination line.
#include "shell/exit_handler.h"

#include "screen/terminal_restore.h"
#include "shell/app_context.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace brask {

namespace {

AppContext* gApp = nullptr;
volatile std::sig_atomic_t gReporting = 0;
volatile std::sig_atomic_t gRecoveryWritten = 0;

// A small output buffer on the stack that never allocates.
struct RawWriter {
    explicit RawWriter(int descriptor) : fd(descriptor) {}
    int fd;
    char buf[4096];
    std::size_t used = 0;
    bool ok = true;
    void flush() {
        std::size_t done = 0;
        while (ok && done < used) {
            ssize_t n = ::write(fd, buf + done, used - done);
            if (n <= 0)
                ok = false;
            else
                done += static_cast<std::size_t>(n);
        }
        used = 0;
    }
    void put(char c) {
        if (used == sizeof buf) flush();
        buf[used++] = c;
    }
    void put(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            put(s[i]);
    }
};

std::size_t formatNumber(int value, char* out) {
    char digits[12];
    std::size_t n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < sizeof digits);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// Opens a new file "<dir>/<name>.save", "<name>.save.1" .. ".save.99" (just "<name>..." when dir
// is empty) that did not exist before. Builds the path on the stack: nothing is allocated.
int openRecoveryFile(std::string_view dir, std::string_view name) {
    char path[4200];
    if (dir.size() + name.size() + 17 > sizeof path) return -1;
    std::size_t base = 0;
    if (!dir.empty()) {
        std::memcpy(path, dir.data(), dir.size());
        base = dir.size();
        if (path[base - 1] != '/') path[base++] = '/';
    }
    std::memcpy(path + base, name.data(), name.size());
    base += name.size();
    std::memcpy(path + base, ".save", 5);
    base += 5;
    for (int i = 0; i <= 99; ++i) {
        std::size_t end = base;
        if (i > 0) {
            path[end++] = '.';
            end += formatNumber(i, path + end);
        }
        path[end] = '\0';
        int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Beside the file, or in the home directory when the file's own directory takes no new file.
int openRecoveryFile(const std::string& fileName) {
    int fd = openRecoveryFile({}, fileName);
    if (fd >= 0) return fd;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return -1;
    std::string_view name(fileName);
    std::size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return openRecoveryFile(home, name);
}

// Writes buffer bytes in the file's line-end style: a Linux text loses the CR of each CR LF and
// the final Ctrl-Z.
void putText(RawWriter& out, const std::uint8_t* bytes, std::size_t n, bool linuxText) {
    for (std::size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(bytes[i]);
        if (linuxText && c == '\r' && i + 1 < n && bytes[i + 1] == '\n') continue;
        if (linuxText && c == kCtrlZ && i + 1 == n) continue;
        out.put(c);
    }
}

void emergencySave(TextEditor& w) {
    if (w.text == nullptr || w.fileName.empty()) return;
    if (!(w.options & efModified) && !w.textChanged && w.lineText == w.lineOriginal) return;
    // A reformat may have parked the lines below its work at the end of the buffer; they go back
    // behind the others first (moves within the buffer only, nothing allocated).
    w.UnparkLines();
    int fd = openRecoveryFile(w.fileName);
    if (fd < 0) return;
    RawWriter out(fd);
    bool linux = w.lineEnds == LineEndStyle::linuxText;
    std::size_t length = std::min<std::size_t>(w.textLength, w.bufferSize);
    // The typing not yet written back from the line copy goes in where its line stands.
    std::size_t start = w.currentLineStart >= 1 ? w.currentLineStart - 1u : 0u;
    std::size_t oldEnd = start + w.lineOriginal.size();
    bool splice = !w.lineUnsplit && w.lineText != w.lineOriginal && oldEnd <= length &&
                  std::memcmp(w.text + start, w.lineOriginal.data(), w.lineOriginal.size()) == 0;
    if (splice) {
        putText(out, w.text, start, linux);
        putText(out, reinterpret_cast<const std::uint8_t*>(w.lineText.data()), w.lineText.size(),
                linux);
        putText(out, w.text + oldEnd, length - oldEnd, linux);
    } else {
        putText(out, w.text, length, linux);
    }
    out.flush();
    ::fsync(fd);
    ::close(fd);
}

void writeTermination(int code) {
    RawWriter out(STDOUT_FILENO);
    out.put("\r\n\r\n Termination Error Occured [", 32);
    char digits[12];
    out.put(digits, formatNumber(code, digits));
    out.put("]\r\n\r\n", 5);
    out.flush();
}

[[noreturn]] void saveAndExit(int code, bool termination) {
    if (gReporting) ::_exit(code); // a fault while reporting: leave at once
    gReporting = 1;
    if (gApp != nullptr) {
        // A fault while a tool runs finds the texts written out: they come back first.
        restoreImageAfterFault(gApp->swap);
        for (auto& window : gApp->windows)
            if (window) emergencySave(*window);
    }
    runTerminalRestore();
    if (termination) writeTermination(code);
    ::_exit(code);
}

[[noreturn]] void reportAndExit(int code) {
    saveAndExit(code, true);
}

// A second hang-up or terminate before the recovery copies were written: they are written here,
// whole, before the program ends (the stop signals are held while this handler runs).
void lastWords(int signal) {
    if (!gRecoveryWritten) saveAndExit(128 + signal, false);
    if (!gReporting) {
        gReporting = 1;
        runTerminalRestore();
    }
    ::_exit(128 + signal);
}

void fatalSignal(int signal) {
    reportAndExit(runErrorForSignal(signal));
}

void install(int signal) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = fatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &sa, nullptr);
}

} // namespace

int runErrorForSignal(int signal) {
    switch (signal) {
    case SIGFPE:
        return kRunErrorDivision;
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
        return kRunErrorProtection;
    default:
        return kRunErrorUnhandled;
    }
}

std::string terminationText(int code) {
    return "\r\n\r\n Termination Error Occured [" + std::to_string(code) + "]\r\n\r\n";
}

void installExitHandler() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS})
        install(signal);
    std::set_terminate([] { reportAndExit(kRunErrorUnhandled); });
    std::set_new_handler([] { reportAndExit(kRunErrorMemory); });
    setLastWordsHandler(lastWords);
}

void markRecoveryWritten() {
    gRecoveryWritten = 1;
}

void runtimeError(int code) {
    reportAndExit(code);
}

void endWithRecoveryCopies(int exitCode) {
    saveAndExit(exitCode, false);
}

ExitHandlerScope::ExitHandlerScope(AppContext& app) {
    gApp = &app;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

ExitHandlerScope::~ExitHandlerScope() {
    gApp = nullptr;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

} // namespace brask
