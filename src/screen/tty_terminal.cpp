// The tty terminal: modes, input wait and decoding, drawing, restore.
#include "screen/tty_terminal.h"

#include "screen/key_decoder_table.h"
#include "screen/terminal_restore.h"
#include "screen/terminfo_keys.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/kd.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brask {
namespace {

constexpr int kMinColumns = 80;
constexpr int kMinRows = 25;
// The Linux console reports no key releases; its shift state is read once a timer tick while
// waiting, as often as the clock's routine looks at it.
constexpr std::chrono::milliseconds kConsoleShiftPoll{55};

// Mouse presses and releases (1000) reported in SGR form (1006); bracketed paste (2004);
// modifyOtherKeys level 1 (>4;1m), which makes tmux and xterm send Ctrl-Enter, Ctrl-Tab and
// Ctrl-Backspace at all.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
constexpr const char* kOtherKeysOn = "\x1b[>4;1m";
constexpr const char* kOtherKeysOff = "\x1b[>4;0m";
// The kitty keyboard query, closed by a device attributes request that every terminal answers:
// when the attributes come first, the protocol is not there. Nothing waits for the answers.
constexpr const char* kKeyboardQuery = "\x1b[?u\x1b[c";
// The cursor style asked for (DECRQSS) where the terminal's entry has no reset for it; the answer
// arrives before the device attributes or not at all.
constexpr const char* kCursorStyleQuery = "\x1bP$q q\x1b\\";
// xterm with its default resources sends Alt as an 8-bit meta character: while BRASK runs it is
// asked to send ESC first (metaSendsEscape), and its own setting is saved and put back.
constexpr const char* kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaEscapeOff = "\x1b[?1036r";
// Disambiguate (1), report event types (2), alternate keys (4), all keys as escapes (8) and
// the text of keys (16): modifier presses and releases arrive, and every key is unambiguous.
constexpr const char* kKittyPush = "\x1b[>31u";
constexpr const char* kKittyPop = "\x1b[<u";

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool trueColourEnv() {
    const char* v = std::getenv("COLORTERM");
    if (!v) return false;
    std::string s(v);
    return s == "truecolor" || s == "24bit";
}

// Bits of the Linux console's shift state (TIOCLINUX 6): Shift 0, AltGr 1, Ctrl 2, Alt 3, left
// and right Shift 4 and 5.
std::uint8_t consoleModifiers(unsigned state) {
    std::uint8_t mods = 0;
    if (state & 0x01) mods |= kModShift;
    if (state & 0x04) mods |= kModCtrl;
    if (state & 0x08) mods |= kModAlt;
    return mods;
}

std::uint8_t consoleShiftFlags(unsigned state, bool scrollLock) {
    std::uint8_t flags = 0;
    if (state & 0x10) flags |= kShiftLeft;
    if (state & 0x20) flags |= kShiftRight;
    if ((state & 0x01) && !(flags & (kShiftLeft | kShiftRight))) flags |= kShiftLeft;
    if (state & 0x04) flags |= kShiftCtrl;
    if (state & 0x08) flags |= kShiftAlt;
    if (scrollLock) flags |= kShiftScrollLock;
    return flags;
}

// The terminal's own cursor style, where its entry can reset it (Se); rxvt-unicode has no reset
// and no answer to the question, and its own cursor is a steady block. Empty: ask the terminal.
std::string ownCursorFromEntry(const std::string& term) {
    std::string reset = Renderer::capability("Se");
    if (!reset.empty()) return reset;
    if (term.rfind("rxvt", 0) == 0) return "\x1b[2 q";
    return {};
}

bool readConsoleShift(int fd, unsigned& state) {
    char arg = TIOCL_GETSHIFTSTATE;
    if (::ioctl(fd, TIOCLINUX, &arg) != 0) return false;
    state = static_cast<unsigned char>(arg);
    return true;
}

} // namespace

TerminalSizeCheck checkTerminalSize(ScreenSize size) {
    TerminalSizeCheck check;
    check.size = size;
    check.ok = size.columns >= kMinColumns && size.rows >= kMinRows;
    if (!check.ok) {
        check.message = "brask: the terminal has " + std::to_string(size.columns) +
                        " columns and " + std::to_string(size.rows) +
                        " rows; it needs at least 80 columns and 25 rows.";
    }
    return check;
}

ScreenSize terminalSize(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
    return {ws.ws_col, ws.ws_row};
}

std::unique_ptr<TtyTerminal> TtyTerminal::open(std::string& error, TtyOptions options) {
    std::unique_ptr<TtyTerminal> t(new TtyTerminal());
    if (!t->start(error, options)) return nullptr;
    return t;
}

