// Frames on a headless screen: frame characters, header placement and cutting, span headers,
// the standard shadow at the screen edges, scroll bars and their arithmetic, position classes.
#include "screen/headless_terminal.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// Screen is built from the terminal and the clock, so both must stay declared before it. Tests
// compare cell attributes with entries of the same colour set that the frames are given.
struct FrameFixture : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();

    // Takes row, column, count, while readRow wants the count first; the calls below rely on this
    // order.
    std::string row(int r, int column, int count) { return screen.readRow(count, r, column); }
    // The rectangle is left, top, right, bottom, counted from 1 with both ends included: {10, 5,
    // 14, 8} is five columns by four rows.
    WindowFrame frameAt(WindowRect rect, const FrameChars& chars = kFrameCharsDefault) {
        return WindowFrame(screen, colours, rect, chars);
    }
};

using FrameTest = FrameFixture;

TEST_F(FrameTest, DrawsSidesAndCornersInTheFrameColour) {
    WindowFrame frame = frameAt({10, 5, 14, 8});
    frame.Draw();
    EXPECT_EQ(row(5, 10, 5), "\xD5\xCD\xCD\xCD\xB8");
    EXPECT_EQ(row(6, 10, 5), "\xB3   \xB3");
    EXPECT_EQ(row(8, 10, 5), "\xD4\xCD\xCD\xCD\xBE");
    EXPECT_EQ(screen.cellAt(5, 10).attr, colours[kPairFrame].colour);
    // A border takes one cell on each side, so columns 10 to 14 leave 11 to 13 and rows 5 to 8
    // leave 6 and 7.
    EXPECT_EQ(frame.interior(), (WindowRect{11, 6, 13, 7}));
}

// The dots make untouched cells visible. Without a border a left header starts at offset 0 instead
// of 1, since there is no corner to keep free.
TEST_F(FrameTest, AllPartsOffDrawsNothingAndHeadersStartAtZero) {
    screen.fillRect(1, 1, 80, 25, '.', 0x07);
    WindowFrame frame = frameAt({10, 5, 19, 8}, kFrameCharsNone);
    EXPECT_FALSE(frame.bordered());
    EXPECT_EQ(frame.interior(), (WindowRect{10, 5, 19, 8}));
    int left = frame.AddHeader("ab", headerTopLeft);
    int centre = frame.AddHeader("cd", headerBottomCentre);
    frame.Draw();
    EXPECT_EQ(frame.header(left)->columnOffset, 0);
    // The frame is 10 columns wide and the text 2, so the offset is 8 / 2 + 1 = 5, which is column
    // 15. The row read below starts at 14 to catch a stray cell on either side.
    EXPECT_EQ(frame.header(centre)->columnOffset, (10 - 2) / 2 + 1);
    EXPECT_EQ(row(5, 9, 4), ".ab.");
    EXPECT_EQ(row(8, 14, 4), ".cd.");
    EXPECT_EQ(row(6, 10, 10), ".........."); // no border drawn
}

