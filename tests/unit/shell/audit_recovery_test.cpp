// Recovery copies where the file's own directory takes no new file (here: it went away while
// the text was edited): the hang-up and the run-time error both put the copy in the home
// directory instead, so that the typing is not lost.
#include "shell/exit_handler.h"
#include "shell/shutdown.h"
#include "shell_run_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brask {
namespace {

// HOME pointed at a fresh directory for the test.
class HomeDir {
public:
    HomeDir() {
        const char* old = std::getenv("HOME");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        ::setenv("HOME", scratch_.path().c_str(), 1);
    }
    ~HomeDir() { hadOld_ ? ::setenv("HOME", old_.c_str(), 1) : ::unsetenv("HOME"); }
    const std::filesystem::path& path() const { return scratch_.path(); }

private:
    ScratchDir scratch_;
    std::string old_;
    bool hadOld_ = false;
};

class RecoveryAtHome : public ShellRun {
protected:
    HomeDir home;
};

TEST_F(RecoveryAtHome, HangupWithTheFilesDirectoryGone) {
    block.firstStartState = kFirstStartDone;
    std::filesystem::create_directory(dir.path() / "sub");
    then([&] {
        typeText("typed");
        std::filesystem::remove(dir.path() / "sub");
    }); // then the script ends: the terminal hangs up
    RunResult result = run({"sub/a.txt"});
    ASSERT_EQ(result.recoveryFiles.size(), 1u);
    EXPECT_EQ(result.recoveryFiles[0], (home.path() / "a.txt.save").string());
    EXPECT_EQ(readFileBytes(home.path() / "a.txt.save"), "typed");
}

class EmergencyAtHome : public ShellContext {
protected:
    HomeDir home;
};

TEST_F(EmergencyAtHome, RunTimeErrorWithTheFilesDirectoryGone) {
    TextEditor& w = app.window(1);
    w.fileName = (dir.path() / "gone" / "b.txt").string();
    w.lineText = "typed"; // still in the line copy when the error strikes
    EXPECT_EXIT(
        {
            ExitHandlerScope scope(app);
            runtimeError(kRunErrorUnhandled);
        },
        ::testing::ExitedWithCode(kRunErrorUnhandled), "");
    EXPECT_EQ(readFileBytes(home.path() / "b.txt.save"), "typed");
}

TEST_F(EmergencyAtHome, RunTimeErrorWhileAReformatHasLinesParked) {
    std::string lines;
    for (int i = 1; i <= 300; ++i)
        lines += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(writeFileBytes(dir.path() / "c.txt", lines));
    TextEditor& w = app.window(1);
    w.LoadFile((dir.path() / "c.txt").string());
    w.GotoLine(2, true);
    w.ParkLinesBelow(); // as a whole-text reformat does while it works
    ASSERT_TRUE(w.LinesParked());
    w.options |= efModified;
    EXPECT_EXIT(
        {
            ExitHandlerScope scope(app);
            runtimeError(kRunErrorProtection);
        },
        ::testing::ExitedWithCode(kRunErrorProtection), "");
    EXPECT_EQ(readFileBytes(dir.path() / "c.txt.save"), lines);
}

TEST(HomeRecoveryBase, TheNamePartInTheHomeDirectory) {
    HomeDir home;
    EXPECT_EQ(homeRecoveryBase("/x/y/z.txt"), (home.path() / "z.txt").string());
    ::unsetenv("HOME");
    EXPECT_EQ(homeRecoveryBase("/x/y/z.txt"), "");
}

} // namespace
} // namespace brask
