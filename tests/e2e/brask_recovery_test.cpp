// Hang-ups as users meet them: the terminal window closed while brask runs under an interactive
// bash (which passes the hang-up on, so a second one follows the first), and two hang-ups sent
// close together (so close that they may arrive as one), and a hang-up or terminate request that
// comes while a tool runs. The unsaved text is kept whole beside its file and no temporary file is
// left.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace brask {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class HangupOnPty : public BraskProgramTest {
protected:
    // Past the first start, which opens NONAME whatever is asked.
    void SetUp() override {
        BraskProgramTest::SetUp();
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
        ASSERT_TRUE(writeFileBytes(dir_ / "h.txt", "old\n"));
    }

    // Every name in the scratch directory that is not one of the files the test expects.
    std::string leftovers() const {
        std::string names;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            std::string n = e.path().filename().string();
            if (n != "h.txt" && n != "h.txt.save" && n != ".config" && n != ".bash_history" &&
                n != "h")
                names += n + " ";
        }
        return names;
    }

    // Waits until the program is gone (it may be a grandchild of the test).
    bool programGone() {
        for (int i = 0; i < 400; ++i) {
            if (programPid(program()) <= 0) return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }
};

TEST_F(HangupOnPty, TwoHangupsCloseTogetherKeepTheWholeText) {
    for (int gapMs : {0, 1}) {
        SCOPED_TRACE(gapMs);
        fs::remove(dir_ / "h.txt.save");
        ASSERT_TRUE(start({"h.txt"}));
        ASSERT_TRUE(pty_->sendKeys("new "));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
        int pid = programPid(program());
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGHUP);
        if (gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        ::kill(pid, SIGHUP);
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(readFileBytes(dir_ / "h.txt"), "old\n");
        EXPECT_EQ(readFileBytes(dir_ / "h.txt.save"), "new old\n");
        EXPECT_EQ(leftovers(), "");
        EXPECT_FALSE(pty_->altScreen()) << "the terminal is given back";
    }
}

// The request ends the tool and then the editor, as it does when no tool runs: the swap file is
// gone and the text is in its recovery file.
TEST_F(HangupOnPty, AStopRequestWhileAToolRunsEndsTheToolAndTheEditor) {
    ASSERT_TRUE(writeFileBytes(dir_ / "h", "#!/bin/sh\necho tool-running\nexec sleep 1000\n"));
    fs::permissions(dir_ / "h", fs::perms::owner_all);
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove(dir_ / "h.txt.save");
        ASSERT_TRUE(start({"h.txt"}, {80, 25}, {{"BRASK_NOEMS", "1"}}));
        ASSERT_TRUE(pty_->sendKeys("new "));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
        ASSERT_TRUE(pty_->sendKeys("<AltF4>"));
        ASSERT_TRUE(pty_->waitForRow(1, "tool-running"));
        int pid = programPid(program());
        ASSERT_GT(pid, 0);
        ::kill(pid, sig);
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(readFileBytes(dir_ / "h.txt"), "old\n");
        EXPECT_EQ(readFileBytes(dir_ / "h.txt.save"), "new old\n");
        EXPECT_EQ(leftovers(), "");
    }
}

TEST_F(HangupOnPty, TerminalClosedUnderAnInteractiveBash) {
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    pty_ = std::make_unique<PtySession>();
    PtyOptions options;
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
    options.workDir = dir_.path();
    ASSERT_TRUE(pty_->start(options));
    pty_->sendBytes(program().string() + " h.txt\r");
    ASSERT_TRUE(pty_->waitForRow(2, "Line:"));
    ASSERT_TRUE(pty_->sendKeys("new "));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
    pty_->hangUp();
    ASSERT_TRUE(programGone());
    EXPECT_EQ(readFileBytes(dir_ / "h.txt"), "old\n");
    EXPECT_EQ(readFileBytes(dir_ / "h.txt.save"), "new old\n");
    EXPECT_EQ(leftovers(), "");
}

} // namespace
} // namespace brask
