// Editor window layout through whole runs: one window, split, zoom, switch and close, the frames
// of each layout, the two commands that do nothing with one window, the lower window reaching
// the bottom of a tall screen, following a change of the screen size (also when the terminal of
// a tall screen is resized while the engine waits for a key: the windows, the bottom line, the
// cursor and the typing stay on the screen), and closing window 2 with unsaved changes.
#include "shell/editor_windows.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class WindowLayout : public ShellRun {
protected:
    WindowRect interior(int n) { return app->window(n).interior(); }
    WindowRect frame(int n) { return app->window(n).frame().rect(); }
    FrameChars chars(int n) { return app->window(n).frame().frameChars(); }
    int count() { return app->state.windowCount; }
    int active() { return app->state.activeWindow; }
};

TEST_F(WindowLayout, SplitZoomSwitchClose) {
    then([&] {
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24}));
        EXPECT_EQ(frame(1), (WindowRect{1, 1, 80, 25}));
        EXPECT_EQ(chars(1), kFrameSingle);
        type({kF6});
    });
    then([&] {
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(active(), 2);
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 13}));
        EXPECT_EQ(interior(2), (WindowRect{2, 16, 79, 24}));
        EXPECT_EQ(frame(2), (WindowRect{1, 14, 80, 25}));
        EXPECT_EQ(chars(1), kFrameUpper);
        EXPECT_EQ(chars(2), kFrameLower);
        // The shared row: the lower window's top side with its joints at both ends.
        std::string shared = row(14);
        EXPECT_EQ(static_cast<std::uint8_t>(shared[0]), 0xC6);
        EXPECT_EQ(static_cast<std::uint8_t>(shared[40]), 0xCD);
        EXPECT_EQ(static_cast<std::uint8_t>(shared[79]), 0xB5);
        type({kF9});
    });
    then([&] {
        EXPECT_TRUE(app->zoomed);
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24}));
        EXPECT_EQ(interior(2), (WindowRect{2, 3, 79, 24}));
        EXPECT_EQ(chars(2), kFrameSingle);
        type({kF6});
    });
    then([&] {
        EXPECT_EQ(active(), 1);
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24})) << "still zoomed";
        type({kF5});
    });
    then([&] {
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(active(), 1);
        EXPECT_FALSE(app->zoomed);
        EXPECT_FALSE(app->hasWindow(2));
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24}));
        EXPECT_EQ(chars(1), kFrameSingle);
        type({kF9, kF5}); // both do nothing with one window
    });
    then([&] {
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(app->zoomed);
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24}));
        type({kAltX});
    });
    run();
}

class TallWindowLayout : public WindowLayout {
protected:
    TallWindowLayout() : WindowLayout() { terminal = HeadlessTerminal({80, 50}); }
};

TEST_F(TallWindowLayout, LowerWindowReachesTheRowAboveTheBottomLine) {
    then([&] {
        EXPECT_EQ(app->screen.rows(), 25) << "the program starts with 25 rows";
        EXPECT_TRUE(app->screen.setTallScreen(true));
        type({kF6});
    });
    then([&] {
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 13}));
        EXPECT_EQ(interior(2), (WindowRect{2, 16, 79, 49}));
        type({kF6, kF5});
    });
    then([&] {
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 49}));
        type({kAltX});
    });
    run();
}

TEST_F(WindowLayout, FollowsTheScreenSize) {
    then([&] { terminal.resize({80, 43}); });
    then([&] {
        EXPECT_EQ(app->screen.rows(), 25) << "the screen keeps 25 rows until tall mode is chosen";
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 24}));
        app->screen.setTallScreen(true);
        type({kF6});
    });
    then([&] {
        EXPECT_EQ(interior(2), (WindowRect{2, 16, 79, 42}));
        type({kF6});
    });
    then([&] {
        EXPECT_EQ(interior(1), (WindowRect{2, 3, 79, 13})) << "the upper window keeps its rows";
        type({kAltX});
    });
    run();
}