TEST_F(FrameTest, HeaderPlacementAndCutting) {
    // A bordered frame of width 12 (columns 11 to 22, rows 5 to 9).
    struct Case {
        std::uint8_t placement;
        const char* text;
        int offset;
        int row;
        const char* shown; // the frame row from column 11 to 22
    };
    // Ten columns lie between the corners. Centred "abcd" gets (10 - 4) / 2 + 1 = 4, right-aligned
    // "abc" gets 12 - 1 - 3 = 8, and longer texts are cut to ten characters from offset 1. An
    // empty text still gets an offset, 6, but leaves the border whole. The literals are split
    // after a hex escape because a following "a" or "b" would be read as another hex digit.
    const Case cases[] = {
        {headerTopLeft, "ab", 1, 5,
         "\xD5"
         "ab\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8"},
        {headerTopCentre, "abcd", 4, 5,
         "\xD5\xCD\xCD\xCD"
         "abcd\xCD\xCD\xCD\xB8"},
        {headerTopRight, "abc", 8, 5,
         "\xD5\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
         "abc\xB8"},
        {headerBottomRight, "abcdefghijklmn", 1, 9,
         "\xD4"
         "abcdefghij\xBE"},
        {headerTopCentre, "abcdefghijklmnop", 1, 5,
         "\xD5"
         "abcdefghij\xB8"},
        {headerBottomCentre, "", 6, 9, "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE"},
    };
    for (const Case& c : cases) {
        WindowFrame frame = frameAt({11, 5, 22, 9});
        int number = frame.AddHeader(c.text, c.placement);
        // Numbers start at 1, and the frame is new in each pass, so its first header has number 1.
        ASSERT_EQ(number, 1);
        EXPECT_EQ(frame.header(number)->columnOffset, c.offset) << c.text;
        frame.Draw();
        EXPECT_EQ(row(c.row, 11, 12), c.shown) << c.text;
        EXPECT_EQ(row(c.row, 23, 1), " ") << "nothing beyond the frame: " << c.text;
    }
    WindowFrame frame = frameAt({11, 5, 22, 9});
    // These placement values are refused. The result 0 can't be mistaken for a header, as header
    // numbers start at 1.
    EXPECT_EQ(frame.AddHeader("x", 1), 0);
    EXPECT_EQ(frame.AddHeader("x", 8), 0);
}

TEST_F(FrameTest, HeaderOutsideTheFrameRunsToTheRowEnd) {
    WindowFrame frame = frameAt({11, 5, 22, 9});
    // Offsets 0 and -1 put the text at the frame's left column, one row above its top, where the
    // frame's width no longer cuts it. From column 11 to 80 there is room for 70 of the 80
    // characters.
    frame.AddCustomHeader(std::string(80, 'h'), 0, -1);
    frame.Draw();
    EXPECT_EQ(row(4, 11, 70), std::string(70, 'h'));
}

TEST_F(FrameTest, HeaderNumbersOutOfRangeSetTheStatus) {
    WindowFrame frame = frameAt({11, 5, 22, 9});
    frame.AddHeader("a", headerTopLeft);
    EXPECT_FALSE(frame.DrawHeader(2));
    EXPECT_EQ(frame.GetStatus(), kWinErrNoSuchHeader);
    EXPECT_EQ(frame.GetStatus(), 0); // reading cleared it
    // Both ends of the range are tried: 0 lies below the first number and 5 above the last. The
    // status is read once after the two failures.
    EXPECT_FALSE(frame.DisableHeader(0, true));
    EXPECT_FALSE(frame.ChangeHeaderText(5, "x"));
    EXPECT_EQ(frame.GetStatus(), kWinErrNoSuchHeader);
}

TEST_F(FrameTest, ChangeHeaderTextReportsUncoveredCells) {
    WindowFrame frame = frameAt({11, 5, 30, 9});
    // The result tells whether the new text leaves old cells uncovered. With 18 columns inside,
    // "abcdef" starts at offset 7 and covers columns 18 to 23; "ab" moves to offset 9, columns 20
    // and 21, and leaves four old cells. "abcdefgh" then spans 17 to 24 and covers both.
    int centre = frame.AddHeader("abcdef", headerTopCentre);
    EXPECT_TRUE(frame.ChangeHeaderText(centre, "ab"));        // shorter: old cells left over
    EXPECT_FALSE(frame.ChangeHeaderText(centre, "abcdefgh")); // longer covers all the old
    int left = frame.AddHeader("abc", headerTopLeft);
    EXPECT_FALSE(frame.ChangeHeaderText(left, "abcd"));
    // An empty text covers nothing, so the old cells are reported as left over.
    EXPECT_TRUE(frame.ChangeHeaderText(left, ""));
    EXPECT_EQ(frame.header(centre)->columnOffset, (18 - 8) / 2 + 1);
}

TEST_F(FrameTest, DisabledHeadersAreNotDrawn) {
    WindowFrame frame = frameAt({11, 5, 22, 9});
    int number = frame.AddHeader("ab", headerTopLeft);
    frame.DisableHeader(number, true);
    frame.Draw();
    // The border shows where the header would have stood, at offset 1 from column 11.
    EXPECT_EQ(row(5, 12, 2), "\xCD\xCD");
}

