// Screen windows switching between their two frames (whatever either frame put beside the window
// is given back), and the steps and rectangles of the exploding and imploding animation.
#include "screen/headless_terminal.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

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

// The clock of the animation: at every step's delay it notes where the frame's corners are.
class StepClock : public ManualTime {
public:
    explicit StepClock(const Screen*& screen) : screen_(screen) {}
    void sleep(std::chrono::milliseconds duration) override {
        ManualTime::sleep(duration);
        WindowRect r{0, 0, 0, 0};
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                std::uint8_t ch = screen_->cellAt(row, column).ch;
                if (ch == 0xD5) r.left = column, r.top = row;
                if (ch == 0xBE) r.right = column, r.bottom = row;
            }
        steps.push_back(r);
    }
    std::vector<WindowRect> steps;

private:
    const Screen*& screen_;
};

TEST(AuditAnimation, StepsAndRectangles) {
    struct Case {
        WindowRect interior;
        std::size_t explodeSteps, implodeSteps;
        WindowRect smallest; // the first rectangle drawn and the last one taken away
    };
    const Case cases[] = {
        {{11, 6, 28, 9}, 10, 9, {19, 7, 20, 8}},    // 20 x 6 frame: 10 steps
        {{11, 6, 48, 9}, 11, 10, {29, 7, 30, 8}},   // 40 x 6 frame: 20 steps, every other one shown
        {{31, 3, 48, 20}, 10, 9, {39, 11, 40, 12}}, // 20 x 20: both sides move a cell a step
    };
    for (const Case& c : cases) {
        const Screen* shown = nullptr;
        StepClock clock(shown);
        HeadlessTerminal terminal;
        Screen screen{terminal, clock};
        shown = &screen;
        ColourSet colours = defaultWidgetColours();
        ScreenWindow w(screen, c.interior, colours, kWinFramed | kWinClear);
        w.SetExplode(1);
        w.Draw();
        ASSERT_EQ(clock.steps.size(), c.explodeSteps) << c.interior.right;
        EXPECT_EQ(clock.steps.front(), c.smallest);
        clock.steps.clear();
        w.Erase();
        ASSERT_EQ(clock.steps.size(), c.implodeSteps) << c.interior.right;
        EXPECT_EQ(clock.steps.back(), c.smallest);
    }
}

} // namespace
} // namespace brask
