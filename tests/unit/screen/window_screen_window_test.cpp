// Screen windows on a headless screen: creation errors, drawing and erasing with the screen given
// back, the chain of current windows with their cursors, alternate frames, the contents image,
// moving and zooming, the animation on the injected clock (its steps and rectangles), mouse
// classification, and switching between the two frames with whatever either frame put beside the
// window given back.
#include "screen/headless_terminal.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brask {
namespace {

// Drives ScreenWindow objects through drawing, selecting, moving and erasing on one shared Screen,
// then compares cells, cursor and text attribute with what was there before. The Screen tracks the
// current window and each window remembers the one before it, so the order of Draw, Select and
// Erase decides what comes back. Two fixtures fill the 80 by 25 cells with letters first, because
// a blank screen would hide cells that were left behind. The animation test uses a plain screen
// and a clock whose sleep call samples the frame's corners at each delay.
struct WindowFixture : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
    // Built from the terminal and the clock, so it must stay declared after them: members are
    // constructed in order and destroyed in reverse.
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();

    WindowFixture() {
        // A patterned screen, so that any cell not given back shows.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                screen.writeCell(r, c, Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), 0x07});
    }
    std::unique_ptr<ScreenWindow> make(WindowRect interior, std::uint32_t options) {
        return std::make_unique<ScreenWindow>(screen, interior, colours, options);
    }
};

using WindowTest = WindowFixture;

TEST_F(WindowTest, CreateRefusesBadCoordinates) {
    struct Case {
        WindowRect interior;
        std::uint32_t options;
        ErrorCode error;
    };
    // A frame needs one free cell on each side of the interior. Interior {2, 2, 79, 24} puts it
    // exactly on columns 1 to 80 and rows 1 to 25, while bottom 25 would need row 26 and left 1
    // would need column 0. Without a frame the interior may fill the whole screen.
    const Case cases[] = {
        {{0, 5, 10, 8}, 0, kWinErrBadCoords},
        {{1, 5, 10, 8}, kWinFramed, kWinErrBadCoords},
        {{2, 2, 79, 24}, kWinFramed, 0},
        {{2, 2, 79, 25}, kWinFramed, kWinErrBadCoords},
        {{1, 1, 80, 25}, 0, 0},
        {{1, 1, 81, 25}, 0, kWinErrBadCoords},
        {{10, 5, 9, 8}, 0, kWinErrBadCoords},
    };
    for (const Case& c : cases) {
        auto window = make(c.interior, c.options);
        EXPECT_EQ(window->createError(), c.error) << c.interior.left << "," << c.interior.bottom;
        // A bad rectangle does not stop construction: the window keeps the error, and Draw refuses
        // by returning false.
        EXPECT_EQ(window->Draw(), c.error == 0);
        if (c.error) {
            EXPECT_EQ(window->GetStatus(), c.error);
            EXPECT_FALSE(window->onScreen());
        }
    }
}

TEST_F(WindowTest, DrawAndEraseGiveTheScreenBack) {
    // A copy of the whole screen, so the comparison after Erase also covers the shadow and frame
    // cells outside the interior.
    CellBuffer before = screen.cells();
    auto window = make({10, 5, 30, 12}, kWinFramed | kWinClear);
    window->frame().AddHeader(" Title ", headerTopCentre);
    window->frame().AddShadow();
    window->frame().AddScrollBar(posRightSide, 0, 100);
    window->frame().SetScrollValue(posRightSide, 50);
    ASSERT_TRUE(window->Draw());
    EXPECT_TRUE(window->onScreen());
    EXPECT_TRUE(window->isCurrent());
    // Reads three cells from row 4, column 9: the frame's top left corner lies one cell up and
    // left of interior (10, 5).
    EXPECT_EQ(screen.readRow(3, 4, 9), "\xD5\xCD\xCD");
    EXPECT_EQ(screen.readRow(21, 5, 10), std::string(21, ' '));
    EXPECT_EQ(screen.cellAt(5, 10).attr, colours[kPairText].colour);
    // Drawing also narrows the screen's text window to the interior and switches the text
    // attribute, so later output lands inside the window.
    EXPECT_EQ(screen.textWindow(), (WindowRect{10, 5, 30, 12}));
    EXPECT_EQ(screen.textAttr(), colours[kPairText].colour);
    window->Erase();
    EXPECT_EQ(screen.cells(), before);
    EXPECT_FALSE(window->onScreen());
    EXPECT_EQ(screen.currentWindow(), nullptr);
}

