// The run loop of a child: one poll over the terminal's master side, the child's process
// descriptor and the host's input; output read in slices of at most one frame so that a flood
// still paints and still hears Ctrl-C; the end taken from the process, with the output drained
// until the terminal reports that every writer has closed it.
#include "tools/child_run.h"

#include <algorithm>
#include <csignal>
#include <poll.h>

namespace brask {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long an interrupted child may take before it is killed (time limit, hang-up).
constexpr milliseconds kKillDelay{1000};
// Without a process descriptor the end is looked for this often.
constexpr milliseconds kReapPoll{5};
// Input is looked at at least this often, so that the key decoder's Esc pause runs out.
constexpr milliseconds kInputPoll{25};

class RunLoop {
public:
    RunLoop(ChildScreen& screen, ChildProcess& child, ChildRunHost* host,
            const ChildRunLimits& limits)
        : screen_(screen), child_(child), host_(host), limits_(limits),
          inputOpen_(host != nullptr) {}

    ChildRunResult run();

private:
    void readOutput();
    void sendToChild();
    void takeInput();
    void paintIfDue();
    void enforceLimit();
    bool finished() const;
    void waitForEvents();
    int pollTimeout() const;

    ChildScreen& screen_;
    ChildProcess& child_;
    ChildRunHost* host_;
    ChildRunLimits limits_;
    ChildRunResult result_;
    bool inputOpen_;
    bool paintPending_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point nextFrame_ = start_;
    Clock::time_point endTime_{};
    Clock::time_point termTime_{};
    bool termSent_ = false;
    bool killSent_ = false;
};

void RunLoop::readOutput() {
    if (child_.masterFd() < 0) return;
    char buffer[16384];
    Clock::time_point sliceEnd = Clock::now() + limits_.frame;
    for (;;) {
        long n = child_.read(buffer, sizeof buffer);
        if (n < 0) {
            result_.drained = true;
            child_.closeMaster();
            return;
        }
        if (n == 0) return;
        screen_.feed(buffer, static_cast<std::size_t>(n));
        result_.bytes += n;
        paintPending_ = true;
        // Answers to the child's queries go back at once: a child waits for them.
        sendToChild();
        if (Clock::now() >= sliceEnd) return;
    }
}

void RunLoop::sendToChild() {
    if (screen_.hasOutput()) child_.write(screen_.takeOutput());
}

void RunLoop::takeInput() {
    if (!host_ || !inputOpen_) return;
    while (std::optional<InputEvent> event = host_->pollInput()) {
        if (const KeyEvent* key = std::get_if<KeyEvent>(&*event)) {
            // A child that closed its terminal still hears Ctrl-C.
            if (child_.masterFd() < 0 && key->key == 0x2E03) {
                child_.signal(SIGINT);
            } else {
                screen_.sendKey(key->key);
                if (child_.isSignalByte(static_cast<char>(charCode(key->key)))) {
                    sendToChild();
                    child_.continueForeground();
                }
            }
        } else if (const PasteEvent* paste = std::get_if<PasteEvent>(&*event)) {
            for (KeyWord key : paste->keys)
                screen_.sendKey(key);
        } else if (std::holds_alternative<HangupEvent>(*event)) {
            // The user's terminal is gone: the child's goes too.
            inputOpen_ = false;
            child_.signal(SIGHUP);
            termSent_ = true;
            termTime_ = Clock::now();
            break;
        }
    }
    sendToChild();
}

void RunLoop::paintIfDue() {
    if (!host_ || !paintPending_) return;
    Clock::time_point now = Clock::now();
    if (now < nextFrame_) return;
    if (screen_.takeDamage()) host_->paint(screen_);
    paintPending_ = false;
    nextFrame_ = now + limits_.frame;
}

void RunLoop::enforceLimit() {
    if (child_.exitStatus()) return;
    Clock::time_point now = Clock::now();
    if (!termSent_ && limits_.timeLimit.count() > 0 && now - start_ >= limits_.timeLimit) {
        result_.timedOut = true;
        child_.signal(SIGTERM);
        termSent_ = true;
        termTime_ = now;
    }
    if (termSent_ && !killSent_ && now - termTime_ >= kKillDelay) {
        child_.signal(SIGKILL);
        killSent_ = true;
    }
}

bool RunLoop::finished() const {
    if (!child_.exitStatus()) return false;
    return result_.drained || Clock::now() - endTime_ >= limits_.grace;
}

int RunLoop::pollTimeout() const {
    Clock::time_point now = Clock::now();
    milliseconds wait{1000};
    if (host_ && inputOpen_) wait = kInputPoll;
    if (!child_.exitStatus() && child_.exitFd() < 0) wait = std::min(wait, kReapPoll);
    if (termSent_ && !killSent_) wait = std::min(wait, kReapPoll * 20);
    auto until = [&](Clock::time_point t) {
        return std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(t - now));
    };
    if (child_.exitStatus()) wait = std::min(wait, until(endTime_ + limits_.grace));
    if (paintPending_) wait = std::min(wait, until(nextFrame_));
    if (limits_.timeLimit.count() > 0 && !termSent_)
        wait = std::min(wait, until(start_ + limits_.timeLimit));
    return static_cast<int>(wait.count());
}

