// The pseudo-terminal harness: forkpty, a libvterm model of the screen, answers
// to the program's terminal queries, input by key name, waits with a deadline,
// and the exit status.
#include "support/pty_session.h"

#include "screen/key_encoder.h"
#include "support/glyph_text.h"
#include "support/key_script.h"
#include "support/ordinary_user.h"
#include "support/vterm_colours.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vterm.h>

// Runs a program on a pseudo-terminal and keeps a model of its screen in memory, which tests read
// as text, glyphs or attributes. start() must succeed first. There is no background thread: output
// is read, queries are answered and the exit is noticed inside pump(), which the waits call in a
// loop and the senders call when the program is slow to read. Bytes go from the pty into the
// transcript and the terminal model, whose callbacks record properties and queue answers. exited_
// and drained_ are separate, since output can still arrive after the program has ended.
extern char** environ;

namespace brask {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the program keeps its pty after its exit before the harness stops
// waiting for the rest of its output (a grandchild that ignores SIGHUP may hold
// the pty open for ever).
constexpr auto kDrainGrace = 200ms;
// A lone Esc is only an Esc once the program's decoder has waited for a
// following byte.
constexpr auto kEscPause = 100ms;

// The value is a union, so each property must be read through the member of its own type, boolean
// or number.
int onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    switch (prop) {
    case VTERM_PROP_ALTSCREEN:
    case VTERM_PROP_CURSORVISIBLE:
        session->noteProperty(prop, value->boolean);
        break;
    case VTERM_PROP_CURSORSHAPE:
    case VTERM_PROP_MOUSE:
        session->noteProperty(prop, value->number);
        break;
    default:
        break;
    }
    // A zero would make libvterm refuse the change, so properties that are not tracked here are
    // accepted too.
    return 1;
}

int onBell(void* user) {
    static_cast<PtySession*>(user)->noteBell();
    return 1;
}

// Runs inside vterm_input_write(), so it just queues the bytes; pump() writes them once the model
// has taken its input.
void onOutput(const char* bytes, std::size_t length, void* user) {
    static_cast<PtySession*>(user)->queueAnswer(bytes, length);
}

// The entries are positional, in the order of libvterm's struct. No damage callback is needed
// because the screen is read cell by cell on demand.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, onSetTermProp, onBell, nullptr, nullptr, nullptr,
};

// The environment of the program: a small fixed base, so that the test does not
// depend on the user's settings, plus the sanitizer switches of the test run
// itself.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
    std::vector<std::pair<std::string, std::optional<std::string>>> vars;
    auto inherit = [&](const char* name, const char* fallback) {
        const char* value = std::getenv(name);
        // A variable that is unset and has no fallback is left out, not passed as an empty one.
        if (value || fallback) vars.emplace_back(name, value ? value : fallback);
    };
    inherit("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"})
        inherit(name, nullptr);
    vars.emplace_back("HOME", options.workDir.string());
    vars.emplace_back("TERM", "xterm-256color");
    vars.emplace_back("LANG", "C.UTF-8");
    for (const auto& [name, value] : options.env) {
        // The old entry goes first, so a name does not appear twice. An option without a value
        // removes the variable: TERM with nullopt runs the program without a TERM.
        std::erase_if(vars, [&name = name](const auto& var) { return var.first == name; });
        if (value) vars.emplace_back(name, *value);
    }
    std::vector<std::string> env;
    for (const auto& [name, value] : vars)
        env.push_back(name + "=" + *value);
    return env;
}

// In the child after forkpty: default signal handling, an empty mask, then the
// program.
[[noreturn]] void execChild(const char* dir, char* const argv[], char* const envp[],
                            const std::optional<OrdinaryUser>& user) {
    // Ignored signals and the signal mask survive execve(), so a test runner that ignores SIGHUP,
    // for one, would otherwise pass that on and the hang-up at the end would not stop the program.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGWINCH,
                    SIGTERM, SIGALRM})
        std::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Switches user before entering the directory, so that the directory's permissions are checked
    // for the ordinary user. The message goes to the pty and so shows up on the modelled screen.
    if (user && !becomeUser(*user)) {
        const char message[] = "cannot become an ordinary user\r\n";
        (void)!write(STDERR_FILENO, message, sizeof message - 1);
        // _exit() skips the exit handlers and buffered output that the child has copied from the
        // test process.
        _exit(126);
    }
    if (chdir(dir) != 0) {
        const char message[] = "cannot enter the working directory\r\n";
        (void)!write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    // Returns only on failure. There is no PATH search, so argv[0] must be a path to the program.
    execve(argv[0], argv, envp);
    const char message[] = "cannot run the program\r\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
}

