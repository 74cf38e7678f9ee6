// The probe program on a real pseudo-terminal: keys typed as an xterm sends them arrive as the
// right key words, a click as the left-button pseudo key at its cell, the window is drawn at its
// place in its colours, and Alt-X ends the program with the terminal given back as it was.
#include "probe/probe_screen.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROBE_PATH

// Starts the probe on an 80 by 25 pseudo-terminal and holds the test back until the first picture
// is complete, so that cells can be read at once. Tests then send keys, clicks or a resize and
// compare what the terminal shows with positions taken from probe_screen.h, the same constants the
// probe draws with. Since the probe handles input after it is sent, echoes are awaited with
// waitForRow rather than read directly. A derived fixture can change the environment by calling
// start() from its own SetUp.
class ProbeOnPty : public testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(std::vector<std::pair<std::string, std::optional<std::string>>> env) {
        PtyOptions options;
        options.argv = {BRASK_PROBE_PATH};
        options.workDir = dir_.path();
        options.env = std::move(env);
        ASSERT_TRUE(pty_.start(options));
        // The terminal is painted top to bottom: the last row is the end of the first picture.
        std::string background;
        // Row 25 lies below the window and its shadow, which ends on row 15, so it is background
        // across all 80 columns.
        for (int i = 0; i < 80; ++i)
            background += "░";
        ASSERT_TRUE(pty_.waitUntil([&] { return pty_.rowText(25) == background; },
                                   "the first screen to be painted"));
        ASSERT_TRUE(pty_.contains("Press keys or click")) << pty_.report();
    }
    ScratchDir dir_;
    PtySession pty_;
};

TEST_F(ProbeOnPty, KeysArriveAsTheirKeyWords) {
    struct Row {
        const char* typed;
        const char* shown;
    };
    // The high byte is the key's scan code and the low byte its character: q and Q share 10 and
    // differ in 71 and 51, while F9 has no character and ends in 00.
    const Row rows[] = {
        {"<F9>", "Key   4300 <F9>"},
        {"<^Left>", "Key   7300 <^Left>"},
        {"<Enter>", "Key   1C0D <Enter>"},
        {"q", "Key   1071 q"},
        {"Q", "Key   1051 Q"},
        {"<AltF>", "Key   2100 <AltF>"},
        {"<^K>", "Key   250B <^K>"},
        {"<Esc>", "Key   011B <Esc>"},
        {"<ShF5>", "Key   5800 <ShF5>"},
    };
    int count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(pty_.sendKeys(row.typed));
        EXPECT_TRUE(pty_.waitForRow(kProbeKeyRow, row.shown));
        // The count must rise by exactly one per key, so an escape sequence split into several
        // keys would show. Waiting here also keeps the lone Esc apart from the sequence that
        // follows it.
        EXPECT_TRUE(pty_.waitForRow(kProbeCountRow, "Keys  " + std::to_string(++count)));
    }
}

TEST_F(ProbeOnPty, AClickArrivesAsTheLeftButtonAtItsCell) {
    // click() takes the column first, whereas glyphAt() and attrAt() take the row first.
    pty_.click(20, 8);
    EXPECT_TRUE(pty_.waitForRow(kProbeClickRow, "Click EF00 at column 20, row 8"));
    // Row 24 is outside the window: clicks are reported for the whole screen.
    pty_.click(3, 24, MouseButton::Right);
    EXPECT_TRUE(pty_.waitForRow(kProbeClickRow, "Click EE00 at column 3, row 24"));
}

