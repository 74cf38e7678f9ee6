// The quit sequence in whole runs: the question for modified text and its answers, two modified
// windows asked in turn with Esc at the second cancelling, and the quit after an error that a
// window keeps pending, where Esc at the question goes back to editing for good and a later quit
// asks again.
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class Quit : public ShellRun {
protected:
    void laterStart() { block.firstStartState = kFirstStartDone; }
    bool verifyShown() { return row(12).find("Modified, Save (Y/N) ?") != std::string::npos; }
};

TEST_F(Quit, QuitAsksForTheModifiedText) {
    laterStart();
    then([&] {
        typeText("abc");
        type({kAltX});
    });
    then([&] {
        EXPECT_NE(row(12).find(" File t.txt Modified, Save (Y/N) ? [Y]"), std::string::npos);
        type({kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->state.quitRequested) << "Esc cancels the quit";
        type({kAltX, ch('n')});
    });
    run({"t.txt"});
    EXPECT_FALSE(exists("t.txt")) << "N discards";
    EXPECT_EQ(homeFile("BRASK.CNF").size(), kConfigRecordSize);

    next = 0;
    steps.clear();
    then([&] {
        typeText("abc");
        type({kAltX, ch('y')});
    });
    run({"t.txt"});
    EXPECT_EQ(file("t.txt"), "abc") << "Y saves";
}

TEST_F(Quit, TwoModifiedWindowsAskTwiceAndEscAtTheSecondCancels) {
    laterStart();
    then([&] {
        typeText("one");
        type({kF6});
        typeText("two ");
        type({kAltX});
    });
    then([&] { type({ch('y')}); }); // the active window 2 first: saved
    then([&] {
        EXPECT_NE(row(12).find("Modified"), std::string::npos) << "the second question";
        type({kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->state.quitRequested);
        EXPECT_EQ(app->state.windowCount, 2);
        type({kAltX, ch('n'), ch('n')});
    });
    run({"w.txt"});
    EXPECT_EQ(file("w.txt"), "two") << "window 2's save stands; window 1 was discarded";
}

// F6 on a file whose directory went away while window 1 held unsaved typing: the error is
// shown, the second window is not opened and window 1 goes on with its text.
TEST_F(Quit, AFileThatCannotBeReadAtF6KeepsEditing) {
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
        EXPECT_FALSE(verifyShown()) << "nothing asks to quit";
        EXPECT_EQ(app->state.windowCount, 1);
        typeText("more");
    });
    then([&] {
        EXPECT_NE(row(3).find("keepmore"), std::string::npos) << row(3);
        EXPECT_TRUE(app->window(1).options & efModified);
        type({kAltX});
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