TEST_F(WindowLayout, ClosingModifiedWindowTwoAsksFirst) {
    then([&] {
        type({kF6});
        typeText("kept");
        type({kF5});
    });
    then([&] {
        EXPECT_NE(row(12).find("Modified, Save (Y/N) ? [Y]"), std::string::npos) << row(12);
        type({kEsc});
    });
    then([&] {
        EXPECT_EQ(count(), 2) << "Esc keeps the window and its text";
        EXPECT_TRUE(app->window(2).options & efModified);
        type({kF5});
    });
    then([&] { type({ch('y')}); });
    then([&] {
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(file("NONAME"), "kept") << "Y saved window 2's text";
        type({kF6});
        typeText("gone");
        type({kF5, ch('n')});
    });
    then([&] {
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(file("NONAME"), "kept") << "N closed without saving";
        type({kAltX});
    });
    run();
}

class TallWindowResize : public ShellRun {
protected:
    TallWindowResize() { terminal = HeadlessTerminal({80, 50}); }

    // Every window inside the screen at its place, the key-help line on the last row and the
    // cursor inside the active window.
    void expectFitted(const char* when) {
        SCOPED_TRACE(when);
        int rows = app->screen.rows();
        for (int n = 1; n <= app->state.windowCount; ++n) {
            EXPECT_LE(app->window(n).frame().rect().bottom, rows) << "window " << n;
            EXPECT_EQ(app->window(n).interior(), windowPlace(*app, n)) << "window " << n;
        }
        EXPECT_EQ(row(rows).substr(0, 8), " F1-Help") << row(rows);
        WindowRect active = app->activeWindow().interior();
        EXPECT_GE(terminal.cursor().row, active.top);
        EXPECT_LE(terminal.cursor().row, active.bottom);
    }
};

TEST_F(TallWindowResize, WindowsFollowTheRowsWhileTheEngineWaits) {
    then([&] {
        ASSERT_TRUE(app->screen.setTallScreen(true));
        for (int i = 0; i < 44; ++i)
            type({kEnter});
        typeText("deep");
    });
    then([&] { terminal.resize({80, 45}); }); // 50 rows no longer fit: 43
    then([&] {
        EXPECT_EQ(app->screen.rows(), 43);
        expectFitted("one window, 43 rows");
        EXPECT_NE(row(terminal.cursor().row).find("deep"), std::string::npos);
        type({kF6});
        typeText("two");
        type({kF6}); // window 1 active, window 2 below it
    });
    then([&] { terminal.resize({80, 30}); }); // no tall screen fits: 25 rows
    then([&] {
        EXPECT_EQ(app->screen.rows(), 25);
        expectFitted("window 1 of two, 25 rows");
        type({kF6, kF9});
    });
    then([&] { terminal.resize({80, 50}); }); // the tall screen is gone for good
    then([&] {
        expectFitted("zoomed, 25 rows");
        ASSERT_TRUE(app->screen.setTallScreen(true));
        type({kF9});
    });
    then([&] {
        expectFitted("window 2 of two, 50 rows");
        terminal.resize({80, 44});
    });
    then([&] {
        expectFitted("window 2 of two, 43 rows");
        EXPECT_NE(row(app->window(2).interior().top).find("two"), std::string::npos);
        type({kF9});
    });
    then([&] { terminal.resize({80, 30}); });
    then([&] {
        expectFitted("zoomed, window 1 hidden under window 2, 25 rows");
        type({kF5, ch('n'), kAltX, ch('n')});
    });
    run();
}

// The options record keeps what the screen shows: after the terminal shrank below the tall
// screen's rows and the screen fell back to 25 lines, Screen Lines is stored as 25.
TEST_F(TallWindowResize, ScreenLinesRecordsWhatTheScreenShows) {
    block.firstStartState = kFirstStartDone;
    then([&] {
        ASSERT_TRUE(app->screen.setTallScreen(true));
        app->config.extendedLines = 1; // as the menu's Screen Lines leaves it
        typeText("x");
    });
    then([&] { terminal.resize({80, 30}); });
    then([&] {
        EXPECT_FALSE(app->screen.tallScreenActive());
        EXPECT_EQ(app->config.extendedLines, 0);
        type({kAltX, ch('n')});
    });
    run({"s.txt"});
    ConfigRecord stored;
    ASSERT_EQ(readConfigFile(home.userDirectory() / "BRASK.CNF", stored), 0);
    EXPECT_EQ(stored.extendedLines, 0);
}

} // namespace
} // namespace brask
