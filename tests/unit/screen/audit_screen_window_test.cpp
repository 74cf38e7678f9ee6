// Screen windows switching between their two frames: whatever either frame put beside the window
// (its shadows) is given back when the window changes frames and when it is erased.
#include "screen/headless_terminal.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace brask {
namespace {

struct AuditWindowTest : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();

    AuditWindowTest() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                screen.writeCell(r, c,
                                 Cell{static_cast<std::uint8_t>('a' + (r * 7 + c) % 26), 0x07});
    }
};

TEST_F(AuditWindowTest, ShadowsOfBothFramesAreGivenBack) {
    const CellBuffer before = screen.cells();
    ScreenWindow a(screen, {5, 3, 40, 10}, colours, kWinFramed | kWinAltFrame);
    a.frame().AddShadow();
    a.alternateFrame().SetFrameChars(kFrameCharsDouble);
    a.alternateFrame().AddShadow();
    a.Draw();
    {
        ScreenWindow b(screen, {50, 15, 70, 20}, colours, kWinFramed);
        b.Draw();
        EXPECT_EQ(screen.cellAt(5, 42).attr, colours[kPairShadow].colour); // the alternate's shadow
        a.Select();
        EXPECT_EQ(screen.cellAt(2, 4).ch, 0xD5);
        b.Select(); // a shows its alternate frame again
        a.Select();
        a.Erase();
        EXPECT_TRUE(b.isCurrent());
        b.Erase();
    }
    int changed = 0;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!(screen.cellAt(r, c) == before.at(r, c))) ++changed;
    EXPECT_EQ(changed, 0);
}

// A window keeps its scroll bars up to date on both frames; the frame not on screen must not
// write into the bar of the one that is.
TEST_F(AuditWindowTest, TheHiddenFrameLeavesTheShownScrollBarAlone) {
    ScreenWindow a(screen, {5, 3, 40, 12}, colours, kWinFramed | kWinAltFrame);
    for (WindowFrame* f : {&a.frame(), &a.alternateFrame()})
        f->AddScrollBar(posRightSide, 1, 100);
    a.Draw();
    a.frame().SetScrollValue(posRightSide, 1);
    ScreenWindow b(screen, {50, 15, 70, 20}, colours, kWinFramed);
    b.Draw();
    a.alternateFrame().SetScrollValue(posRightSide, 1); // drawn: the alternate frame is shown
    a.Select();
    EXPECT_EQ(screen.cellAt(4, 41).ch, 0xB2); // the slider next to the up arrow
    for (WindowFrame* f : {&a.frame(), &a.alternateFrame()}) {
        f->ChangeScrollRange(posRightSide, 1, 200, true);
        f->SetScrollValue(posRightSide, 1);
    }
    EXPECT_EQ(screen.cellAt(4, 41).ch, 0xB2);
}

} // namespace
} // namespace brask
