// Screen windows on a headless screen: creation errors, drawing and erasing with the screen given
// back, the chain of current windows with their cursors, alternate frames, the contents image,
// moving and zooming, the animation on the injected clock, mouse classification.
#include "screen/headless_terminal.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace brask {
namespace {

struct WindowFixture : ::testing::Test {
    HeadlessTerminal terminal;
    ManualTime time;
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
        EXPECT_EQ(window->Draw(), c.error == 0);
        if (c.error) {
            EXPECT_EQ(window->GetStatus(), c.error);
            EXPECT_FALSE(window->onScreen());
        }
    }
}

TEST_F(WindowTest, DrawAndEraseGiveTheScreenBack) {
    CellBuffer before = screen.cells();
    auto window = make({10, 5, 30, 12}, kWinFramed | kWinClear);
    window->frame().AddHeader(" Title ", headerTopCentre);
    window->frame().AddShadow();
    window->frame().AddScrollBar(posRightSide, 0, 100);
    window->frame().SetScrollValue(posRightSide, 50);
    ASSERT_TRUE(window->Draw());
    EXPECT_TRUE(window->onScreen());
    EXPECT_TRUE(window->isCurrent());
    EXPECT_EQ(screen.readRow(3, 4, 9), "\xD5\xCD\xCD");
    EXPECT_EQ(screen.readRow(21, 5, 10), std::string(21, ' '));
    EXPECT_EQ(screen.cellAt(5, 10).attr, colours[kPairText].colour);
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
    screen.moveCursor(1, 1);
    screen.setTextAttr(0x07);
    first->Draw();
    screen.moveCursor(7, 4);
    screen.setCursorShape(CursorKind::Insert);
    second->Draw();
    EXPECT_EQ(second->previousWindow(), first.get());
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
    b->Erase();
    EXPECT_EQ(screen.currentWindow(), nullptr);
}

TEST_F(WindowTest, AlternateFrameWhileAnotherWindowIsCurrent) {
    auto a = make({5, 3, 40, 10}, kWinFramed | kWinAltFrame);
    a->alternateFrame().SetFrameChars(kFrameCharsDouble);
    a->frame().AddShadow();
    a->Draw();
    EXPECT_EQ(screen.cellAt(2, 4).ch, 0xD5);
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
    EXPECT_FALSE(window->TakeImage());
    EXPECT_EQ(window->GetStatus(), kWinErrNotOnScreen);
    window->Draw();
    screen.writeText("kept", 6, 12, 0x1E);
    EXPECT_TRUE(window->TakeImage());
    window->Erase();
    window->Draw();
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
    ASSERT_TRUE(window->MoveWindow(5, 2));
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 25, 10}));
    EXPECT_EQ(window->frame().rect(), (WindowRect{14, 6, 26, 11}));
    EXPECT_EQ(screen.cellAt(6, 14).ch, 0xD5);
    EXPECT_FALSE(window->MoveWindow(60, 0)); // off the screen: refused, nothing moves
    EXPECT_EQ(window->GetStatus(), kWinErrBadCoords);
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 25, 10}));
    ASSERT_TRUE(window->ResizeWindow(-2, 3));
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 23, 13}));
    ASSERT_TRUE(window->Zoom());
    EXPECT_EQ(window->frame().rect(), (WindowRect{1, 1, 80, 25}));
    EXPECT_EQ(window->interior(), (WindowRect{2, 2, 79, 24}));
    ASSERT_TRUE(window->Unzoom());
    EXPECT_EQ(window->interior(), (WindowRect{15, 7, 23, 13}));
    window->Erase();
    EXPECT_EQ(screen.cells(), before);
}

TEST_F(WindowTest, ExplodeAndImplodeEndAsWithoutThem) {
    CellBuffer before = screen.cells();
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
    screen.movePointer(31, 10);
    EXPECT_EQ(window->ClassifyMouse().posClass, posRightSide);
    EXPECT_EQ(window->lastMouseClass().region, regionTrack);
    EXPECT_EQ(window->lastMouseClass().value, 50);
    screen.movePointer(20, 10);
    EXPECT_EQ(window->ClassifyMouse().posClass, posInterior);
    screen.setMousePresent(false);
    EXPECT_EQ(window->ClassifyMouse().posClass, posOutside);
}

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
    EXPECT_EQ(b->previousWindow(), nullptr);
    EXPECT_TRUE(b->isCurrent());
    b->Erase();
    EXPECT_EQ(screen.currentWindow(), nullptr);
}

} // namespace
} // namespace brask
