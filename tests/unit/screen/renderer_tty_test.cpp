// The tty terminal on a pseudo-terminal: modes switched on and back off, keys decoded from what
// the terminal side types, the kitty keyboard protocol taken up when offered, window changes,
// stop requests and the terminal going away.
#include "screen/tty_terminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace brask {
namespace {

using namespace std::chrono_literals;

// The terminal side of the pty: collects everything the program writes.
class PtyPeer {
public:
    PtyPeer() {
        winsize ws{};
        ws.ws_col = 100;
        ws.ws_row = 30;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) master_ = slave_ = -1;
        reader_ = std::thread([this] {
            char buf[4096];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (::poll(&p, 1, 10) <= 0) continue;
                ssize_t n = ::read(master_, buf, sizeof buf);
                if (n <= 0) return;
                std::lock_guard<std::mutex> lock(mutex_);
                output_.append(buf, static_cast<std::size_t>(n));
            }
        });
    }
    ~PtyPeer() {
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    int slave() const { return slave_; }
    void type(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }
    void setSize(int columns, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &ws);
    }
    std::string output() {
        std::this_thread::sleep_for(20ms); // the reader thread catches up with the writes
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    // Stops the reader first: a read blocked on the master would keep it open.
    void closeMaster() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

std::optional<InputEvent> nextEvent(TtyTerminal& t) {
    for (int i = 0; i < 20; ++i)
        if (auto e = t.waitInput(50ms)) return e;
    return std::nullopt;
}

TEST(TtyTerminal, SessionOnAPseudoTerminal) {
    PtyPeer peer;
    ASSERT_GE(peer.slave(), 0);
    std::string error;
    TtyOptions options;
    options.fd = peer.slave();
    options.term = "xterm-256color";
    auto t = TtyTerminal::open(error, options);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->size(), (ScreenSize{100, 30}));
    EXPECT_EQ(peer.output(), ""); // the modes go out with the first frame, in its write
    t->present(CellBuffer(25), CursorState{});
    std::string start = peer.output();
    for (const char* mode : {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1006h", "\x1b[?2004h",
                             "\x1b[?u\x1b[c", "\x1b[?1036s\x1b[?1036h"})
        EXPECT_NE(start.find(mode), std::string::npos) << mode;
    termios raw{};
    ::tcgetattr(peer.slave(), &raw);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));

    peer.type("\x1b[1;5D\r\x03");
    std::vector<KeyWord> keys;
    for (int i = 0; i < 3; ++i)
        if (auto e = nextEvent(*t)) keys.push_back(std::get<KeyEvent>(*e).key);
    EXPECT_EQ(keys, (std::vector<KeyWord>{0x7300, 0x1C0D, 0x2E03}));

    peer.type("\x1b");
    auto esc = nextEvent(*t);
    ASSERT_TRUE(esc);
    EXPECT_EQ(std::get<KeyEvent>(*esc).key, 0x011B);

    CellBuffer frame(25);
    frame.at(1, 1) = Cell{0xC9, 0x1F};
    t->present(frame, CursorState{1, 1, CursorKind::Insert});
    EXPECT_NE(peer.output().find("\xe2\x95\x94"), std::string::npos);

    // xterm's entry resets the cursor style itself: no question about it.
    EXPECT_EQ(start.find("\x1bP$q q"), std::string::npos);

    // The terminal answers the keyboard query: the protocol is switched on.
    peer.type("\x1b[?0u\x1b[?62;22c");
    EXPECT_FALSE(t->waitInput(60ms));
    EXPECT_TRUE(t->keyboardProtocol());
    EXPECT_NE(peer.output().find("\x1b[>31u"), std::string::npos);
    peer.type("\x1b[57442;5u\x1b[97;5u\x1b[57442;1:3u");
    auto ctrlDown = nextEvent(*t);
    ASSERT_TRUE(ctrlDown);
    EXPECT_EQ(std::get<ShiftEvent>(*ctrlDown).shiftFlags, kShiftCtrl);
    EXPECT_EQ(std::get<KeyEvent>(*nextEvent(*t)).key, 0x1E01);
    EXPECT_EQ(std::get<ShiftEvent>(*nextEvent(*t)).shiftFlags, 0);

    peer.setSize(90, 40);
    std::raise(SIGWINCH);
    auto resized = nextEvent(*t);
    ASSERT_TRUE(resized);
    EXPECT_EQ(std::get<ResizeEvent>(*resized).size, (ScreenSize{90, 40}));

    std::raise(SIGTERM); // the first request to end is a hang-up for the program
    auto stop = nextEvent(*t);
    ASSERT_TRUE(stop);
    EXPECT_TRUE(std::holds_alternative<HangupEvent>(*stop));

    t->bell();
    t->restore();
    std::string end = peer.output();
    for (const char* mode :
         {"\x1b[<u", "\x1b[?2004l", "\x1b[?1000l", "\x1b[?1036r", "\x1b[2 q", "\x1b[?1049l"})
        EXPECT_NE(end.rfind(mode), std::string::npos) << mode;
    EXPECT_NE(end.find('\a'), std::string::npos);
    termios back{};
    ::tcgetattr(peer.slave(), &back);
    EXPECT_TRUE(back.c_lflag & ICANON);
}