TEST_F(ProbeOnPty, TheWindowIsDrawnWithItsFrameHeaderAndShadow) {
    const WindowRect& in = kProbeInterior;
    // The interior of 11,6 to 70,13 gives a frame from column 10, row 5 to column 71, row 14.
    int left = in.left - 1, right = in.right + 1, top = in.top - 1, bottom = in.bottom + 1;
    struct Expect {
        int column, row;
        char32_t glyph;
        std::uint8_t attr;
    };
    // The shadow recolours cells and keeps their glyph: columns 72 and 73 from row 6 down, and row
    // 15 from column 12. The last two entries are cells just outside it.
    const Expect cells[] = {
        {left, top, U'╒', 0x0E},
        {right, top, U'╕', 0x0E},
        {left, bottom, U'╘', 0x0E},
        {right, bottom, U'╛', 0x0E},
        {left + 1, top, U'═', 0x0E},
        {left, top + 1, U'│', 0x0E},
        {in.left, in.top, U' ', 0x0E},
        {1, 1, U'░', 0x17},
        {right + 1, top, U'░', 0x17}, // the shadow starts one row down
        {right + 1, top + 1, U'░', 0x08},
        {right + 2, bottom, U'░', 0x08},
        {left + 2, bottom + 1, U'░', 0x08},
        {right + 2, bottom + 1, U'░', 0x08},
        {left + 1, bottom + 1, U'░', 0x17},
        {right + 3, top + 1, U'░', 0x17},
    };
    for (const Expect& cell : cells) {
        SCOPED_TRACE(testing::Message() << "column " << cell.column << ", row " << cell.row);
        EXPECT_EQ(pty_.glyphAt(cell.row, cell.column), cell.glyph);
        EXPECT_EQ(pty_.attrAt(cell.row, cell.column), cell.attr);
    }
    // The header is centred on the top row in its own colour.
    const std::string header = " BRASK probe ";
    int width = right - left + 1;
    // With a width of 62 and a header of 13 characters, (60 - 13) / 2 is 23, so the header starts
    // at column 10 + 23 + 1 = 34.
    int headerColumn = left + ((width - 2) - static_cast<int>(header.size())) / 2 + 1;
    for (std::size_t i = 0; i < header.size(); ++i) {
        int column = headerColumn + static_cast<int>(i);
        EXPECT_EQ(pty_.glyphAt(top, column), static_cast<char32_t>(header[i])) << column;
        EXPECT_EQ(pty_.attrAt(top, column), 0x3F) << column;
    }
    EXPECT_TRUE(pty_.altScreen());
}

class MonochromeProbeOnPty : public ProbeOnPty {
protected:
    // Replaces the base SetUp without calling it, so the probe is started once, with NO_COLOR set.
    void SetUp() override { start({{"NO_COLOR", "1"}}); }
};

TEST_F(MonochromeProbeOnPty, FramesAndHeadersTakeTheirMonochromeAttributes) {
    int top = kProbeInterior.top - 1;
    EXPECT_EQ(pty_.glyphAt(top, kProbeInterior.left - 1), U'╒');
    EXPECT_EQ(pty_.attrAt(top, kProbeInterior.left - 1), 0x07) << pty_.report();
    // This offset counts bytes, and the frame glyphs before the header take several bytes each, so
    // it proves presence but cannot serve as a column.
    auto header = pty_.rowText(top).find("BRASK probe");
    ASSERT_NE(header, std::string::npos);
    int column = kProbeInterior.left + 24; // the 'B' of the centred header
    EXPECT_EQ(pty_.glyphAt(top, column), U'B');
    EXPECT_EQ(pty_.attrAt(top, column), 0x70);
}

TEST_F(ProbeOnPty, AltXEndsTheProgramAndGivesTheTerminalBack) {
    // The plain x is an ordinary key to the probe, which compares the whole key word with 2D00
    // before it leaves.
    ASSERT_TRUE(pty_.sendKeys("x<AltX>"));
    ASSERT_TRUE(pty_.waitForExit());
    EXPECT_EQ(pty_.exitCode(), 0);
    EXPECT_FALSE(pty_.altScreen()) << pty_.report();
    // The probe hides the cursor while it runs, so a visible one shows that it was restored.
    EXPECT_TRUE(pty_.cursorVisible());
    EXPECT_EQ(pty_.mouseMode(), 0);
    EXPECT_FALSE(pty_.contains("BRASK probe")) << pty_.report();
}

TEST_F(ProbeOnPty, AResizedTerminalKeepsTheWindowAndTheKeys) {
    pty_.resize({100, 30});
    // The echo on the same row shows that the key loop outlived the resize.
    ASSERT_TRUE(pty_.sendKeys("<F2>"));
    EXPECT_TRUE(pty_.waitForRow(kProbeKeyRow, "Key   3C00 <F2>"));
    EXPECT_EQ(pty_.glyphAt(kProbeInterior.top - 1, kProbeInterior.left - 1), U'╒');
}

#endif

} // namespace
} // namespace brask
