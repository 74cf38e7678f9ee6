// The editor program on a pseudo-terminal whose size changes while a tall screen is in use: the
// windows, the bottom line and the cursor follow the new row count at once, before any key.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class TallOnPty : public testing::Test {
protected:
    void SetUp() override { copyProgramInto(dir_.path()); }
    testing::AssertionResult start(std::vector<std::string> args, ScreenSize size) {
        PtyOptions options;
        options.argv = {(dir_ / "brask").string()};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.workDir = dir_.path();
        options.size = size;
        pty_ = std::make_unique<PtySession>();
        if (auto started = pty_->start(options); !started) return started;
        return pty_->waitForRow(25, "F10-Menu");
    }
    // The key-help line on `rows` and the cursor on the text line that holds `text`.
    testing::AssertionResult fitted(int rows, std::string_view text) {
        return pty_->waitUntil(
            [&] {
                return pty_->rowText(rows).find("F10-Menu") != std::string::npos &&
                       pty_->cursorRow() < rows &&
                       pty_->rowText(pty_->cursorRow()).find(text) != std::string::npos;
            },
            "the bottom line on the last row and the cursor on its text");
    }

    ScratchDir dir_;
    std::unique_ptr<PtySession> pty_;
};

TEST_F(TallOnPty, ShrinkingTerminalKeepsTheWindowAndCursorOnTheScreen) {
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "t.txt", text));
    ASSERT_TRUE(start({}, {80, 50}));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(pty_->waitForExit()); // the first start; the next one opens t.txt
    ASSERT_TRUE(start({"t.txt"}, {80, 50}));
    ASSERT_TRUE(pty_->sendKeys("<AltO>el"));
    ASSERT_TRUE(pty_->waitForRow(50, "F10-Menu"));
    for (int i = 0; i < 44; ++i)
        ASSERT_TRUE(pty_->sendKeys("<Down>"));
    ASSERT_TRUE(pty_->waitForRow(2, "Line: 45"));
    pty_->resize({80, 45}); // a 50-row screen no longer fits: 43 rows
    ASSERT_TRUE(fitted(43, "line 45"));
    pty_->resize({80, 30}); // no tall screen fits: 25 rows
    ASSERT_TRUE(fitted(25, "line 45"));
    ASSERT_TRUE(pty_->sendKeys("x"));
    ASSERT_TRUE(pty_->waitForRow(pty_->cursorRow(), "xline 45"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>n"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
}

#endif

} // namespace
} // namespace brask