bool TtyTerminal::start(std::string& error, const TtyOptions& options) {
    fd_ = options.fd;
    if (fd_ < 0) {
        fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        ownFd_ = fd_ >= 0;
        if (fd_ < 0 && ::isatty(0)) fd_ = 0;
    }
    if (fd_ < 0 || !::isatty(fd_)) {
        error = "brask: no terminal to run on";
        return false;
    }
    haveOriginal_ = ::tcgetattr(fd_, &original_) == 0;
    ensureUtf8Locale();
    out_ = ::fdopen(::dup(fd_), "w");
    if (!out_) {
        error = "brask: cannot open the terminal";
        return false;
    }
    std::string term = options.term;
    if (term.empty() && envSet("TERM")) term = std::getenv("TERM");
    bool noColour = envSet("NO_COLOR");
    for (const std::string& candidate :
         {term, std::string("xterm-256color"), std::string("xterm")}) {
        if (candidate.empty()) continue;
        renderer_ = Renderer::create(candidate, out_, noColour, trueColourEnv());
        if (renderer_) break;
    }
    if (!renderer_) {
        error = "brask: the terminal type '" + term + "' is not known";
        return false;
    }
    if (!renderer_->showsScreen()) {
        error = "brask: the terminal type '" + term +
                "' cannot place the cursor; BRASK needs a full-screen terminal";
        renderer_.reset();
        if (haveOriginal_) ::tcsetattr(fd_, TCSANOW, &original_);
        return false;
    }
    setRawModes();
    installTerminalSignalHandlers();
    unsigned state = 0;
    console_ = readConsoleShift(fd_, state);
    decoder_.setLinuxConsole(console_ || term.rfind("linux", 0) == 0);
    size_ = terminalSize(fd_);
    renderer_->resize(size_);
    decoder_.setFunctionKeys(currentTerminalFunctionKeys(term));
    metaEscape_ = !console_;
    writeBytes(modesOnBytes());
    setMouse(options.mouse);
    std::string ownCursor = ownCursorFromEntry(term);
    if (!ownCursor.empty()) renderer_->setOwnCursor(ownCursor);
    if (options.queryKeyboard && !console_) {
        writeBytes(ownCursor.empty() ? std::string(kCursorStyleQuery) + kKeyboardQuery
                                     : std::string(kKeyboardQuery));
        queryOpen_ = true;
    }
    armRestore();
    return true;
}

TtyTerminal::~TtyTerminal() {
    restore();
    if (out_) std::fclose(out_);
    if (ownFd_) ::close(fd_);
}

// Raw input: every byte as typed (no CR to LF, no flow control, no signals from Ctrl-C, Ctrl-S,
// Ctrl-Q, Ctrl-Z, which are editing keys), one byte satisfies a read.
void TtyTerminal::setRawModes() {
    termios t;
    if (::tcgetattr(fd_, &t) != 0) return;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &t);
}

void TtyTerminal::writeBytes(const std::string& bytes) {
    renderer_->writeRaw(bytes);
}

std::string TtyTerminal::modesOnBytes() const {
    std::string bytes = std::string(kPasteOn) + kOtherKeysOn;
    if (metaEscape_) bytes += kMetaEscapeOn;
    if (mouse_) bytes += kMouseOn;
    if (kittyActive_) bytes += kKittyPush;
    return bytes;
}

std::string TtyTerminal::modesOffBytes() const {
    std::string bytes;
    if (kittyActive_) bytes += kKittyPop;
    bytes += kOtherKeysOff;
    bytes += kPasteOff;
    if (mouse_) bytes += kMouseOff;
    if (metaEscape_) bytes += kMetaEscapeOff;
    return bytes;
}

// What a fatal signal writes: the modes off, plain attributes, the terminal's own cursor,
// the normal screen.
void TtyTerminal::armRestore() {
    std::string bytes = modesOffBytes() + "\x1b[0m" + renderer_->ownCursor() +
                        Renderer::capability("cnorm") + Renderer::capability("rmcup");
    armTerminalRestore(fd_, bytes, haveOriginal_ ? &original_ : nullptr);
}

void TtyTerminal::restore() {
    if (restored_ || !renderer_) return;
    restored_ = true;
    // A hang-up or terminate that comes now ends the program at once through the armed restore,
    // which is disarmed here: it must wait until the terminal has been given back in full.
    StopSignalsHeld held;
    disarmTerminalRestore();
    writeBytes(modesOffBytes());
    renderer_->end();
    if (haveOriginal_) ::tcsetattr(fd_, TCSANOW, &original_);
}

void TtyTerminal::setMouse(bool on) {
    if (on == mouse_ || restored_) return;
    writeBytes(on ? kMouseOn : kMouseOff);
    mouse_ = on;
    armRestore();
}

void TtyTerminal::present(const CellBuffer& screen, CursorState cursor) {
    if (restored_) return;
    renderer_->draw(screen, cursor);
    userScreenShown_ = false;
    lastFrame_ = screen;
    lastCursor_ = cursor;
    presented_ = true;
}

