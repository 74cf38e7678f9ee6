// Drawing the text: control characters as letters in the control colour, the block, marker
// digits and the found string in their order of priority, horizontal scrolling, scrolling by
// moving the screen area, and the scroll indicators.
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace brask {
namespace {

// Each test fills an in-memory editor, has it draw through a Screen on a headless terminal, and
// reads characters and attributes back from the screen's cells. The Editor fixture builds the
// terminal, the clock, the screen and then the editor, and its cell method turns text positions
// into screen positions using the editor's current topLine and leftColumn. Tests usually set
// editor fields directly, so a draw call has to follow before the cells show the change. This
// interior is 78 columns wide (2 to 79) and 22 rows high (3 to 24), and the scrolling numbers
// below follow from that.
constexpr WindowRect kInterior{2, 3, 79, 24};

struct Editor {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    TextEditor ed{screen, kInterior, colours, 0x03A5};
    // The bytes and the closing Ctrl-Z must both fit in the buffer requested here, as nothing
    // checks the length. ResetText comes after the copy because the text has to be in place, with
    // its end mark, by then.
    explicit Editor(std::string_view bytes) {
        EXPECT_EQ(ed.Create(4000), 0);
        std::memcpy(ed.text, bytes.data(), bytes.size());
        ed.text[bytes.size()] = kCtrlZ;
        ed.ResetText();
        ed.Select();
    }
    Cell cell(int line, int column) { // text line and column in the window's first rows
        return screen.cells().at(kInterior.top + line - ed.topLine,
                                 kInterior.left + column - 1 - ed.leftColumn);
    }
    std::string row(int line, int columns = 12) {
        std::string s;
        for (int c = 1; c <= columns; ++c)
            s += static_cast<char>(cell(line, c).ch);
        return s;
    }
    std::uint8_t text() { return screen.pickAttr(ed.textColour); }
};

std::string numbered(int count) {
    std::string s;
    // The last line gets no CR LF, so the text has exactly count lines and no empty one after
    // them.
    for (int i = 1; i <= count; ++i)
        s += "line " + std::to_string(i) + (i < count ? "\r\n" : "");
    return s;
}

TEST(DisplayLine, ControlCharactersShownAsLettersWhenAsked) {
    Editor e("a\tb\rc\x01");
    e.ed.ClearOptions(efShowControls); // on in a new editor
    e.ed.DrawLine(e.ed.lineText, 1);
    EXPECT_EQ(e.cell(1, 2).ch, '\t'); // shown as it is without efShowControls
    e.ed.SetOptions(efShowControls);
    e.ed.DrawLine(e.ed.lineText, 1);
    // The letter is the code plus 64: tab 9 gives I, CR 13 gives M and 1 gives A. Column 7 lies
    // past the text and is blank in the text colour.
    EXPECT_EQ(e.row(1, 7), "aIbMcA ");
    std::uint8_t control = e.screen.pickAttr(e.ed.controlColor, e.ed.controlMono);
    ASSERT_NE(control, e.text());
    EXPECT_EQ(e.cell(1, 1).attr, e.text());
    EXPECT_EQ(e.cell(1, 2).attr, control);
    EXPECT_EQ(e.cell(1, 4).attr, control);
    EXPECT_EQ(e.cell(1, 7).attr, e.text());
}

TEST(DisplayLine, BlockColumnsOnBeginMiddleAndEndLines) {
    Editor e("0123456789\r\n0123456789\r\n0123456789\r\n0123456789");
    std::uint8_t block = e.screen.pickAttr(e.ed.blockColor, e.ed.blockMono);
    e.ed.options |= efBlockShown;
    e.ed.blockBegin = {1, 5};
    // The end column is exclusive: 5 to 9 colours columns 5 to 8.
    e.ed.blockEnd = {1, 9};
    e.ed.RedrawAll();
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(e.cell(1, c).attr, c >= 5 && c <= 8 ? block : e.text()) << c;
    e.ed.blockEnd = {3, 3};
    e.ed.RedrawAll();
    EXPECT_EQ(e.cell(1, 4).attr, e.text());
    EXPECT_EQ(e.cell(1, 78).attr, block); // to the window's edge on the begin line
    EXPECT_EQ(e.cell(2, 1).attr, block);
    EXPECT_EQ(e.cell(3, 2).attr, block);
    EXPECT_EQ(e.cell(3, 3).attr, e.text());
    EXPECT_EQ(e.cell(4, 1).attr, e.text());
    // The block's positions stay set, so clearing the flag alone must remove its colour.
    e.ed.options &= ~efBlockShown;
    e.ed.RedrawAll();
    EXPECT_EQ(e.cell(2, 1).attr, e.text());
}

TEST(DisplayLine, FoundOverMarkersOverBlockOverControls) {
    // The literal is split because b to f are hex digits and would otherwise be read as part of
    // the \x escape.
    Editor e("\x01"
             "bcdefgh");
    e.ed.SetOptions(efShowControls);
    e.ed.options |= efBlockShown | efShowMarkers | efHighlightFound;
    e.ed.blockBegin = {1, 1};
    e.ed.blockEnd = {1, 6};
    e.ed.markers[2] = {1, 1};
    e.ed.markers[7] = {1, 4};
    // Bit n stands for marker n, so bits 2 and 7 go with the two positions above.
    e.ed.markersSet = 1u << 2 | 1u << 7;
    // The line holds \x01bc, not abc: the highlight comes from the cursor and the length of this
    // string, here columns 1 to 3.
    e.ed.searchText = "abc";
    e.ed.column = 3; // a forward find ends at the cursor
    e.ed.RedrawCurrentLine();
    std::uint8_t found = e.screen.pickAttr(e.ed.foundColor, e.ed.foundMono);
    std::uint8_t marker = e.screen.pickAttr(e.ed.markerColor, e.ed.markerMono);
    std::uint8_t block = e.screen.pickAttr(e.ed.blockColor, e.ed.blockMono);
    // Marker digits replace the characters beneath them. Column 1 is control character, block,
    // marker and found text at once, and found gives the colour.
    EXPECT_EQ(e.row(1, 8), "2bc7efgh");
    EXPECT_EQ(e.cell(1, 1).attr, found);
    EXPECT_EQ(e.cell(1, 3).attr, found);
    EXPECT_EQ(e.cell(1, 4).attr, marker);
    EXPECT_EQ(e.cell(1, 5).attr, block);
    EXPECT_EQ(e.cell(1, 6).attr, e.text());
    // A backward find begins at the cursor.
    e.ed.options |= efFoundBackward;
    // Three characters from column 5 cover columns 5 to 7, which leaves the marker in column 4 its
    // own colour.
    e.ed.column = 5;
    e.ed.RedrawCurrentLine();
    EXPECT_EQ(e.cell(1, 4).attr, marker);
    EXPECT_EQ(e.cell(1, 5).attr, found);
    EXPECT_EQ(e.cell(1, 7).attr, found);
    EXPECT_EQ(e.cell(1, 8).attr, e.text());
}

TEST(DisplayWindow, RedrawShowsLineCopyAndEmptyRowsBeyondTheText) {
    Editor e("first\r\nsecond");
    e.ed.lineText = "typed";
    e.ed.RedrawAll();
    EXPECT_EQ(e.row(1, 6), "typed ");
    EXPECT_EQ(e.row(2, 6), "second");
    EXPECT_EQ(e.row(3, 6), "      ");
    EXPECT_FALSE(e.ed.redrawAll);
}

TEST(DisplayWindow, HorizontalViewFollowsTheCursor) {
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += "abcdefghij";
    Editor e(line.substr(0, 200));
    e.ed.column = 100;
    e.ed.KeepCursorInView();
    // Column 100 becomes the last of 78 visible columns: 100 - 78 = 22 columns are hidden on the
    // left.
    EXPECT_EQ(e.ed.leftColumn, 22);
    EXPECT_TRUE(e.ed.redrawAll);
    e.ed.RedrawAll();
    EXPECT_EQ(e.screen.cells().at(3, 2).ch, line[22]); // column 23 is the first one shown
    e.ed.column = 0;                                   // a wrap-around from 255
    e.ed.KeepCursorInView();
    EXPECT_EQ(e.ed.column, 255);
}

TEST(DisplayScroll, SmallScrollsMoveTheAreaLargeOnesRedraw) {
    Editor e(numbered(60));
    // A small scroll reuses rows already on the screen, so the window has to be drawn once first.
    e.ed.RedrawAll();
    e.ed.GotoLine(5, true);
    e.ed.ScrollBy(1);
    EXPECT_EQ(e.ed.topLine, 2);
    EXPECT_EQ(e.row(2, 7), "line 2 ");
    EXPECT_EQ(e.row(23, 7), "line 23"); // the new bottom line was drawn
    e.ed.ScrollBy(-1);
    EXPECT_EQ(e.row(1, 7), "line 1 ");
    EXPECT_EQ(e.row(22, 7), "line 22");
    e.ed.ScrollBy(30); // more than a window height
    EXPECT_EQ(e.ed.topLine, 31);
    for (int n = 31; n <= 52; ++n)
        EXPECT_EQ(e.row(n, 8).substr(0, 7), "line " + std::to_string(n)) << n;
    e.ed.ScrollBy(100); // bounded by the line count
    EXPECT_EQ(e.ed.topLine, 60);
}

TEST(DisplayScroll, IndicatorsFollowLinesAndCursor) {
    Editor e(numbered(40));
    // The range given here is only a placeholder; UpdateIndicators must replace it with 1 to the
    // line count.
    ASSERT_TRUE(e.ed.frame().AddScrollBar(posRightSide, 0, 2147483647));
    e.ed.GotoLine(17, true);
    e.ed.column = 4;
    e.ed.UpdateIndicators();
    const ScrollBar* bar = e.ed.frame().scrollBar(posRightSide);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum, 1);
    EXPECT_EQ(bar->maximum, 40);
    EXPECT_EQ(bar->value, 17);
    EXPECT_EQ(e.ed.shownLine, 17);
    EXPECT_EQ(e.ed.shownColumn, 4);
    EXPECT_EQ(e.ed.shownLineCount, 40);
}

} // namespace
} // namespace brask