TEST_F(WindowTest, EraseMakesThePreviousWindowCurrentWithItsCursor) {
    auto first = make({5, 3, 40, 10}, kWinFramed | kWinClear);
    auto second = make({20, 8, 60, 20}, kWinFramed | kWinClear);
    // The state that was there before any window; erasing the first window at the end must bring
    // back exactly this position, shape and attribute.
    screen.moveCursor(1, 1);
    screen.setTextAttr(0x07);
    first->Draw();
    // moveCursor takes column then row, whereas CursorState lists row first, so this position is
    // expected below as {4, 7}.
    screen.moveCursor(7, 4);
    screen.setCursorShape(CursorKind::Insert);
    second->Draw();
    EXPECT_EQ(second->previousWindow(), first.get());
    // Cursor and attribute changes made while the second window is current belong to it and must
    // not leak into the first one when it returns.
    screen.moveCursor(30, 12);
    screen.setCursorShape(CursorKind::Hidden);
    screen.setTextAttr(0x4F);
    second->Erase();
    EXPECT_EQ(screen.currentWindow(), first.get());
    EXPECT_EQ(screen.saveCursor(), (CursorState{4, 7, CursorKind::Insert}));
    EXPECT_EQ(screen.textWindow(), first->interior());
    EXPECT_EQ(screen.textAttr(), colours[kPairText].colour);
    first->Erase();
    EXPECT_EQ(screen.saveCursor(), (CursorState{1, 1, CursorKind::Normal}));
    EXPECT_EQ(screen.textAttr(), 0x07);
}

TEST_F(WindowTest, SelectBackAndForthThenEraseBoth) {
    auto a = make({5, 3, 40, 10}, kWinFramed);
    auto b = make({20, 8, 60, 20}, kWinFramed);
    a->Draw();
    b->Draw();
    a->Select();
    b->Select();
    a->Select(); // the chain now loops between the two
    EXPECT_TRUE(a->isCurrent());
    a->Erase();
    EXPECT_EQ(screen.currentWindow(), b.get());
    // The link from b may still lead to a, which is off the screen by now, so no window may become
    // current here.
    b->Erase();
    EXPECT_EQ(screen.currentWindow(), nullptr);
}

TEST_F(WindowTest, AlternateFrameWhileAnotherWindowIsCurrent) {
    auto a = make({5, 3, 40, 10}, kWinFramed | kWinAltFrame);
    a->alternateFrame().SetFrameChars(kFrameCharsDouble);
    a->frame().AddShadow();
    a->Draw();
    EXPECT_EQ(screen.cellAt(2, 4).ch, 0xD5);
    // Column 42 is just right of the frame's right side at 41, so this cell belongs to the shadow.
    // Window b starts at column 49 with its frame, so a later change here comes from a's frames
    // and not from being covered.
    EXPECT_EQ(screen.cellAt(5, 42).attr, colours[kPairShadow].colour);
    auto b = make({50, 15, 70, 20}, kWinFramed);
    b->Draw();
    EXPECT_EQ(screen.cellAt(2, 4).ch, 0xC9);    // the alternate frame
    EXPECT_EQ(screen.cellAt(5, 42).attr, 0x07); // and its normal frame's shadow is gone
    EXPECT_EQ(&a->activeFrame(), &a->alternateFrame());
    a->Select();
    EXPECT_EQ(screen.cellAt(2, 4).ch, 0xD5);
    EXPECT_EQ(screen.cellAt(5, 42).attr, colours[kPairShadow].colour);
}

TEST_F(WindowTest, ContentsImageIsDrawnInsteadOfTheFill) {
    auto window = make({10, 5, 20, 8}, kWinFramed | kWinClear | kWinContentsImage);
    // Refused before the first Draw, because there are no drawn contents to take yet.
    EXPECT_FALSE(window->TakeImage());
    EXPECT_EQ(window->GetStatus(), kWinErrNotOnScreen);
    window->Draw();
    screen.writeText("kept", 6, 12, 0x1E);
    // Must come before Erase, which removes the text from the screen; the second Draw can show it
    // only from this image.
    EXPECT_TRUE(window->TakeImage());
    window->Erase();
    window->Draw();
    // Eleven cells from column 11: one blank, the text at 12 to 15, five blanks up to column 20,
    // and the frame's side at 21.
    EXPECT_EQ(screen.readRow(11, 6, 11), " kept     \xB3");
    EXPECT_EQ(screen.cellAt(6, 12).attr, 0x1E);
}

