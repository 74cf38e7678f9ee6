// The windows on a tall screen whose terminal is resized while the engine waits for a key: both
// windows move to their places for the new row count at once, the bottom line follows, and the
// cursor and the typing stay on the screen.
#include "shell/editor_windows.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class TallResize : public ShellRun {
protected:
    TallResize() { terminal = HeadlessTerminal({80, 50}); }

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

TEST_F(TallResize, WindowsFollowTheRowsWhileTheEngineWaits) {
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

} // namespace
} // namespace brask