TEST_F(FrameTest, SpanHeaders) {
    WindowFrame frame = frameAt({11, 5, 16, 10});
    // The offset counts inward from the named side: 2 from the top is row 7, running across, and 3
    // from the left is column 14, running down. The end characters replace the border cells they
    // land on.
    frame.AddSpanHeader(posTopSide, 2, 0xC3, 0xC4, 0xB4, AttrPair{0x71, 0x70});
    frame.AddSpanHeader(posLeftSide, 3, 'a', 'b', 'c', AttrPair{0x71, 0x70});
    frame.Draw();
    // Both spans cross at column 14 of row 7. The span added later wins there, hence the "b".
    EXPECT_EQ(row(7, 11, 6), "\xC3\xC4\xC4"
                             "b\xC4\xB4");
    EXPECT_EQ(screen.cellAt(7, 11).attr, 0x71);
    std::string column;
    for (int r = 5; r <= 10; ++r)
        column += static_cast<char>(screen.cellAt(r, 14).ch);
    EXPECT_EQ(column, "abbbbc");
}

TEST_F(FrameTest, StandardShadowIsCutAtTheScreenEdges) {
    struct Case {
        WindowRect rect;
        WindowRect right; // expected right strip (empty when left > right)
        WindowRect below;
    };
    // The right strip is two columns wide and starts one row below the frame's top; the bottom
    // strip is one row high, starts two columns in and reaches two columns past the right edge.
    // For {10, 5, 20, 9} that gives columns 21 to 22 and 12 to 22. A frame ending at column 79 has
    // room for one shadow column.
    const Case cases[] = {
        {{10, 5, 20, 9}, {21, 6, 22, 9}, {12, 10, 22, 10}},
        {{70, 5, 80, 9}, {81, 6, 80, 9}, {72, 10, 80, 10}}, // at column 80: only the bottom strip
        {{70, 5, 79, 9}, {80, 6, 80, 9}, {72, 10, 80, 10}},
        {{10, 20, 20, 25}, {21, 21, 22, 25}, {12, 26, 22, 25}}, // at row 25: only the right strip
    };
    const std::uint8_t shade = colours[kPairShadow].colour;
    for (const Case& c : cases) {
        screen.fillRect(1, 1, 80, 25, '.', 0x07);
        WindowFrame frame = frameAt(c.rect);
        frame.AddShadow();
        frame.Draw();
        // The whole screen is checked, not just the strips, so shading that spills outside them
        // fails too. The frame's own cells are skipped.
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                if (c.rect.contains(col, r)) continue;
                bool shaded = c.right.contains(col, r) || c.below.contains(col, r);
                Cell cell = screen.cellAt(r, col);
                ASSERT_EQ(cell.attr, shaded ? shade : 0x07) << col << "," << r;
                ASSERT_EQ(cell.ch, '.') << "shadows keep the characters";
            }
        frame.EraseShadows();
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                if (c.rect.contains(col, r)) continue;
                ASSERT_EQ(screen.cellAt(r, col).attr, 0x07);
            }
    }
}

TEST_F(FrameTest, ShadowDrawnTwiceStillErasesToTheOriginal) {
    screen.fillRect(1, 1, 80, 25, '.', 0x1E);
    WindowFrame frame = frameAt({10, 5, 20, 9});
    frame.AddShadow();
    frame.Draw();
    // The second drawing meets cells that are already shaded. If it saved those as the original,
    // erasing would bring back the shade instead of 0x1E. One cell of each strip is checked.
    frame.Draw();
    frame.EraseShadows();
    EXPECT_EQ(screen.cellAt(6, 21).attr, 0x1E);
    EXPECT_EQ(screen.cellAt(10, 15).attr, 0x1E);
}

