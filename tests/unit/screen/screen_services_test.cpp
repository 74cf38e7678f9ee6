// Screen services on a headless terminal: writes and flex text, rectangles, tall screen, the key
// ring and hook, the key wait with ticks, resizing below the minimum, hang-up, mouse clicks.
#include "screen/headless_terminal.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brask {
namespace {

using namespace std::chrono_literals;

struct ScreenFixture : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};

    std::string row(int r, int column, int count) { return screen.readRow(count, r, column); }
};

using ScreenServices = ScreenFixture;

TEST_F(ScreenServices, WriteTextClipsAtTheRowEnd) {
    screen.writeText("ABCDEF", 1, 77, 0x1F);
    EXPECT_EQ(row(1, 77, 4), "ABCD");
    EXPECT_EQ(row(2, 1, 2), "  "); // nothing wrapped
    EXPECT_EQ(screen.cellAt(1, 80).attr, 0x1F);
    screen.writeText("X", 26, 1, 7); // off the screen: nothing happens
    screen.writeText("XY", 1, 0, 7); // the cell at column 0 is left out
    EXPECT_EQ(row(1, 1, 1), "Y");
}

TEST_F(ScreenServices, FlexTextSwitches) {
    struct Case {
        const char* text;
        const char* chars;
        std::vector<std::uint8_t> attrs;
    };
    const FlexAttrs attrs{0x10, 0x11, 0x12, 0x13};
    const Case cases[] = {
        {"a\x01"
         "b\x01"
         "c",
         "abc",
         {0x10, 0x11, 0x10}},
        {"\x01"
         "a\x02"
         "b\x02"
         "c\x01"
         "d",
         "abcd",
         {0x11, 0x12, 0x11, 0x10}},
        {"a\x03"
         "b\x01"
         "c",
         "abc",
         {0x10, 0x13, 0x11}},
        {"\x01\x02\x03\x03\x02\x01", "", {}},
    };
    for (const Case& c : cases) {
        screen.fillRect(1, 5, 80, 5, '.', 0x07);
        screen.writeFlexText(c.text, 5, 3, attrs);
        std::string expected = std::string("..") + c.chars + "...";
        EXPECT_EQ(row(5, 1, static_cast<int>(expected.size())), expected) << c.chars;
        for (std::size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(screen.cellAt(5, 3 + static_cast<int>(i)).attr, c.attrs[i]) << c.chars;
        EXPECT_EQ(screen.cellAt(5, 3 + static_cast<int>(c.attrs.size())).attr, 0x07);
    }
}

TEST_F(ScreenServices, SaveAndRestoreRectRoundTrip) {
    screen.writeText("hello", 3, 10, 0x4E);
    SavedRect saved;
    ASSERT_TRUE(screen.saveRect(10, 3, 14, 4, true, saved));
    EXPECT_EQ(saved.cells.size(), 10u);
    screen.fillRect(1, 1, 80, 25, '#', 0x70);
    screen.restoreRect(10, 3, 14, 4, true, saved);
    EXPECT_EQ(row(3, 9, 7), "#hello#");
    EXPECT_EQ(screen.cellAt(3, 10).attr, 0x4E);
    EXPECT_EQ(row(4, 10, 5), "     ");
    EXPECT_FALSE(saved.allocated()); // released

    SavedRect small;
    EXPECT_FALSE(screen.saveRect(1, 1, 10, 1, false, small)); // no room and not allowed to allocate
    EXPECT_FALSE(screen.saveRect(5, 1, 4, 1, true, small));   // empty rectangle
    EXPECT_FALSE(screen.saveRect(1, 1, 100000, 100000, true, small)); // not a screen rectangle
    EXPECT_TRUE(screen.saveRect(79, 25, 81, 26, true, small)); // the part off the screen: blanks
    EXPECT_EQ(small.cells.size(), 6u);
    EXPECT_EQ(small.cells[2].ch, ' ');
    SavedRect other;
    ASSERT_TRUE(screen.saveRect(1, 1, 2, 2, true, other));
    screen.restoreRect(1, 1, 3, 3, false, other); // a different size writes nothing
    EXPECT_EQ(row(3, 3, 1), "#");
}

TEST_F(ScreenServices, PickAttrFollowsTheTerminalColour) {
    EXPECT_EQ(screen.pickAttr(AttrPair{0x1E, 0x0F}), 0x1E);
    terminal.setColour(false);
    screen.reinitScreen();
    EXPECT_FALSE(screen.colourInUse());
    EXPECT_EQ(screen.pickAttr(AttrPair{0x1E, 0x0F}), 0x0F);
    EXPECT_EQ(screen.pickAttr(0x4F, 0x70), 0x70);
}

TEST(ScreenTall, RowsOnTerminalsOfEachSize) {
    struct Case {
        int terminalRows;
        int tallRows;
    };
    for (Case c :
         {Case{25, 25}, Case{42, 25}, Case{43, 43}, Case{49, 43}, Case{50, 50}, Case{60, 50}}) {
        HeadlessTerminal terminal({80, c.terminalRows});
        ManualTime time;
        Screen screen(terminal, time);
        EXPECT_EQ(screen.rows(), 25);
        screen.setCursorShape(CursorKind::Block);
        bool tall = screen.setTallScreen(true);
        EXPECT_EQ(screen.rows(), c.tallRows) << c.terminalRows;
        EXPECT_EQ(tall, c.tallRows != 25);
        EXPECT_EQ(screen.tallScreenActive(), c.tallRows != 25);
        screen.setTallScreen(false);
        EXPECT_EQ(screen.rows(), 25);
        EXPECT_EQ(screen.cursorShape(), CursorKind::Normal);
    }
}

TEST(ScreenTall, FollowsTheTerminalWhileTall) {
    HeadlessTerminal terminal({80, 50});
    ManualTime time;
    Screen screen(terminal, time);
    screen.setTallScreen(true);
    terminal.resize({80, 45});
    terminal.pushKey('x');
    EXPECT_EQ(screen.readKeyWord(), 'x');
    EXPECT_EQ(screen.rows(), 43);
    terminal.resize({80, 30}); // too few for a tall screen: back to 25 rows
    terminal.pushKey('y');
    EXPECT_EQ(screen.readKeyWord(), 'y');
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_FALSE(screen.tallScreenActive());
}

TEST_F(ScreenServices, PushKeyKeepsFifteen) {
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(screen.pushKey(static_cast<KeyWord>('a' + i)));
    EXPECT_TRUE(screen.pushKey('o'));  // the 15th is stored
    EXPECT_FALSE(screen.pushKey('p')); // the 16th is dropped
    EXPECT_EQ(screen.keyRing().count(), 15);
    std::string got;
    while (screen.keyWaiting())
        got += static_cast<char>(screen.readKeyWord());
    EXPECT_EQ(got, "abcdefghijklmno");
    // The ring wraps: after the reads it takes 15 again.
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(screen.pushKey('z'));
    EXPECT_FALSE(screen.pushKey('z'));
}

// A hook that plays a fixed list of keys when it sees F1, as the macro engine does.
struct PlayingHook : KeyboardHook {
    std::vector<KeyWord> macro{'x', 'y'};
    std::size_t next = 0;
    bool playing = false;
    std::vector<KeyWord> seen;
    std::optional<KeyWord> serveKey(bool take, KeySource& below) override {
        for (;;) {
            if (playing && next < macro.size()) {
                KeyWord key = macro[next];
                if (take) {
                    ++next;
                    seen.push_back(key);
                }
                return key;
            }
            playing = false;
            std::optional<KeyWord> waiting = below.peekKey();
            if (!waiting) return std::nullopt;
            if (*waiting == 0x3B00) {
                below.takeKey();
                playing = true;
                next = 0;
                continue;
            }
            if (take) {
                below.takeKey();
                seen.push_back(*waiting);
            }
            return waiting;
        }
    }
};

TEST_F(ScreenServices, KeyboardHookSuppliesAndSeesKeys) {
    PlayingHook hook;
    EXPECT_EQ(screen.setKeyboardHook(&hook), nullptr);
    terminal.pushKey('a');
    terminal.pushKey(0x3B00);
    terminal.pushKey('b');
    std::string got;
    for (int i = 0; i < 4; ++i)
        got += static_cast<char>(screen.readKeyWord());
    EXPECT_EQ(got, "axyb");
    EXPECT_EQ(hook.seen, (std::vector<KeyWord>{'a', 'x', 'y', 'b'}));
    EXPECT_EQ(screen.setKeyboardHook(nullptr), &hook);
}

TEST_F(ScreenServices, KeyWaitPresentsAndRunsTicks) {
    int ticks = 0;
    int id = screen.addTickHook([&] { ++ticks; });
    screen.writeText("shown", 1, 1, 7);
    terminal.setIdleHandler([&](HeadlessTerminal& t) {
        if (t.idleCalls() == 1) {
            EXPECT_EQ(ticks, 1) << "the first tick runs before the first frame is shown";
            EXPECT_EQ(terminal.presents(), 1);
            time.advance(60ms);
            t.pushKey('k');
        }
    });
    EXPECT_EQ(screen.readKeyWord(), 'k');
    EXPECT_EQ(terminal.rowText(1).substr(0, 5), "shown"); // presented before the wait
    EXPECT_EQ(ticks, 2) << "the tick that came due during the wait";
    screen.removeTickHook(id);
    time.advance(60ms);
    terminal.pushKey('l');
    EXPECT_EQ(screen.readKeyWord(), 'l');
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(time.slept(), 0ms); // headless waits never sleep
}

// Waits without input for `span`: every wait ends when its timeout has passed. The timeouts of
// the waits, in order.
std::vector<std::chrono::milliseconds> idleFor(ScreenFixture& f, std::chrono::milliseconds span) {
    std::vector<std::chrono::milliseconds> waits;
    const std::chrono::milliseconds end = f.time.now() + span;
    f.terminal.setIdleHandler([&](HeadlessTerminal& t) {
        waits.push_back(t.lastWaitTimeout());
        f.time.advance(t.lastWaitTimeout());
        t.passTime();
    });
    while (f.time.now() < end)
        f.screen.waitForInput();
    f.terminal.setIdleHandler({});
    return waits;
}

TEST_F(ScreenServices, AnIdleWaitLastsUntilTheNextThingDue) {
    struct Case {
        const char* what;
        std::function<Screen::TickDue()> due; // empty: a hook that runs at every tick
        int waits;                            // in 10 s without input
        int ticks;
    };
    const Case cases[] = {
        {"every tick", {}, 182, 182},
        {"once a second", [&] { return Screen::TickDue{1000ms - time.now() % 1000ms}; }, 11, 11},
        {"nothing until an event", [] { return Screen::TickDue{}; }, 1, 1},
    };
    for (const Case& c : cases) {
        int ticks = 0;
        int id = screen.addTickHook([&] { ++ticks; }, c.due);
        std::vector<std::chrono::milliseconds> waits = idleFor(*this, 10s);
        EXPECT_NEAR(static_cast<int>(waits.size()), c.waits, 1) << c.what;
        EXPECT_NEAR(ticks, c.ticks, 1) << c.what;
        for (std::size_t i = 1; i < waits.size(); ++i) // the first tick shows the new hook
            EXPECT_GE(waits[i], Screen::kTickInterval) << c.what << ", wait " << i;
        screen.removeTickHook(id);
    }
    // No hook at all: the wait is as long as the terminal takes.
    idleFor(*this, 1s);
    EXPECT_EQ(screen.inputWaitTimeout(), Screen::kIdleWait);
}

TEST_F(ScreenServices, AKeyOrADrawingBringsATickSoon) {
    int ticks = 0;
    screen.addTickHook([&] { ++ticks; }, [] { return Screen::TickDue{}; });
    idleFor(*this, 1s);
    ASSERT_EQ(ticks, 1);
    ASSERT_EQ(screen.inputWaitTimeout(), Screen::kIdleWait);
    // A key: the tick after the program's answer to it follows within one tick interval.
    terminal.pushKey('a');
    EXPECT_EQ(screen.readKeyWord(), 'a');
    EXPECT_LE(screen.inputWaitTimeout(), Screen::kTickInterval);
    idleFor(*this, 1s);
    EXPECT_EQ(ticks, 2);
    // The program drew something without a key (a tool's end, a message): a tick follows.
    screen.writeText("new", 5, 5, 7);
    idleFor(*this, 1s);
    EXPECT_EQ(ticks, 3);
    // Nothing changed: no tick.
    idleFor(*this, 5s);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ScreenServices, ShrinkBelowTheMinimumAndBack) {
    screen.writeText("text", 1, 1, 7);
    terminal.resize({60, 20});
    terminal.pushKey('a'); // typed while the screen cannot be seen: not taken
    int shown = 0;
    terminal.setIdleHandler([&](HeadlessTerminal& t) {
        if (++shown == 1) {
            EXPECT_FALSE(screen.terminalLargeEnough());
            EXPECT_NE(t.text().find("least 80 x 25"), std::string::npos);
            EXPECT_EQ(t.cursor().kind, CursorKind::Hidden);
            t.resize({80, 25});
            t.pushKey('b');
        }
    });
    EXPECT_EQ(screen.readKeyWord(), 'b');
    EXPECT_TRUE(screen.terminalLargeEnough());
    screen.flush();
    EXPECT_EQ(terminal.rowText(1).substr(0, 4), "text"); // the screen came back whole
    EXPECT_EQ(screen.rows(), 25);
}

TEST_F(ScreenServices, HangupGivesEscAndRunsTheHandlerOnce) {
    int handled = 0;
    screen.setHangupHandler([&] { ++handled; });
    EXPECT_EQ(screen.readKeyWord(), Screen::kHangupKey);
    EXPECT_TRUE(screen.hungUp());
    EXPECT_EQ(screen.readKeyOrClick(), Screen::kHangupKey);
    EXPECT_FALSE(screen.keyWaiting());
    EXPECT_EQ(handled, 1);
}

TEST_F(ScreenServices, ShiftEventsKeepTheInsertBit) {
    screen.setShiftFlags(kShiftInsert);
    terminal.push(ShiftEvent{kShiftCtrl | kShiftAlt});
    terminal.pushKey('q');
    screen.readKeyWord();
    EXPECT_EQ(screen.shiftFlags(), kShiftInsert | kShiftCtrl | kShiftAlt);
}

TEST_F(ScreenServices, MouseCombinations) {
    struct Case {
        std::vector<std::uint8_t> masks; // button masks after each event
        KeyWord key;
    };
    const Case cases[] = {
        {{1, 0}, kMouseLeft},
        {{2, 0}, kMouseRight},
        {{1, 3, 2, 0}, kMouseLeftRight}, // right added, then released one after the other
        {{4, 6, 7, 3, 0}, kMouseAll},
        {{1, 5, 4, 6, 2, 0}, kMouseLeftMiddle}, // two pairs: left+middle comes first
    };
    for (const Case& c : cases) {
        for (std::uint8_t mask : c.masks)
            terminal.push(MouseEvent{mask, 30, 7, false});
        for (std::size_t i = 0; i < c.masks.size(); ++i)
            screen.waitForInput();
        screen.pushKey('k');
        EXPECT_EQ(screen.readKeyOrClick(), 'k') << "a waiting key comes before a click";
        EXPECT_EQ(screen.readKeyOrClick(), c.key);
        EXPECT_EQ(screen.pointerColumn(), 30);
        EXPECT_EQ(screen.pointerRow(), 7);
        EXPECT_FALSE(screen.clickPending());
    }
}

TEST_F(ScreenServices, ClickWaitsForTheRelease) {
    terminal.push(MouseEvent{1, 5, 6, false});
    terminal.setIdleHandler([&](HeadlessTerminal& t) {
        if (t.idleCalls() == 1) {
            EXPECT_TRUE(screen.clickPending()); // held, not yet a click
            t.push(MouseEvent{1, 9, 9, true});
            t.push(MouseEvent{0, 9, 9, false});
        }
    });
    EXPECT_EQ(screen.readKeyOrClick(), kMouseLeft);
    EXPECT_EQ(screen.pointerColumn(), 5); // where the press happened
    EXPECT_EQ(screen.pointerRow(), 6);
}

TEST_F(ScreenServices, CursorIsPresentedAndHiddenOffScreen) {
    screen.moveCursor(10, 4);
    screen.setCursorShape(CursorKind::Insert);
    screen.flush();
    EXPECT_EQ(terminal.cursor(), (CursorState{4, 10, CursorKind::Insert}));
    int presents = terminal.presents();
    screen.flush(); // nothing changed: nothing sent
    EXPECT_EQ(terminal.presents(), presents);
    screen.moveCursor(81, 4);
    screen.flush();
    EXPECT_EQ(terminal.cursor().kind, CursorKind::Hidden);
}

} // namespace
} // namespace brask
