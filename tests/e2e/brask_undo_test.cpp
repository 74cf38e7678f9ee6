// Undo and redo through the real program on a terminal: typing undone with Alt-Backspace and redone
// with Alt-minus, a deleted line brought back, and the result saved.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class UndoOnPty : public BraskProgramTest {};

TEST_F(UndoOnPty, TypingAndADeletedLineUndoneRedoneAndSaved) {
    ASSERT_TRUE(start()); // the first start opens NONAME whatever is asked
    ASSERT_TRUE(quit());
    ASSERT_TRUE(writeFileBytes(dir_ / "u.txt", "alpha beta\nsecond\n"));
    ASSERT_TRUE(start({"u.txt"}));
    ASSERT_TRUE(pty_->sendKeys("xyz"));
    ASSERT_TRUE(pty_->waitForRow(3, "xyzalpha beta"));
    ASSERT_TRUE(pty_->sendKeys("<AltBksp>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(3).find("xyz") == std::string::npos; },
                                "the typing undone"));
    EXPECT_NE(pty_->rowText(3).find("alpha beta"), std::string::npos) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<Alt->"));
    ASSERT_TRUE(pty_->waitForRow(3, "xyzalpha beta"));
    ASSERT_TRUE(pty_->sendKeys("<Down><^Y>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("second"); }, "the line deleted"));
    ASSERT_TRUE(pty_->sendKeys("<AltBksp>"));
    ASSERT_TRUE(pty_->waitForRow(4, "second"));
    ASSERT_TRUE(pty_->sendKeys("<F2>"));
    ASSERT_TRUE(quit());
    EXPECT_EQ(readFileBytes(dir_ / "u.txt"), "xyzalpha beta\nsecond\n");
}

} // namespace
} // namespace brask