// The terminal's screen is no longer what was drawn (a new size, or someone else had it): the
// last frame is drawn whole again at once, before the program draws anything new. While the
// user's own screen is shown it stays shown; the next frame the program presents is whole.
void TtyTerminal::redrawLastFrame() {
    renderer_->invalidate();
    if (presented_ && !restored_ && !userScreenShown_) renderer_->draw(lastFrame_, lastCursor_);
}

// The terminal's size as it is now: drawn at once in the last frame, then told to the program.
void TtyTerminal::takeNewSize() {
    size_ = terminalSize(fd_);
    renderer_->resize(size_);
    redrawLastFrame();
    queue_.push_back(ResizeEvent{size_});
}

void TtyTerminal::bell() {
    if (!restored_) writeBytes("\a");
}

void TtyTerminal::showUserScreen() {
    if (restored_) return;
    renderer_->showNormalScreen();
    userScreenShown_ = true;
}

int TtyTerminal::pollTimeout(DecoderClock::time_point deadline) const {
    auto now = DecoderClock::now();
    auto until = deadline;
    if (auto due = decoder_.deadline()) until = std::min(until, *due);
    if (console_) until = std::min(until, now + kConsoleShiftPoll);
    if (until <= now) return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::min<long long>(ms, 60000));
}

std::optional<InputEvent> TtyTerminal::waitInput(std::chrono::milliseconds timeout) {
    auto deadline = DecoderClock::now() + timeout;
    for (;;) {
        if (!queue_.empty()) {
            InputEvent e = queue_.front();
            queue_.pop_front();
            return e;
        }
        if (hungUp_) return HangupEvent{};
        pollSignals();
        pollConsoleShift();
        std::vector<InputEvent> out;
        decoder_.expire(DecoderClock::now(), out);
        queue_.insert(queue_.end(), out.begin(), out.end());
        if (!queue_.empty() || hungUp_) continue;
        int wait = pollTimeout(deadline);
        pollfd fds[2] = {{fd_, POLLIN, 0}, {terminalWakeFd(), POLLIN, 0}};
        int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, wait);
        if (n < 0 && errno != EINTR) hungUp_ = true;
        if (n > 0 && fds[1].revents) drainTerminalWake();
        if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) readInput();
        if (queue_.empty() && !hungUp_ && DecoderClock::now() >= deadline) {
            pollSignals();
            if (queue_.empty()) return std::nullopt;
        }
    }
}

// Reads what the terminal sent; end of file or an I/O error means the terminal is gone.
bool TtyTerminal::readInput() {
    char buf[4096];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) {
        hungUp_ = true;
        std::vector<InputEvent> out;
        decoder_.flush(out);
        queue_.insert(queue_.end(), out.begin(), out.end());
        return false;
    }
    if (keepRaw_) raw_.append(buf, static_cast<std::size_t>(n));
    if (console_) {
        unsigned state = 0;
        if (readConsoleShift(fd_, state)) decoder_.setHeldModifiers(consoleModifiers(state));
    }
    std::vector<InputEvent> out;
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), DecoderClock::now(), out);
    queue_.insert(queue_.end(), out.begin(), out.end());
    handleReplies();
    return true;
}

void TtyTerminal::handleReplies() {
    TerminalReplies r = decoder_.takeReplies();
    if (r.cursorStyle) {
        renderer_->setOwnCursor("\x1b[" + std::to_string(*r.cursorStyle) + " q");
        armRestore();
    }
    if (!queryOpen_) return;
    if (r.keyboardFlags && !kittyActive_) {
        writeBytes(kKittyPush);
        kittyActive_ = true;
        armRestore();
    }
    if (r.deviceAttributes || r.keyboardFlags) queryOpen_ = false;
}

void TtyTerminal::pollSignals() {
    if (takeWindowChange() && !(terminalSize(fd_) == size_)) takeNewSize();
    // Stopped from outside and continued: the terminal was given back meanwhile.
    if (takeContinue() && !restored_) {
        setRawModes();
        renderer_->resumeScreen();
        writeBytes(modesOnBytes());
        takeNewSize();
    }
    // Hang-up, terminate, interrupt: the program hears a hang-up and winds down in order.
    if (takeStopRequest()) queue_.push_back(HangupEvent{});
}

void TtyTerminal::pollConsoleShift() {
    if (!console_) return;
    unsigned state = 0;
    if (!readConsoleShift(fd_, state)) return;
    char leds = 0;
    bool scroll = ::ioctl(fd_, KDGETLED, &leds) == 0 && (leds & LED_SCR);
    std::uint8_t flags = consoleShiftFlags(state, scroll);
    if (flags != consoleFlags_) {
        consoleFlags_ = flags;
        queue_.push_back(ShiftEvent{flags});
    }
}

} // namespace brask
