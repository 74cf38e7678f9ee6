// The macro key editor on a headless screen: layout, the editing keys, literal mode, limits.
#include "macros/key_editor.h"
#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "support/glyph_text.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

constexpr KeyWord kEnter = 0x1C0D, kEsc = 0x011B, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00,
                  kRight = 0x4D00, kIns = 0x5200, kDel = 0x5300, kBkSp = 0x0E08, kCtrlBkSp = 0x0E7F,
                  kAlt1 = 0x7800, kF9 = 0x4300;

class KeyEditorTest : public ::testing::Test {
protected:
    KeyEditorTest() : screen(terminal, time) { screen.detectScreen(); }

    KeyEditResult edit(std::vector<KeyWord> keys, std::initializer_list<KeyWord> typed) {
        for (KeyWord k : typed)
            terminal.pushKey(k);
        KeyEditorSetup setup;
        setup.hotkey = kAlt1;
        return editMacroKeys(screen, setup, keys);
    }
    // What the editor shows: interior row r (1-based) of the default window.
    std::string interiorRow(int r) const { return screen.readRow(73, 7 + r, 4); }
    // Screen cells as their glyphs.
    std::string glyphs(int count, int row, int column) const {
        std::string out;
        for (char c : screen.readRow(count, row, column))
            out += cellGlyphText(static_cast<std::uint8_t>(c));
        return out;
    }

    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen;
};

std::vector<KeyWord> text(std::string_view s) {
    std::vector<KeyWord> keys;
    for (char c : s)
        keys.push_back(static_cast<KeyWord>(static_cast<std::uint8_t>(c)));
    return keys;
}

TEST_F(KeyEditorTest, EditingKeysInsertOvertypeDeleteAndAccept) {
    struct Case {
        const char* what;
        std::vector<KeyWord> start;
        std::vector<KeyWord> typed;
        std::vector<KeyWord> result;
        bool changed;
    };
    const Case cases[] = {
        {"typed keys are entered", {}, {'a', kF9, 'b', kEnter}, {'a', kF9, 'b'}, true},
        {"insert at the cursor", text("ac"), {kRight, 'b', kEnter}, text("abc"), true},
        {"overtype", text("abc"), {kIns, 'x', kRight, 'z', 'q', kEnter}, text("xbzq"), true},
        {"del under the cursor", text("abc"), {kRight, kDel, kEnter}, text("ac"), true},
        {"del after the last key", text("ab"), {kRight, kRight, kDel, kEnter}, text("ab"), false},
        {"bksp before the cursor", text("abc"), {kRight, kRight, kBkSp, kEnter}, text("ac"), true},
        {"bksp at key 1", text("abc"), {kBkSp, kLeft, kEnter}, text("abc"), false},
        {"ctrl-bksp empties", text("abc"), {kCtrlBkSp, kEnter}, {}, true},
        {"esc gives the keys back", text("abc"), {'x', kDel, kEsc}, text("abc"), false},
        {"pseudo keys are not entered",
         text("a"),
         {0xEC00, 0xA600, 0xA500, kEnter},
         {0xA500, 'a'},
         true},
        {"a click accepts", text("a"), {'b', kMouseLeft}, text("ba"), true},
        {"a right click cancels", text("a"), {'b', kMouseRight}, text("a"), false},
    };
    for (const Case& c : cases) {
        for (KeyWord k : c.typed)
            terminal.pushKey(k);
        KeyEditResult r = editMacroKeys(screen, KeyEditorSetup{}, c.start);
        EXPECT_EQ(r.keys, c.result) << c.what;
        EXPECT_EQ(r.changed, c.changed) << c.what;
    }
}

TEST_F(KeyEditorTest, ShowsTheFrameNamesIndicatorsAndHelpLine) {
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        std::string line;
        for (int i = 0; i < 35; ++i)
            line += "═";
        EXPECT_EQ(glyphs(75, 7, 3), "╒═ Macro: <Alt1> " + line + " Command ══  Insert  ═╕");
        EXPECT_EQ(interiorRow(1).substr(0, 18), "a<Enter><Up>b     ");
        EXPECT_EQ(screen.cellAt(8, 5).attr, 0x1E); // <Enter> in the frame attribute
        EXPECT_EQ(screen.cellAt(8, 4).attr, 0x1F);
        EXPECT_EQ(glyphs(75, 21, 3), "╘══════ ←↑↓→ to move, ◄┘ to accept, <Esc> to cancel, "
                                     "<^\\> for literal ════╛");
        EXPECT_EQ(screen.cursorColumn(), 4);
        EXPECT_EQ(screen.cursorRow(), 8);
        terminal.pushKey(kIns);
        terminal.setIdleHandler([&](HeadlessTerminal&) {
            EXPECT_EQ(screen.readRow(10, 7, 66), " Overtype ");
            terminal.pushKey(kEsc);
        });
    });
    edit({'a', kEnter, kUp, 'b'}, {});
    EXPECT_EQ(keyEditorHelpLine(true).size(), 71u);
}