TEST_F(WindowTest, MovingNeedsTheOption) {
    CellBuffer before = screen.cells();
    auto fixed = make({10, 5, 20, 8}, kWinFramed);
    EXPECT_FALSE(fixed->MoveWindow(1, 1));
    EXPECT_EQ(fixed->GetStatus(), kWinErrNotResizable);
    EXPECT_FALSE(fixed->Zoom());

    auto window = make({10, 5, 20, 8}, kWinFramed | kWinClear | kWinResizable);
    window->Draw();
    // The arguments are offsets, columns first: {10, 5, 20, 8} moved by (5, 2) becomes {15, 7, 25,
    // 10}, and the frame follows one cell outside.
    ASSERT_TRUE(window->MoveWindow(5, 2));
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 25, 10}));
    EXPECT_EQ(window->frame().rect(), (WindowRect{14, 6, 26, 11}));
    EXPECT_EQ(screen.cellAt(6, 14).ch, 0xD5);
    EXPECT_FALSE(window->MoveWindow(60, 0)); // off the screen: refused, nothing moves
    EXPECT_EQ(window->GetStatus(), kWinErrBadCoords);
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 25, 10}));
    // The top left corner stays in place and only the other one moves: right 25 - 2 = 23, bottom
    // 10 + 3 = 13.
    ASSERT_TRUE(window->ResizeWindow(-2, 3));
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 23, 13}));
    ASSERT_TRUE(window->Zoom());
    EXPECT_EQ(window->frame().rect(), (WindowRect{1, 1, 80, 25}));
    EXPECT_EQ(window->interior(), (WindowRect{2, 2, 79, 24}));
    // Returns to the rectangle held just before Zoom, with the move and the resize included, not
    // to the one given at creation.
    ASSERT_TRUE(window->Unzoom());
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 23, 13}));
    window->Erase();
    // The cells under the window change with each move, resize and zoom, so one Erase at the end
    // must still restore the original screen.
    EXPECT_EQ(screen.cells(), before);
}

TEST_F(WindowTest, ExplodeAndImplodeEndAsWithoutThem) {
    CellBuffer before = screen.cells();
    // A window without animation supplies the reference picture, and is erased again so that the
    // animated one starts from the same screen.
    auto plain = make({10, 5, 50, 15}, kWinFramed | kWinClear);
    plain->Draw();
    CellBuffer drawn = screen.cells();
    plain->Erase();

    auto animated = make({10, 5, 50, 15}, kWinFramed | kWinClear);
    animated->SetExplode(3);
    int presents = terminal.presents();
    animated->Draw();
    EXPECT_EQ(screen.cells(), drawn);
    EXPECT_GT(terminal.presents(), presents + 5); // each step was shown
    EXPECT_GT(time.slept().count(), 15);          // on the injected clock only
    animated->Erase();
    EXPECT_EQ(screen.cells(), before);
    animated->ClearExplode();
    auto slept = time.slept();
    animated->Draw();
    EXPECT_EQ(time.slept(), slept);
}

TEST_F(WindowTest, ClassifyMouseUsesThePointer) {
    auto window = make({10, 5, 30, 15}, kWinFramed);
    window->frame().AddScrollBar(posRightSide, 0, 100);
    window->Draw();
    // Column 31 is the right side of the frame. With arrows at rows 5 and 15 the track runs from 6
    // to 14, so row 10 is its middle and gives 50 out of 0 to 100.
    screen.movePointer(31, 10);
    EXPECT_EQ(window->ClassifyMouse().posClass, posRightSide);
    EXPECT_EQ(window->lastMouseClass().region, regionTrack);
    EXPECT_EQ(window->lastMouseClass().value, 50);
    screen.movePointer(20, 10);
    EXPECT_EQ(window->ClassifyMouse().posClass, posInterior);
    // The pointer still stands inside the window at (20, 10), but without a mouse its position
    // must not count.
    screen.setMousePresent(false);
    EXPECT_EQ(window->ClassifyMouse().posClass, posOutside);
}

// Counts the calls of the drawing hook and leaves visible text at the interior's top left cell, so
// a test can tell both that it ran and where it wrote.
struct CountingWindow : ScreenWindow {
    using ScreenWindow::ScreenWindow;
    int drawn = 0;
    void DrawContents() override {
        ++drawn;
        screen().writeText("body", interior().top, interior().left, 0x1F);
    }
};

TEST_F(WindowTest, DrawContentsWithTheOption) {
    CountingWindow window(screen, {10, 5, 30, 8}, colours, kWinFramed | kWinDrawContents);
    window.Draw();
    EXPECT_EQ(window.drawn, 1);
    EXPECT_EQ(screen.readRow(4, 5, 10), "body");
    // Has the same override but lacks kWinDrawContents, so Draw must not call it.
    CountingWindow quiet(screen, {40, 5, 60, 8}, colours, kWinFramed);
    quiet.Draw();
    EXPECT_EQ(quiet.drawn, 0);
}

