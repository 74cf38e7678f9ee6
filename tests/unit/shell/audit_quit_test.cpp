// The quit sequence after an error that a window keeps pending: Esc at the question goes back to
// editing for good, and a later quit asks again.
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class QuitAfterError : public ShellRun {
protected:
    bool verifyShown() { return row(12).find("Modified, Save (Y/N) ?") != std::string::npos; }
};

// Window 2 opens on a file whose directory went away while window 1 held unsaved typing.
TEST_F(QuitAfterError, EscAtTheQuestionKeepsEditing) {
    block.firstStartState = kFirstStartDone;
    std::filesystem::create_directory(dir.path() / "sub");
    then([&] {
        typeText("keep");
        std::filesystem::remove(dir.path() / "sub");
        type({kF6});
    });
    then([&] {
        EXPECT_NE(row(2).find("Path not found. Press any key..."), std::string::npos) << row(2);
        type({kEnter});
    });
    then([&] {
        ASSERT_TRUE(verifyShown()) << "the error asks to quit, with window 1's text unsaved";
        type({kEsc});
    });
    then([&] {
        EXPECT_FALSE(verifyShown()) << "Esc goes back to editing";
        EXPECT_EQ(app->state.windowCount, 2);
        typeText("more");
    });
    then([&] {
        EXPECT_NE(row(16).find("more"), std::string::npos) << row(16);
        EXPECT_TRUE(app->window(1).options & efModified);
        type({kAltX});
    });
    then([&] {
        ASSERT_TRUE(verifyShown()) << "window 2's typing";
        type({ch('n')});
    });
    then([&] {
        ASSERT_TRUE(verifyShown()) << "window 1's typing";
        type({ch('n')});
    });
    RunResult result = run({"sub/a.txt"});
    EXPECT_TRUE(result.recoveryFiles.empty()) << "the run ended by the answers";
}

} // namespace
} // namespace brask
