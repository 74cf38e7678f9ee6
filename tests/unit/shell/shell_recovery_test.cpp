// Recovery copies of unsaved text: a hang-up keeps each modified window's text under the first
// free recovery name beside its file, also while the save question waits; where the file's own
// directory takes no new file (here: it went away while the text was edited), the hang-up and the
// run-time error both put the copy in the home directory instead, so that the typing is not lost.
#include "shell/exit_handler.h"
#include "shell/shutdown.h"
#include "shell_run_fixture.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brask {
namespace {

class Recovery : public ShellRun {
protected:
    void laterStart() { block.firstStartState = kFirstStartDone; }
};

TEST_F(Recovery, HangupKeepsUnsavedTextInARecoveryFile) {
    laterStart();
    writeFileBytes(dir.path() / "h.txt", "original\n");
    writeFileBytes(dir.path() / "h.txt.save", "an older copy\n");
    then([&] { typeText("typed "); }); // then the script ends: the terminal hangs up
    RunResult result = run({"h.txt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file("h.txt"), "original\n") << "the file itself is never touched";
    EXPECT_EQ(file("h.txt.save"), "an older copy\n");
    ASSERT_EQ(result.recoveryFiles.size(), 1u);
    EXPECT_EQ(result.recoveryFiles[0], (dir.path() / "h.txt.save.1").string());
    EXPECT_EQ(file("h.txt.save.1"), "typed original\n");
}

TEST_F(Recovery, HangupNeverWritesThroughAPlantedLink) {
    laterStart();
    writeFileBytes(dir.path() / "l.txt", "original\n");
    std::filesystem::create_symlink(dir.path() / "victim", dir.path() / "l.txt.save");
    then([&] { typeText("typed "); });
    RunResult result = run({"l.txt"});
    EXPECT_FALSE(exists("victim"));
    ASSERT_EQ(result.recoveryFiles.size(), 1u);
    EXPECT_EQ(file("l.txt.save.1"), "typed original\n");
}

TEST_F(Recovery, HangupAtTheSaveQuestionKeepsTheTextToo) {
    laterStart();
    then([&] {
        typeText("two windows ");
        type({kF6});
        typeText("second ");
        type({kAltX});
    }); // the terminal goes away while the VERIFY box waits
    RunResult result = run({"q.txt"});
    EXPECT_FALSE(exists("q.txt"));
    ASSERT_EQ(result.recoveryFiles.size(), 2u) << "one copy per modified window";
    EXPECT_EQ(file("q.txt.save"), "two windows");
    EXPECT_EQ(file("q.txt.save.1"), "second");
}

class RecoveryAtHome : public ShellRun {
protected:
    ScratchHome home;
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
    ScratchHome home;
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
    ScratchHome home;
    EXPECT_EQ(homeRecoveryBase("/x/y/z.txt"), (home.path() / "z.txt").string());
    ::unsetenv("HOME");
    EXPECT_EQ(homeRecoveryBase("/x/y/z.txt"), "");
}

// The first free name; a name taken by a planted symbolic link (dangling or not) is passed over,
// never written through.
TEST(RecoveryCopy, TakesTheFirstFreeNameAndNeverFollowsALink) {
    WorkDir dir;
    EXPECT_EQ(writeRecoveryCopy("f", "one\r\n", LineEndStyle::linuxText), "f.save");
    EXPECT_EQ(readFileBytes("f.save"), "one\n");
    writeFileBytes("f.save.1", "");
    std::filesystem::create_symlink("victim", "f.save.2");
    std::filesystem::create_symlink("f.save", "f.save.3");
    EXPECT_EQ(writeRecoveryCopy("f", "two\r\n", LineEndStyle::dosText), "f.save.4");
    EXPECT_EQ(readFileBytes("f.save.4"), "two\r\n");
    EXPECT_FALSE(std::filesystem::exists("victim"));
    EXPECT_EQ(readFileBytes("f.save"), "one\n");
    EXPECT_EQ(std::filesystem::status("f.save.4").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(writeRecoveryCopy("no-such-dir/f", "x", LineEndStyle::linuxText), "");
}

} // namespace
} // namespace brask