void RunLoop::waitForEvents() {
    pollfd fds[3];
    nfds_t count = 0;
    if (child_.masterFd() >= 0) {
        short events = POLLIN;
        if (child_.hasPending()) events |= POLLOUT;
        fds[count++] = {child_.masterFd(), events, 0};
    }
    if (!child_.exitStatus() && child_.exitFd() >= 0) fds[count++] = {child_.exitFd(), POLLIN, 0};
    if (host_ && inputOpen_ && host_->inputFd() >= 0) fds[count++] = {host_->inputFd(), POLLIN, 0};
    ::poll(fds, count, pollTimeout());
    if (child_.hasPending()) child_.flushPending();
}

ChildRunResult RunLoop::run() {
    for (;;) {
        readOutput();
        if (!child_.exitStatus() && child_.reap()) endTime_ = Clock::now();
        takeInput();
        paintIfDue();
        if (finished()) break;
        enforceLimit();
        waitForEvents();
    }
    // Whatever the child wrote last is read before its screen is taken as final.
    readOutput();
    if (host_) {
        screen_.takeDamage();
        host_->paint(screen_);
    }
    result_.exit = *child_.exitStatus();
    return result_;
}

} // namespace

ChildRunResult runChild(ChildScreen& screen, const ChildOptions& options, ChildRunHost* host,
                        const ChildRunLimits& limits) {
    ChildProcess child;
    ChildOptions sized = options;
    sized.rows = screen.rows();
    ChildRunResult result;
    result.startError = child.start(sized);
    if (result.startError != 0) {
        if (child.exitStatus()) result.exit = *child.exitStatus();
        return result;
    }
    RunLoop loop(screen, child, host, limits);
    return loop.run();
}

std::vector<std::string> captureRows(const ChildScreen& screen) {
    std::vector<std::string> rows;
    int count = std::min(screen.rows(), ChildScreen::kCaptureRows);
    for (int r = 1; r <= count; ++r)
        rows.push_back(screen.rowText(r, 1, ChildScreen::kCaptureColumns));
    return rows;
}

CapturedRun runCaptured(std::string_view commandLine, int rows, milliseconds timeLimit) {
    ChildScreen screen(rows);
    ChildOptions options;
    options.argv = interpreterArgv(commandLine);
    ChildRunLimits limits;
    limits.timeLimit = timeLimit;
    CapturedRun run;
    run.result = runChild(screen, options, nullptr, limits);
    run.rows = captureRows(screen);
    return run;
}

} // namespace brask
