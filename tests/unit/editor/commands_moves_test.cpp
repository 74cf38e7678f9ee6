// Cursor and page moves, word moves, markers and the last position, the number prompts, and
// mouse clicks on the text and the scroll bar; a visit to a line too long to be split keeps it
// whole.
#include "commands_fixture.h"

namespace brask::test {
namespace {

std::string numbered(int count) {
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += "line " + std::to_string(i) + (i < count ? "\n" : "");
    return s;
}

TEST(CommandsPages, PageDownOnShortText) {
    Session s(numbered(10), 20);
    s.type("<PgDn>");
    EXPECT_EQ(s.ed.topLine, 10);
    EXPECT_EQ(s.cursor().line, 10);
    Session r(numbered(10), 20);
    r.ed.SetOptions(efReadOnly);
    r.type("<PgDn>");
    EXPECT_EQ(r.ed.topLine, 1);
    EXPECT_EQ(r.cursor().line, 1);
}

TEST(CommandsPages, PagesKeepTheCursorRow) {
    Session s(numbered(100), 20);
    s.type("<Down><Down><PgDn>");
    EXPECT_EQ(s.ed.topLine, 20);
    EXPECT_EQ(s.cursor().line, 22);
    s.type("<PgUp>");
    EXPECT_EQ(s.ed.topLine, 1);
    EXPECT_EQ(s.cursor().line, 3);
    s.type("<PgUp>"); // top line 1: to line 1
    EXPECT_EQ(s.cursor().line, 1);
    s.type("<^PgDn>");
    EXPECT_EQ(s.ed.topLine, 81);
    EXPECT_EQ(s.cursor(), (TextPos{100, 9}));
    s.type("<^Home>");
    EXPECT_EQ(s.cursor().line, 81);
    s.type("<^End><^PgUp>");
    EXPECT_EQ(s.cursor(), (TextPos{1, 1}));
}

TEST(CommandsPages, ScrollByLine) {
    Session s(numbered(50), 10);
    s.type("<^Z><^Z>");
    EXPECT_EQ(s.ed.topLine, 3);
    EXPECT_EQ(s.cursor().line, 3); // pushed along by the top line
    s.type("<^W><^W><^W>");
    EXPECT_EQ(s.ed.topLine, 1);
}

TEST(CommandsWords, WordMovesAndLineEnds) {
    Session s("mov ax, [bx+2]\nnext");
    s.type("<^Right>");
    EXPECT_EQ(s.cursor().column, 5);
    s.type("<^Right>");
    EXPECT_EQ(s.cursor().column, 10);
    s.type("<^Left>");
    EXPECT_EQ(s.cursor().column, 5);
    s.type("<End><^Right>");
    EXPECT_EQ(s.cursor(), (TextPos{2, 1}));
    s.type("<^Left>");
    EXPECT_EQ(s.cursor(), (TextPos{1, 15}));
    s.ed.SetOptions(efLeftWraps);
    s.type("<Down><Home><Left>");
    EXPECT_EQ(s.cursor(), (TextPos{1, 15}));
}

TEST(CommandsMarkers, SetJumpClearAndLastPosition) {
    Session s(numbered(30));
    s.type("<Down><Down><End><^K>2");
    EXPECT_TRUE(s.ed.OptionsAreOn(efShowMarkers));
    EXPECT_EQ(s.ed.markers[2], (TextPos{3, 7}));
    s.type("<^Q>c<^Q>2");
    EXPECT_EQ(s.cursor(), (TextPos{3, 7}));
    s.type("<^Q>c<^Q>2<^Q>p"); // back where the cursor was before the jump
    EXPECT_EQ(s.cursor().line, 30);
    s.type("<^Q>2<^K>2"); // at the marker: cleared
    EXPECT_EQ(s.ed.markersSet, 0);
    s.errors.clear();
    s.type("<^Q>1"); // unset: reported, nothing moves
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrNoBlock});
    EXPECT_EQ(s.cursor(), (TextPos{3, 7}));
}

TEST(CommandsPrompts, GotoLine) {
    Session s(numbered(30));
    s.answers = {"99999", "abc", " 12 "};
    s.type("<^J>l");
    EXPECT_EQ(s.cursor().line, 12);
    EXPECT_EQ(s.errors, (std::vector<ErrorCode>{kErrInvalidNumber, kErrInvalidNumber}));
    EXPECT_EQ(s.promptIds, (std::vector<std::uint16_t>{39000, 39000, 39000}));
    s.answers = {"500"};
    s.type("<^J>l");
    EXPECT_EQ(s.cursor().line, 30);
    s.type("<^J>l"); // cancelled
    EXPECT_EQ(s.cursor().line, 30);
}

TEST(CommandsPrompts, Settings) {
    Session s("");
    s.answers = {"255", "60", "0", "4", "3"};
    s.type("<^O>r<^O>t<^O>b");
    EXPECT_EQ(s.ed.rightMargin, 60);
    EXPECT_EQ(s.ed.tabSize, 4);
    EXPECT_EQ(s.ed.indentLevel, 3);
    EXPECT_EQ(s.promptIds, (std::vector<std::uint16_t>{39005, 39005, 39007, 39007, 39006}));
    s.type("<^O>i<^O>w<^O>f");
    EXPECT_TRUE(s.ed.OptionsAreOn(efAutoIndent | efWordWrap | efSmartTabs));
}

TEST(CommandsMouse, ClickInTextAndOnScrollArrows) {
    Session s(numbered(100), 20);
    s.cp.SetCpOptions(cpMouse);
    s.ed.Select();
    ASSERT_TRUE(s.ed.frame().AddScrollBar(posRightSide, 1, 100));
    auto click = [&](int column, int row) {
        s.screen.mouse().pointer().column = column;
        s.screen.mouse().pointer().row = row;
        s.keys.assign({kMouseLeft, kAltX});
        s.ed.Process();
    };
    click(6, 3 + 4); // text row 5, column 5
    EXPECT_EQ(s.cursor(), (TextPos{5, 5}));
    click(80, 22); // the down arrow at the bottom of the right side pages in a new editor
    EXPECT_EQ(s.ed.topLine, 20);
    s.ed.ClearOptions(efMousePages);
    click(80, 22); // and scrolls by a line without efMousePages
    EXPECT_EQ(s.ed.topLine, 21);
    click(40, 1); // outside the window, which gives such clicks up
    EXPECT_EQ(s.ed.lastCommand, CmdMouse);
}

TEST(CommandsLongLines, VisitKeepsTheBlanksInsideALineThatCannotBeSplit) {
    // Blanks in columns 254 and 255 close the line copy, but more text follows them. The buffer
    // has no room for the line break, so the line stays whole.
    std::string line = std::string(253, 'a') + "  " + "tail of it";
    Session s(line + "\nnext", 22, static_cast<std::uint16_t>(line.size() + 9));
    ASSERT_TRUE(s.ed.lineUnsplit);
    s.type("<Down><Up><End>");
    EXPECT_EQ(s.text(), line + "\nnext");
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
    EXPECT_EQ(s.ed.lineText.size(), 255u);
}

} // namespace
} // namespace brask::test
