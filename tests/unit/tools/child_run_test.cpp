// Children on the editor's pseudo-terminal: what their screen holds afterwards (text, colours,
// code page 437, the capture rows), how they end, and the keys the model encodes for them.
#include "tools/child_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace brask {
namespace {

using namespace std::chrono_literals;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(ChildScreen, ShowsTextColoursAndPunctuationAsTheEditorScreenHoldsThem) {
    ChildScreen screen(25);
    // gcc in a UTF-8 locale: bold red "error:", typographic quotes, an OSC 8 hyperlink.
    screen.feed("a.c:5:3: \x1b[01;31m\x1b[Kerror:\x1b[m\x1b[K \xe2\x80\x98y\xe2\x80\x99 "
                "\xe2\x80\x94 \x1b]8;;https://x\x1b\\link\x1b]8;;\x1b\\\r\n");
    screen.feed("\x1b[44m\x1b[37mblue\x1b[m \x1b[7mrev\x1b[m \xe2\x94\x80\xc3\xa9\xe4\xb8\xad!");
    EXPECT_EQ(trimmed(screen.rowText(1, 1, 79)), "a.c:5:3: error: 'y' - link");
    EXPECT_EQ(screen.cellAt(1, 10).attr, 0x0C);
    EXPECT_EQ(screen.cellAt(1, 1).attr, 0x07);
    EXPECT_EQ(screen.cellAt(2, 1).attr, 0x17);
    EXPECT_EQ(screen.cellAt(2, 6).attr, 0x70);
    // A box line and an accented letter are code page 437 bytes; a wide character is unknown
    // there and its right half is a blank.
    EXPECT_EQ(screen.cellAt(2, 10).ch, 0xC4);
    EXPECT_EQ(screen.cellAt(2, 11).ch, 0x82);
    EXPECT_EQ(screen.cellAt(2, 12).ch, '?');
    EXPECT_EQ(screen.cellAt(2, 13).ch, ' ');
    EXPECT_EQ(screen.cellAt(2, 14).ch, '!');
    EXPECT_EQ(screen.cursor().row, 2);
}

TEST(ChildScreen, AnswersQueriesAndStartsEachRunBlank) {
    ChildScreen screen(25);
    screen.feed("\x1b[?1049h\x1b[5;7Hx\x1b[6n");
    EXPECT_EQ(screen.takeOutput(), "\x1b[5;8R");
    EXPECT_TRUE(screen.altScreen());
    screen.reset(50);
    EXPECT_EQ(screen.rows(), 50);
    EXPECT_FALSE(screen.altScreen());
    EXPECT_EQ(trimmed(screen.rowText(5, 1, 79)), "");
    EXPECT_EQ(screen.cursor().row, 1);
}

TEST(ChildScreen, EncodesKeysForTheChildsModes) {
    struct Case {
        const char* setup; // what the child wrote before the key
        KeyWord key;
        std::string bytes;
    };
    const Case cases[] = {
        {"", 0x4800, "\x1b[A"},             // Up
        {"\x1b[?1h", 0x4800, "\x1bOA"},     // Up in application cursor mode
        {"", 0x1E61, "a"},                  // a
        {"", 0x2E03, "\x03"},               // Ctrl-C
        {"", 0x1C0D, "\r"},                 // Enter
        {"", 0x0E08, "\x7f"},               // Backspace is the erase character DEL
        {"", 0x011B, "\x1b"},               // Esc
        {"", 0x2D00, "\x1bx"},              // Alt-X
        {"", 0x3B00, "\x1bOP"},             // F1
        {"", 0x7300, "\x1b[1;5D"},          // Ctrl-Left
        {"", 0x5300, "\x1b[3~"},            // Del
        {"", makeKey(0, 0x82), "\xc3\xa9"}, // a code page 437 letter as UTF-8
    };
    for (const Case& c : cases) {
        ChildScreen screen(25);
        screen.feed(c.setup);
        screen.takeOutput();
        EXPECT_TRUE(screen.sendKey(c.key)) << std::hex << c.key;
        EXPECT_EQ(screen.takeOutput(), c.bytes) << std::hex << c.key;
    }
    ChildScreen screen(25);
    EXPECT_FALSE(screen.sendKey(kMouseLeft));
}

TEST(ChildRun, CapturesTheFinalScreenAndTheExitOfTheChild) {
    struct Case {
        const char* command;
        ChildExit exit;
        const char* row1;
    };
    const Case cases[] = {
        {"printf 'one\\ntwo'", {true, 0, 0}, "one"},
        {"echo out; exit 7", {true, 7, 0}, "out"},
        {"no-such-tool-here", {true, 127, 0}, "/bin/sh: 1: no-such-tool-here: not found"},
        {"echo dying; kill -KILL $$", {false, 0, 9}, "dying"},
        {"printf 'x'; exec 1>&- 2>&-; sleep 0.2", {true, 0, 0}, "x"},
        {"stty size", {true, 0, 0}, "25 80"},
        {"printf \"$TERM\"", {true, 0, 0}, "xterm-256color"},
    };
    for (const Case& c : cases) {
        CapturedRun run = runCaptured(c.command);
        EXPECT_EQ(run.result.startError, 0) << c.command;
        EXPECT_EQ(run.result.exit, c.exit) << c.command;
        ASSERT_EQ(run.rows.size(), 25u);
        EXPECT_EQ(run.rows[0].size(), 79u);
        EXPECT_EQ(trimmed(run.rows[0]), c.row1) << c.command;
    }
}

TEST(ChildRun, KeepsOnlyTheLast25RowsOfATallScreenAndTheLastRowsOfAFlood) {
    CapturedRun tall = runCaptured("seq 1 60", 50);
    ASSERT_EQ(tall.rows.size(), 25u);
    EXPECT_EQ(trimmed(tall.rows[0]), "12");
    CapturedRun flood = runCaptured("seq 1 100000");
    EXPECT_TRUE(flood.result.drained);
    EXPECT_EQ(trimmed(flood.rows[23]), "100000");
    EXPECT_EQ(trimmed(flood.rows[24]), "");
}

TEST(ChildRun, EndsAChildThatOutlivesItsLimitOrLeavesAProgramHoldingItsTerminal) {
    CapturedRun endless = runCaptured("echo waiting; sleep 30", 25, 300ms);
    EXPECT_TRUE(endless.result.timedOut);
    EXPECT_EQ(endless.result.exit.signal, SIGTERM);
    EXPECT_EQ(trimmed(endless.rows[0]), "waiting");
    // A program that ignores the hang-up keeps the terminal open after its parent ended.
    auto started = std::chrono::steady_clock::now();
    CapturedRun held = runCaptured("(trap '' HUP; sleep 5) & echo parent done");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_EQ(trimmed(held.rows[0]), "parent done");
}

TEST(ChildRun, ReportsAnInterpreterThatCannotBeStarted) {
    ChildScreen screen(25);
    ChildOptions options;
    options.argv = {"/nonexistent/interpreter", "-c", "true"};
    ChildRunResult result = runChild(screen, options, nullptr);
    EXPECT_EQ(result.startError, 2);
}

// A host that types a line into a child that reads one, and records the paints.
class TypingHost : public ChildRunHost {
public:
    std::optional<InputEvent> pollInput() override {
        if (sent_) return std::nullopt;
        sent_ = true;
        return KeyEvent{keys_.front()};
    }
    void paint(const ChildScreen&) override { ++paints; }
    std::vector<KeyWord> keys_;
    bool sent_ = false;
    int paints = 0;
};

TEST(ChildRun, KeysReachAChildThatReadsALineAndCtrlCEndsOne) {
    ChildScreen screen(25);
    ChildOptions options;
    options.argv = interpreterArgv("read line; echo \"got $line\"");
    // Type "hi" and Enter, one key per poll.
    class LineHost : public ChildRunHost {
    public:
        std::optional<InputEvent> pollInput() override {
            if (next >= std::size(keys)) return std::nullopt;
            return KeyEvent{keys[next++]};
        }
        KeyWord keys[3] = {0x2368, 0x1769, 0x1C0D};
        std::size_t next = 0;
    } typing;
    ChildRunResult result = runChild(screen, options, &typing);
    EXPECT_EQ(result.exit, (ChildExit{true, 0, 0}));
    EXPECT_EQ(trimmed(screen.rowText(2, 1, 79)), "got hi");

    TypingHost interrupt;
    interrupt.keys_ = {0x2E03};
    ChildScreen other(25);
    options.argv = interpreterArgv("exec sleep 30");
    result = runChild(other, options, &interrupt);
    EXPECT_EQ(result.exit.signal, SIGINT);
    EXPECT_GE(interrupt.paints, 1);
}

} // namespace
} // namespace brask