TEST(ScrollBarArithmetic, SliderPositionsAndTrackValues) {
    // A bar from position 5 (first arrow) to 15 (last arrow): the track is 6 to 14.
    struct Case {
        std::int32_t minimum, maximum, value;
        int slider;
    };
    // Nine track cells make eight steps: value 50 of 0 to 100 is 50 * 8 / 100 = 4 steps, position
    // 10. Values outside the range stop at the track ends, and an empty or reversed range gives
    // the first cell. The last two rows need arithmetic wider than 32 bits: the full range spans
    // 4294967295.
    const Case sliders[] = {
        {0, 100, 0, 6},
        {0, 100, 100, 14},
        {0, 100, 50, 10},
        {0, 100, -5, 6},
        {0, 100, 500, 14},
        {7, 7, 7, 6},
        {9, 3, 5, 6},
        {1, 2147483647, 2147483647, 14},
        {-2147483647 - 1, 2147483647, 0, 10},
    };
    for (const Case& c : sliders) {
        ScrollBar bar;
        bar.first = 5;
        bar.last = 15;
        bar.minimum = c.minimum;
        bar.maximum = c.maximum;
        EXPECT_EQ(sliderPosition(bar, c.value), c.slider) << c.minimum << ".." << c.maximum;
    }
    struct Track {
        std::int32_t minimum, maximum;
        int position;
        std::int32_t value;
    };
    // The reverse way: position 10 is four of eight steps, so 0 to 80 gives 40. Positions off the
    // track count as its nearest end, and the last cell must give exactly the maximum, even for
    // the largest range.
    const Track tracks[] = {
        {0, 80, 6, 0},
        {0, 80, 14, 80},
        {0, 80, 10, 40},
        {0, 80, 3, 0},
        {0, 80, 20, 80},
        {5, 5, 10, 5},
        {1, 2147483647, 14, 2147483647},
    };
    for (const Track& t : tracks) {
        ScrollBar bar;
        bar.first = 5;
        bar.last = 15;
        bar.minimum = t.minimum;
        bar.maximum = t.maximum;
        EXPECT_EQ(trackValue(bar, t.position), t.value) << t.position;
    }
    // First 5 and last 7 leave position 6 alone, so there are zero steps to divide the range by.
    ScrollBar one; // a track of one cell gives the minimum
    one.first = 5;
    one.last = 7;
    one.minimum = 3;
    one.maximum = 9;
    EXPECT_EQ(trackValue(one, 6), 3);
}

TEST_F(FrameTest, ScrollBarDrawsArrowsTrackAndSlider) {
    WindowFrame frame = frameAt({10, 5, 30, 15});
    // The arrows take rows 6 and 14, which leaves rows 7 to 13 as the track: value 0 belongs at
    // row 7 and value 8 at row 13.
    ASSERT_TRUE(frame.AddScrollBar(posRightSide, 0, 8));
    ASSERT_TRUE(frame.AddScrollBar(posBottomSide, 1, 1)); // minimum = maximum
    frame.SetScrollValue(posBottomSide, 1);
    frame.Draw();
    // Set after Draw, so that the calls further down change the screen without another Draw.
    frame.setShown(true);
    std::string bar;
    for (int r = 5; r <= 15; ++r)
        bar += static_cast<char>(screen.cellAt(r, 30).ch);
    EXPECT_EQ(bar, "\xB8\x18\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x19\xBE"); // no value yet: no slider
    EXPECT_EQ(screen.cellAt(6, 30).attr, colours[kPairScrollArrow].colour);
    EXPECT_EQ(screen.cellAt(7, 30).attr, colours[kPairScrollTrack].colour);
    EXPECT_EQ(row(15, 10, 4), "\xD4\x1B\xB2\xB0"); // slider next to the first arrow
    EXPECT_EQ(screen.cellAt(15, 12).attr, colours[kPairScrollSlider].colour);

    frame.SetScrollValue(posRightSide, 8); // shown frame: drawn at once
    EXPECT_EQ(screen.cellAt(13, 30).ch, 0xB2);
    frame.DrawScrollSlider(posRightSide, 0);
    EXPECT_EQ(screen.cellAt(13, 30).ch, 0xB0); // the track came back at the old place
    EXPECT_EQ(screen.cellAt(7, 30).ch, 0xB2);
    // Value 0 was the minimum and is the maximum of the new range -8 to 0, so the slider goes from
    // row 7 to row 13.
    frame.ChangeScrollRange(posRightSide, -8, 0, true);
    EXPECT_EQ(screen.cellAt(13, 30).ch, 0xB2);
    EXPECT_EQ(screen.cellAt(7, 30).ch, 0xB0);
    frame.ClearScrollSliders();
    EXPECT_EQ(screen.cellAt(13, 30).ch, 0xB0);
}