// Without a reset in the entry the terminal is asked for its cursor style, and its answer is what
// it gets back at the end; the answer never reaches the program as keys.
TEST(TtyTerminal, CursorStyleAskedAndGivenBack) {
    PtyPeer peer;
    ASSERT_GE(peer.slave(), 0);
    std::string error;
    TtyOptions options;
    options.fd = peer.slave();
    options.term = "screen";
    auto t = TtyTerminal::open(error, options);
    ASSERT_TRUE(t) << error;
    t->present(CellBuffer(25), CursorState{});
    EXPECT_NE(peer.output().find("\x1bP$q q\x1b\\\x1b[?u\x1b[c"), std::string::npos);
    peer.type("\x1bP1$r4 q\x1b\\\x1b[?62c"
              "a");
    auto key = nextEvent(*t);
    ASSERT_TRUE(key);
    EXPECT_EQ(std::get<KeyEvent>(*key).key, 0x1E61);
    t->restore();
    std::string end = peer.output();
    EXPECT_NE(end.rfind("\x1b[4 q"), std::string::npos);
    EXPECT_EQ(end.find("\x1b[0 q"), std::string::npos);
}

// rxvt numbers Shift-F3 as F13 (ESC [ 25 ~), which the console sends for Shift-F1: the entry's
// numbering decides.
TEST(TtyTerminal, FunctionKeysOfTheTerminalsOwnEntry) {
    PtyPeer peer;
    ASSERT_GE(peer.slave(), 0);
    std::string error;
    TtyOptions options;
    options.fd = peer.slave();
    options.term = "rxvt-unicode-256color";
    auto t = TtyTerminal::open(error, options);
    ASSERT_TRUE(t) << error;
    peer.type("\x1b[25~\x1b[34~\x1b[23~\x1b[23$\x1b[13~");
    std::vector<KeyWord> keys;
    for (int i = 0; i < 5; ++i)
        if (auto e = nextEvent(*t)) keys.push_back(std::get<KeyEvent>(*e).key);
    // Shift-F3, Shift-F10, F11, Shift-F11, F3
    EXPECT_EQ(keys, (std::vector<KeyWord>{0x5600, 0x5D00, 0x8500, 0x8700, 0x3D00}));
    t->restore();
    EXPECT_NE(peer.output().rfind("\x1b[2 q"), std::string::npos);
}

TEST(TtyTerminal, TerminalGoingAwayIsAHangup) {
    PtyPeer peer;
    ASSERT_GE(peer.slave(), 0);
    std::string error;
    TtyOptions options;
    options.fd = peer.slave();
    options.term = "xterm-256color";
    options.queryKeyboard = false;
    auto t = TtyTerminal::open(error, options);
    ASSERT_TRUE(t) << error;
    peer.type("a");
    EXPECT_EQ(std::get<KeyEvent>(*nextEvent(*t)).key, 0x1E61);
    peer.closeMaster();
    auto e = nextEvent(*t);
    ASSERT_TRUE(e);
    EXPECT_TRUE(std::holds_alternative<HangupEvent>(*e));
    EXPECT_TRUE(std::holds_alternative<HangupEvent>(*t->waitInput(10ms)));
}

TEST(TtyTerminal, SizeCheck) {
    EXPECT_TRUE(checkTerminalSize({80, 25}).ok);
    auto small = checkTerminalSize({79, 40});
    EXPECT_FALSE(small.ok);
    EXPECT_EQ(small.message,
              "brask: the terminal has 79 columns and 40 rows; it needs at least 80 columns and "
              "25 rows.");
    EXPECT_FALSE(checkTerminalSize({120, 24}).ok);
}

TEST(TtyTerminal, NoTerminal) {
    std::string error;
    TtyOptions options;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    options.fd = fds[0];
    EXPECT_FALSE(TtyTerminal::open(error, options));
    EXPECT_FALSE(error.empty());
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace brask