TEST_F(WindowTest, DisposingOfDrawnWindows) {
    CellBuffer before = screen.cells();
    {
        auto a = make({5, 3, 40, 10}, kWinFramed | kWinClear);
        a->Draw();
    } // disposed of while current: erased first
    EXPECT_EQ(screen.cells(), before);
    EXPECT_EQ(screen.currentWindow(), nullptr);

    auto a = make({5, 3, 40, 10}, kWinFramed | kWinClear);
    auto b = make({20, 8, 60, 20}, kWinFramed | kWinClear);
    a->Draw();
    b->Draw();
    a.reset(); // disposed of while covered: the chain no longer points at it
    // Window b was drawn over a and linked back to it; a link left in place would make b's Erase
    // return to a destroyed object.
    EXPECT_EQ(b->previousWindow(), nullptr);
    EXPECT_TRUE(b->isCurrent());
    b->Erase();
    EXPECT_EQ(screen.currentWindow(), nullptr);
}

struct AlternateFrames : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();

    // Seven letters a row instead of one keeps diagonal neighbours apart: cells (5, 10) and (6, 9)
    // give 45 % 26 = 19 and 51 % 26 = 25, while r + c would give the same letter for both.
    AlternateFrames() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                screen.writeCell(r, c,
                                 Cell{static_cast<std::uint8_t>('a' + (r * 7 + c) % 26), 0x07});
    }
};

TEST_F(AlternateFrames, ShadowsOfBothFramesAreGivenBack) {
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
        // Each switch takes one frame's shadow off and puts the other's on over the same cells, so
        // a shadow saved as background would show up in the final comparison.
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
TEST_F(AlternateFrames, TheHiddenFrameLeavesTheShownScrollBarAlone) {
    ScreenWindow a(screen, {5, 3, 40, 12}, colours, kWinFramed | kWinAltFrame);
    for (WindowFrame* f : {&a.frame(), &a.alternateFrame()})
        f->AddScrollBar(posRightSide, 1, 100);
    a.Draw();
    a.frame().SetScrollValue(posRightSide, 1);
    ScreenWindow b(screen, {50, 15, 70, 20}, colours, kWinFramed);
    b.Draw();
    a.alternateFrame().SetScrollValue(posRightSide, 1); // drawn: the alternate frame is shown
    // Makes the normal frame the shown one again, so from here on the alternate frame may record
    // changes but not draw them.
    a.Select();
    EXPECT_EQ(screen.cellAt(4, 41).ch, 0xB2); // the slider next to the up arrow
    for (WindowFrame* f : {&a.frame(), &a.alternateFrame()}) {
        // Value 1 is the lowest of the new range 1 to 200 too, so the slider must stay at row 4,
        // below the arrow at row 3.
        f->ChangeScrollRange(posRightSide, 1, 200, true);
        f->SetScrollValue(posRightSide, 1);
    }
    EXPECT_EQ(screen.cellAt(4, 41).ch, 0xB2);
}

// The clock of the animation: at every step's delay it notes where the frame's corners are.
class StepClock : public ManualTime {
public:
    // Takes a reference to the pointer because the Screen is constructed from this clock and so
    // cannot exist yet; the caller fills the pointer in before the first sleep.
    explicit StepClock(const Screen*& screen) : screen_(screen) {}
    void sleep(std::chrono::milliseconds duration) override {
        ManualTime::sleep(duration);
        // Stays all zero if no corner is on the screen, so a step without a frame cannot pass for
        // a real rectangle.
        WindowRect r{0, 0, 0, 0};
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                std::uint8_t ch = screen_->cellAt(row, column).ch;
                // 0xD5 is the frame's top left corner and 0xBE its bottom right one, which
                // together give the whole rectangle.
                if (ch == 0xD5) r.left = column, r.top = row;
                if (ch == 0xBE) r.right = column, r.bottom = row;
            }
        steps.push_back(r);
    }
    std::vector<WindowRect> steps;

private:
    const Screen*& screen_;
};

TEST(WindowAnimation, StepsAndRectangles) {
    struct Case {
        WindowRect interior;
        std::size_t explodeSteps, implodeSteps;
        WindowRect smallest; // the first rectangle drawn and the last one taken away
    };
    // The explosion also shows the full frame, from which the implosion starts, so the latter has
    // one step fewer: widths 2, 4 and on to 20 make 10 rectangles, 18 down to 2 make 9.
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
        // Stops the test on a wrong count, since front() below must not be called on an empty
        // vector.
        ASSERT_EQ(clock.steps.size(), c.explodeSteps) << c.interior.right;
        EXPECT_EQ(clock.steps.front(), c.smallest);
        // Drops the explosion's rectangles so that the implosion is counted alone.
        clock.steps.clear();
        w.Erase();
        ASSERT_EQ(clock.steps.size(), c.implodeSteps) << c.interior.right;
        EXPECT_EQ(clock.steps.back(), c.smallest);
    }
}

} // namespace
} // namespace brask