TEST_F(FrameTest, ShortSideRefusesAScrollBar) {
    WindowFrame frame = frameAt({10, 5, 30, 8}); // rows 6 and 7 only: no track
    // A refused bar must leave nothing behind: no bar on that side and no hot spots.
    EXPECT_FALSE(frame.AddScrollBar(posLeftSide, 0, 10));
    EXPECT_EQ(frame.GetStatus(), kWinErrBarTooShort);
    EXPECT_FALSE(frame.hasScrollBar(posLeftSide));
    EXPECT_TRUE(frame.hotSpots().empty());
    EXPECT_TRUE(frame.AddScrollBar(posTopSide, 0, 10));
    // One bar brings three spots, matching the two arrows and the track that Classify tells apart.
    EXPECT_EQ(frame.hotSpots().size(), 3u);
    EXPECT_TRUE(frame.AddScrollBar(posTopSide, 0, 20)); // replaced, not added twice
    EXPECT_EQ(frame.hotSpots().size(), 3u);
}

TEST_F(FrameTest, ClassifyClassesRegionsAndValues) {
    WindowFrame frame = frameAt({10, 5, 30, 15});
    frame.AddScrollBar(posRightSide, 0, 80);
    frame.AddScrollBar(posBottomSide, 0, 160);
    // The spot is placed from the corner: two columns right of column 10 is column 12, which
    // reports region 9 while its class stays the top side. Column 20 is beyond it and reports
    // region 0.
    frame.AddHotSpot(posTopLeft, 2, 0, 3, 1, 9); // a caller's own spot on the top side
    const WindowRect interior{11, 7, 29, 14};    // the window's interior, one row below the top
    struct Case {
        int column, row;
        std::uint8_t posClass, region;
        std::int32_t value;
    };
    // Track values follow the bar arithmetic. The bottom track is columns 12 to 28, so column 20
    // is 8 of 16 steps and gives 80 of 160; the right track is rows 7 to 13, so row 10 is 3 of 6
    // steps and gives 40 of 80. Arrows report value 0. Row 6 is inside the border but above the
    // interior passed in, so it is classed as in the frame.
    const Case cases[] = {
        {10, 5, posTopLeft, 0, 0},
        {10, 15, posBottomLeft, 0, 0},
        {30, 5, posTopRight, 0, 0},
        {30, 15, posBottomRight, 0, 0},
        {20, 5, posTopSide, 0, 0},
        {12, 5, posTopSide, 9, 0},
        {20, 15, posBottomSide, regionTrack, 80},
        {11, 15, posBottomSide, regionLeftArrow, 0},
        {29, 15, posBottomSide, regionRightArrow, 0},
        {10, 9, posLeftSide, 0, 0},
        {30, 6, posRightSide, regionUpArrow, 0},
        {30, 14, posRightSide, regionDownArrow, 0},
        {30, 7, posRightSide, regionTrack, 0},
        {30, 13, posRightSide, regionTrack, 80},
        {30, 10, posRightSide, regionTrack, 40},
        {15, 10, posInterior, 0, 0},
        {15, 6, posInFrame, 0, 0},
        {31, 10, posOutside, 0, 0},
        {9, 5, posOutside, 0, 0},
    };
    for (const Case& c : cases) {
        MouseClass result = frame.Classify(c.column, c.row, interior);
        EXPECT_EQ(result.posClass, c.posClass) << c.column << "," << c.row;
        EXPECT_EQ(result.region, c.region) << c.column << "," << c.row;
        EXPECT_EQ(result.value, c.value) << c.column << "," << c.row;
    }
}

} // namespace
} // namespace brask
