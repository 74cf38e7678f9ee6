// The macro table and playback through the keyboard hook in front of the ring.
#include "macros/macro_table.h"
#include "screen/headless_terminal.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace brask {
namespace {

constexpr KeyWord kAlt1 = 0x7800, kAlt2 = 0x7900, kEnter = 0x1C0D, kUp = 0x4800;

std::vector<KeyWord> keysOf(std::string_view text) {
    std::vector<KeyWord> keys;
    for (char c : text)
        keys.push_back(static_cast<KeyWord>(static_cast<std::uint8_t>(c)));
    return keys;
}

TEST(MacroTable, DefineReplaceRefuseAndDelete) {
    MacroTable table;
    EXPECT_EQ(table.defineMacro(kAlt1, keysOf("ab"), "first"), kMacroDefined);
    EXPECT_EQ(table.defineMacro(kAlt2, keysOf("c"), ""), kMacroDefined);
    // Replacing keeps the slot; no keys keeps the old definition and its name.
    EXPECT_EQ(table.defineMacro(kAlt1, keysOf("xyz"), "second"), kMacroDefined);
    EXPECT_EQ(table.defineMacro(kAlt1, {}, "lost"), kMacroNoKeys);
    const MacroSlot* s = table.find(kAlt1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(&table.slot(0), s);
    EXPECT_EQ(*s->keys, keysOf("xyz"));
    EXPECT_EQ(s->name, "second");
    EXPECT_FALSE(table.find(kAlt2)->name.has_value()); // an empty name is no name
    EXPECT_EQ(table.defineMacro(kAlt2, std::vector<KeyWord>(1001, 'a'), ""), kMacroNoRoom);
    EXPECT_EQ(table.defineMacro(kAlt2, std::vector<KeyWord>(1000, 'a'), std::string(300, 'n')),
              kMacroDefined);
    EXPECT_EQ(table.find(kAlt2)->name->size(), 255u);
    EXPECT_EQ(table.find(kNoKey), nullptr);
    table.deleteAllMacros();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.find(kAlt1), nullptr);
}

TEST(MacroTable, TheHundredAndFirstHotkeyFindsTheTableFull) {
    MacroTable table;
    for (int i = 0; i < kMacroSlots; ++i)
        ASSERT_EQ(table.defineMacro(static_cast<KeyWord>(0x3000 + i), keysOf("k"), ""), 0);
    EXPECT_EQ(table.defineMacro(0x2000, keysOf("k"), ""), kMacroTableFull);
    EXPECT_EQ(table.defineMacro(0x3005, keysOf("new"), ""), kMacroDefined); // its own slot
    EXPECT_EQ(table.count(), kMacroSlots);
}

class Playback : public ::testing::Test {
protected:
    Playback() : screen(terminal, time) {
        screen.detectScreen();
        engine.installHook(screen);
        engine.enable();
    }
    std::vector<KeyWord> readAll() {
        std::vector<KeyWord> got;
        while (screen.keyWaiting())
            got.push_back(screen.readKeyWord());
        return got;
    }
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen;
    MacroEngine engine;
};

TEST_F(Playback, AHotkeyInTheRingBecomesItsKeys) {
    engine.table().defineMacro(kAlt1, std::vector<KeyWord>{'a', kAlt1, kAlt2, kEnter}, "");
    engine.table().defineMacro(kAlt2, keysOf("zz"), "");
    screen.pushKey('x');
    screen.pushKey(kAlt1);
    screen.pushKey(kAlt2); // waits in the ring until Alt-1's macro has ended
    // Keys from a macro are never taken as hotkeys, its own included.
    EXPECT_EQ(readAll(), (std::vector<KeyWord>{'x', 'a', kAlt1, kAlt2, kEnter, 'z', 'z'}));
    EXPECT_FALSE(engine.playing());
}

TEST_F(Playback, ACheckGivesTheSameKeyUntilAReadTakesIt) {
    engine.table().defineMacro(kAlt1, keysOf("pq"), "");
    screen.pushKey(kAlt1);
    EXPECT_TRUE(screen.keyWaiting());
    EXPECT_TRUE(screen.keyWaiting());
    EXPECT_EQ(screen.keyRing().count(), 0); // the hotkey is out of the ring at once
    EXPECT_EQ(screen.readKeyWord(), 'p');
    EXPECT_EQ(screen.readKeyWord(), 'q');
    EXPECT_FALSE(screen.keyWaiting());
}

TEST_F(Playback, DisabledHotkeysPassButStartMacroPlays) {
    engine.table().defineMacro(kAlt1, keysOf("m"), "");
    engine.disable();
    screen.pushKey(kAlt1);
    EXPECT_EQ(readAll(), std::vector<KeyWord>{kAlt1});
    engine.startMacro(kAlt1);
    engine.startMacro(kAlt2); // no macro: nothing changes
    EXPECT_EQ(readAll(), keysOf("m"));
}

TEST_F(Playback, RedefiningTheMacroBeingPlayedFinishesTheOldKeys) {
    engine.table().defineMacro(kAlt1, keysOf("abc"), "");
    engine.startMacro(kAlt1);
    EXPECT_EQ(screen.readKeyWord(), 'a');
    engine.table().defineMacro(kAlt1, keysOf("X"), "");
    engine.table().deleteAllMacros();
    EXPECT_EQ(readAll(), keysOf("bc"));
}

TEST_F(Playback, RemovingTheHookStopsPlayingAndKeepsTheTable) {
    engine.table().defineMacro(kAlt1, keysOf("abc"), "unsaved");
    engine.startMacro(kAlt1);
    EXPECT_EQ(screen.readKeyWord(), 'a');
    engine.removeHook();
    EXPECT_EQ(screen.keyboardHook(), nullptr);
    screen.pushKey(kAlt1);
    EXPECT_EQ(readAll(), std::vector<KeyWord>{kAlt1});
    engine.installHook(screen);
    engine.enable();
    screen.pushKey(kAlt1);
    EXPECT_EQ(readAll(), keysOf("abc"));
    EXPECT_EQ(engine.table().find(kAlt1)->name, "unsaved");
}

// A reader that waits (a prompt) gets the macro's keys one by one, then waits for typing.
TEST_F(Playback, AWaitingReaderGetsTheKeysThenTheTerminal) {
    engine.table().defineMacro(kAlt1, std::vector<KeyWord>{'g', kUp}, "");
    terminal.pushKey(kAlt1);
    terminal.pushKey('t');
    EXPECT_EQ(screen.readKeyWord(), 'g');
    EXPECT_EQ(screen.readKeyWord(), kUp);
    EXPECT_EQ(screen.readKeyWord(), 't');
}

// A macro that goes on for a while lets the terminal be looked at: keys typed meanwhile wait in
// the ring, Esc stops the playing and is no key, a hang-up stops it too.
TEST_F(Playback, AMacroPlayingForAWhileHearsTheTerminal) {
    engine.table().defineMacro(kAlt1, keysOf("abcdef"), "");
    struct Case {
        InputEvent typed;
        std::vector<KeyWord> read; // from the first key on
    };
    const Case cases[] = {
        {KeyEvent{'t'}, {'a', 'b', 'c', 'd', 'e', 'f', 't'}},
        {KeyEvent{0x011B}, {'a', 'b'}},
        {HangupEvent{}, {'a', 'b'}},
    };
    terminal.setIdleHandler([](HeadlessTerminal& t) { t.passTime(); }); // nothing typed yet
    for (const Case& c : cases) {
        screen.pushKey(kAlt1);
        std::vector<KeyWord> got{screen.readKeyWord()};
        terminal.push(c.typed);
        got.push_back(screen.readKeyWord()); // soon after: the terminal is not looked at
        time.advance(Screen::kPlayingLookInterval);
        while (screen.keyWaiting())
            got.push_back(screen.readKeyWord());
        EXPECT_EQ(got, c.read);
        EXPECT_FALSE(engine.playing());
    }
    EXPECT_TRUE(screen.hungUp());
}

} // namespace
} // namespace brask