std::string mouseBytes(int column, int row, MouseButton button, bool press) {
    return encodeMouse(button, press, column, row, MouseFormat::Sgr);
}

} // namespace

PtySession::PtySession() = default;

PtySession::~PtySession() {
    // Comes before the wait because it is the hang-up that asks the program to end.
    if (master_ >= 0) close(master_);
    if (pid_ > 0 && !exited_) {
        // Closing the pty hangs up the session; give the program a moment, then
        // stop it.
        auto until = Clock::now() + 500ms;
        while (!exited_ && Clock::now() < until) {
            reap(false);
            if (!exited_) std::this_thread::sleep_for(5ms);
        }
        if (!exited_) {
            kill(pid_, SIGKILL);
            // SIGKILL cannot be caught or ignored, so the blocking wait comes to an end and leaves
            // no zombie.
            reap(true);
        }
    }
    if (vt_) vterm_free(vt_);
}

testing::AssertionResult PtySession::start(PtyOptions options) {
    if (pid_ > 0) return testing::AssertionFailure() << "the session has already started";
    if (options.argv.empty()) return testing::AssertionFailure() << "no program to run";
    // The options move into the session before anything points into them; the argv pointers built
    // below refer to these strings.
    options_ = std::move(options);
    size_ = options_.size;
    vt_ = vterm_new(size_.rows, size_.columns);
    vterm_set_utf8(vt_, 1);
    VTermState* state = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    // Bold text in colours 0 to 7 is shown in the bright colours 8 to 15.
    vterm_state_set_bold_highbright(state, 1);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1); // must come before the first input
    vterm_output_set_callback(vt_, onOutput, this);

    // Everything the child needs is built before the fork.
    std::vector<std::string> env = childEnvironment(options_);
    // Holds pointers into the strings of env, so env must stay unchanged until the fork.
    // Allocating in the child instead could hang if another thread held the allocator's lock at
    // the fork.
    std::vector<char*> envp;
    for (auto& var : env)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& arg : options_.argv)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string dir = options_.workDir.empty() ? "." : options_.workDir.string();
    std::optional<OrdinaryUser> user;
    if (options_.asOrdinaryUser) {
        user = ordinaryUser();
        if (!user) return testing::AssertionFailure() << "no ordinary user to run the program as";
    }

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(size_.rows);
    ws.ws_col = static_cast<unsigned short>(size_.columns);
    // The size is set with the fork, so the program's first size query already agrees with the
    // model.
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) return testing::AssertionFailure() << "forkpty: " << std::strerror(errno);
    if (pid_ == 0) execChild(dir.c_str(), argv.data(), envp.data(), user);
    // Without O_NONBLOCK the read loop in pump() would block once the output runs dry, and no
    // deadline would be checked.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Keeps the master side out of programs started later; a copy held there would keep the pty
    // from hanging up when this session closes it.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    return testing::AssertionSuccess();
}

void PtySession::noteProperty(int prop, int value) {
    if (prop == VTERM_PROP_ALTSCREEN) altScreen_ = value != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) cursorShape_ = value;
    if (prop == VTERM_PROP_MOUSE) mouseMode_ = value;
}

// The -1 keeps the destructor from closing the descriptor again. Counting as drained lets a wait
// end as soon as the exit is seen, without the grace period.
void PtySession::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
    drained_ = true;
}

// Does nothing once the exit status is collected, so it can be called freely. With block false it
// returns at once while the program runs.
void PtySession::reap(bool block) {
    if (pid_ <= 0 || exited_) return;
    int status = 0;
    pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) return;
    exited_ = true;
    exitTime_ = Clock::now();
    // A death by signal is reported as a shell does: SIGKILL, signal 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void PtySession::writeAnswers() {
    if (answers_.empty() || master_ < 0 || drained_) return;
    ssize_t written = write(master_, answers_.data(), answers_.size());
    // The pty may take just a part; the rest stays queued for the next call.
    if (written > 0) answers_.erase(0, static_cast<std::size_t>(written));
}