TEST_F(KeyEditorTest, TheSwitchKeyEntersEditingKeysLiterally) {
    KeyEditResult r = edit({}, {kLiteralSwitchKey, kEnter, kEsc, kUp, kDel, kIns, kBkSp,
                                kLiteralSwitchKey, kLeft, kBkSp, kEnter});
    EXPECT_EQ(r.keys, (std::vector<KeyWord>{kEnter, kEsc, kUp, kDel, kBkSp}));
    EXPECT_TRUE(r.changed);
}

TEST_F(KeyEditorTest, ScrollLockSwitchesLiteralWhereTheTerminalReportsIt) {
    terminal.setReportsShiftState(true);
    terminal.push(ShiftEvent{kShiftScrollLock});
    terminal.pushKey(kEnter);
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        EXPECT_EQ(screen.readRow(9, 7, 55), " Literal ");
        EXPECT_NE(screen.readRow(75, 21, 3).find("<ScrollLock> for literal"), std::string::npos);
        terminal.push(ShiftEvent{0});
        terminal.setIdleHandler([&](HeadlessTerminal&) {
            EXPECT_EQ(screen.readRow(9, 7, 55), " Command "); // redrawn while waiting
            terminal.pushKey(kEnter);
        });
    });
    KeyEditResult r = edit({}, {});
    EXPECT_EQ(r.keys, std::vector<KeyWord>{kEnter});
}

TEST_F(KeyEditorTest, AThousandKeysTakeNoMoreButOvertypeReplacesTheLast) {
    std::vector<KeyWord> full(1000, 'a');
    std::vector<KeyWord> typed;
    for (int i = 0; i < 1010; ++i)
        typed.push_back(kRight); // the cursor stops at key 1000
    for (KeyWord k : typed)
        terminal.pushKey(k);
    KeyEditResult r = edit(full, {'b', kIns, 'c', 'd', kEnter});
    ASSERT_EQ(r.keys.size(), 1000u);
    EXPECT_EQ(r.keys[998], 'a');
    EXPECT_EQ(r.keys[999], 'd');
    EXPECT_TRUE(r.changed);
}

// Names are never split; Up and Down follow columns; the rows scroll with the cursor.
TEST_F(KeyEditorTest, RowsWrapAndScrollWithTheCursor) {
    // Ten <Enter> names fill 70 of the 73 columns; the eleventh starts row 2.
    std::vector<KeyWord> keys(11, kEnter);
    keys.push_back('x');
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        std::string ten;
        for (int i = 0; i < 10; ++i)
            ten += "<Enter>";
        EXPECT_EQ(interiorRow(1), ten + "   ");
        EXPECT_EQ(interiorRow(2).substr(0, 9), "<Enter>x ");
        terminal.pushKey(kEsc);
    });
    edit(keys, {});

    // Down from key 3 (column 14) looks for a key of row 2 at or right of column 14 and ends at
    // the place after the last key, the short row holding only two keys.
    terminal.setIdleHandler({});
    KeyEditResult r = edit(keys, {kRight, kRight, kDown, 'y', kUp, 'z', kEnter});
    EXPECT_EQ(r.keys.size(), 14u);
    EXPECT_EQ(r.keys[13], 'y');
    EXPECT_EQ(r.keys[1], 'z'); // Up from column 9 of row 2: the row-1 key at column 7

    // 400 names of six cells make 34 rows; the last rows are shown when the cursor is there.
    std::vector<KeyWord> many(400, kAlt1);
    std::vector<KeyWord> downs(40, kDown);
    for (KeyWord k : downs)
        terminal.pushKey(k);
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        EXPECT_EQ(screen.cursorRow(), 20);
        EXPECT_EQ(interiorRow(13).substr(0, 12), "<Alt1><Alt1>");
        EXPECT_EQ(interiorRow(13).substr(48, 25), std::string(25, ' '));
        terminal.pushKey(kEsc);
    });
    edit(many, {});
}

} // namespace
} // namespace brask