// One round of work: notice an exit, wait up to timeout for the pty, then move what is there into
// the model. Callers loop over it and check their own conditions in between.
void PtySession::pump(std::chrono::milliseconds timeout) {
    reap(false);
    if (master_ < 0 || drained_) {
        // With nothing left to poll, the sleep keeps a waiting caller from spinning until the exit
        // is noticed.
        if (!exited_) std::this_thread::sleep_for(std::min(timeout, 5ms));
        return;
    }
    // POLLOUT is asked for only while answers wait; a pty is writable nearly all the time, so
    // poll() would otherwise return at once.
    pollfd fd{master_, static_cast<short>(POLLIN | (answers_.empty() ? 0 : POLLOUT)), 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return;
    char buffer[16384];
    // At most 64 reads of 16 KiB, 1 MiB in all, so that a program that prints without end cannot
    // keep the caller from its deadline.
    for (int slices = 0; slices < 64; ++slices) {
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) {
            // The keyboard query is four bytes long and may be split between two reads. Searching
            // from three bytes before the new data finds a split one, but not one that was
            // complete before.
            const std::size_t before = transcript_.size();
            transcript_.append(buffer, static_cast<std::size_t>(got));
            // The keyboard question is answered ahead of the device attributes that follow it,
            // which the terminal model answers.
            if (options_.keyboardProtocol &&
                transcript_.find("\x1b[?u", before >= 3 ? before - 3 : 0) != std::string::npos)
                queueAnswer("\x1b[?0u", 5);
            // Runs the callbacks above, which may queue further answers; they are written right
            // after, in case the program waits for them.
            vterm_input_write(vt_, buffer, static_cast<std::size_t>(got));
            writeAnswers();
            continue;
        }
        // EIO: every writer has closed the pty and its data has been read.
        if (got < 0 && errno == EIO) drained_ = true;
        if (got == 0) drained_ = true;
        // Most often EAGAIN: the output is used up for now, and drained_ stays as it was.
        break;
    }
    writeAnswers();
    reap(false);
}

// Writes in pieces as the pty takes them. It returns without a report when the deadline passes,
// the pty is gone or a write fails for good, and the remaining bytes are then dropped.
void PtySession::writeAll(std::string_view bytes) {
    auto until = deadline();
    while (!bytes.empty() && master_ >= 0 && !drained_ && Clock::now() < until) {
        ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return;
        pump(5ms); // the program may be waiting for us to read before it reads again
    }
}

void PtySession::sendBytes(std::string_view bytes) {
    writeAll(bytes);
}

void PtySession::sendKey(KeyWord key) {
    std::string bytes = encodeKey(key);
    writeAll(bytes);
    // A lone Esc, and an Alt key (ESC and one character: Alt-[ and Alt-O would otherwise start a
    // sequence with what follows), must stand alone, as a person's typing does.
    if (!bytes.empty() && bytes[0] == '\x1b' && bytes.size() <= 2) {
        auto until = Clock::now() + kEscPause;
        while (Clock::now() < until)
            pump(5ms);
    }
}

testing::AssertionResult PtySession::sendKeys(std::string_view names) {
    std::string error;
    // The whole line is parsed first, so a misspelt name sends nothing at all.
    auto keys = parseKeyLine(names, error);
    if (!keys) return testing::AssertionFailure() << error;
    for (KeyWord key : *keys)
        sendKey(key);
    return testing::AssertionSuccess();
}

void PtySession::mousePress(int column, int row, MouseButton button) {
    writeAll(mouseBytes(column, row, button, true));
}

void PtySession::mouseRelease(int column, int row, MouseButton button) {
    writeAll(mouseBytes(column, row, button, false));
}

void PtySession::click(int column, int row, MouseButton button) {
    mousePress(column, row, button);
    mouseRelease(column, row, button);
}

void PtySession::resize(ScreenSize size) {
    size_ = size;
    // The model changes size before the kernel tells the program, so that the redraw which follows
    // is drawn at the new size.
    vterm_set_size(vt_, size.rows, size.columns);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(size.rows);
    ws.ws_col = static_cast<unsigned short>(size.columns);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws); // the kernel signals SIGWINCH
}

// Counts from the moment of the call, so a loop must take it once before it starts, or its
// deadline would move along with it.
std::chrono::steady_clock::time_point PtySession::deadline() const {
    return Clock::now() + options_.deadline;
}

testing::AssertionResult PtySession::waitUntil(const std::function<bool()>& condition,
                                               std::string_view what) {
    auto until = deadline();
    for (;;) {
        if (condition()) return testing::AssertionSuccess();
        // An exit alone is not the end: the last output may still be in the pty. The wait goes on
        // until the pty is drained or 200 ms have passed since the exit was noticed.
        bool silent = exited_ && (drained_ || Clock::now() - exitTime_ > kDrainGrace);
        if (silent) {
            if (condition()) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "the program ended before " << what << "\n"
                                               << report();
        }
        // Checked after the condition, so output from the last pump() still counts.
        if (Clock::now() >= until)
            return testing::AssertionFailure() << "gave up after " << options_.deadline.count()
                                               << " ms waiting for " << what << "\n"
                                               << report();
        pump(20ms);
    }
}

testing::AssertionResult PtySession::waitForText(std::string_view text) {
    return waitUntil([&] { return contains(text); }, "\"" + std::string(text) + "\" on the screen");
}

testing::AssertionResult PtySession::waitForRow(int row, std::string_view text) {
    return waitUntil([&] { return rowText(row).find(text) != std::string::npos; },
                     "\"" + std::string(text) + "\" on row " + std::to_string(row));
}

testing::AssertionResult PtySession::waitForExit() {
    auto until = deadline();
    while (!(exited_ && (drained_ || Clock::now() - exitTime_ > kDrainGrace))) {
        if (Clock::now() >= until)
            return testing::AssertionFailure()
                   << "the program did not end within " << options_.deadline.count() << " ms\n"
                   << report();
        // Keeps reading while it waits, since a program blocked on a full pty could not reach its
        // exit.
        pump(20ms);
    }
    return testing::AssertionSuccess();
}

char32_t PtySession::glyphAt(int row, int column) const {
    VTermScreenCell cell{};
    // Rows and columns count from 1 here and from 0 in libvterm, so row 1, column 1 is cell 0, 0.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    // An erased cell holds 0; the right half of a wide character holds all ones.
    if (cell.chars[0] == 0) return U' ';
    // The 0 is a mark for callers: rowText() skips such a cell, so a wide character appears once,
    // and cells() puts a blank there.
    if (cell.chars[0] == 0xFFFFFFFF) return 0;
    return cell.chars[0];
}

std::uint8_t PtySession::attrAt(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return pcAttrOf(cell);
}

std::string PtySession::rowText(int row) const {
    std::string text;
    // A row outside the screen, or a session that has not started, gives an empty text.
    if (!screen_ || row < 1 || row > size_.rows) return text;
    for (int column = 1; column <= size_.columns; ++column) {
        char32_t glyph = glyphAt(row, column);
        if (glyph != 0) putUtf8(text, glyph);
    }
    return text;
}

std::string PtySession::screenText() const {
    std::string text;
    // The bar marks the right edge, so that trailing blanks can be seen in a report.
    for (int row = 1; row <= size_.rows; ++row)
        text += rowText(row) + "|\n";
    return text;
}

CellBuffer PtySession::cells() const {
    CellBuffer buffer(size_.rows, size_.columns);
    for (int row = 1; row <= size_.rows; ++row)
        for (int column = 1; column <= size_.columns; ++column) {
            char32_t glyph = glyphAt(row, column);
            buffer.at(row, column) =
                Cell{cellByteOfGlyph(glyph ? glyph : U' '), attrAt(row, column)};
        }
    return buffer;
}

bool PtySession::contains(std::string_view text) const {
    return findRow(text).has_value();
}

std::optional<int> PtySession::findRow(std::string_view text) const {
    // Searches from the top and within single rows, so text that wraps onto the next row is not
    // found.
    for (int row = 1; row <= size_.rows; ++row)
        if (rowText(row).find(text) != std::string::npos) return row;
    return std::nullopt;
}

int PtySession::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int PtySession::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

std::string PtySession::report() const {
    std::ostringstream out;
    out << "program " << (options_.argv.empty() ? "?" : options_.argv.front()) << ": ";
    if (exited_)
        out << "ended with exit code " << exitCode_;
    else
        out << "still running";
    // The model is checked for because a report may be asked for before start(); the cursor is
    // then given as 0, 0 and the screen is left out.
    out << (altScreen_ ? ", alternate screen" : ", normal screen") << ", cursor at row "
        << (vt_ ? cursorRow() : 0) << " column " << (vt_ ? cursorColumn() : 0) << "\n";
    if (vt_) out << screenText();
    return out.str();
}

} // namespace brask
