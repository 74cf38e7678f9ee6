// The pseudo-terminal harness on plain shell commands: text and colours come back as PC
// attributes, the program's device-attributes query is answered, a resize reaches the program,
// and the exit code is collected.
#include "support/pty_session.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

PtyOptions shell(const std::string& command) {
    PtyOptions options;
    options.argv = {"/bin/sh", "-c", command};
    options.workDir = std::filesystem::temp_directory_path();
    return options;
}

TEST(PtySession, ColoursComeBackAsPcAttributes) {
    PtySession pty;
    ASSERT_TRUE(
        pty.start(shell("printf '\\033[1;37;44mHi\\033[0m \\033[33mbrown\\033[7mrev'; exit 7")));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 7);
    EXPECT_EQ(pty.rowText(1).substr(0, 14), "Hi brownrev   ");
    EXPECT_EQ(pty.attrAt(1, 1), 0x1F); // bright white on blue
    EXPECT_EQ(pty.attrAt(1, 3), 0x07); // default colours
    EXPECT_EQ(pty.attrAt(1, 4), 0x06); // yellow is the PC's brown
    EXPECT_EQ(pty.attrAt(1, 9), 0x60); // reverse swaps
    EXPECT_EQ(pty.cells().at(1, 1).ch, 'H');
}

TEST(PtySession, AnswersDeviceAttributesAndPassesResizes) {
    PtySession pty;
    ASSERT_TRUE(pty.start(shell("stty -icanon -echo; printf '\\033[c'; "
                                "echo \"reply:$(head -c 7 | tail -c 6)\"; stty size; "
                                "stty icanon; read line; stty size")));
    ASSERT_TRUE(pty.waitForText("reply:[?1;2c"));
    ASSERT_TRUE(pty.waitForText("25 80"));
    pty.resize({100, 30});
    pty.sendBytes("\n");
    ASSERT_TRUE(pty.waitForText("30 100"));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 0);
}

TEST(PtySession, WaitingFailsWithTheScreenWhenTheProgramEnds) {
    PtySession pty;
    ASSERT_TRUE(pty.start(shell("echo something else")));
    auto result = pty.waitForText("never shown");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("something else"), std::string::npos);
}

} // namespace
} // namespace brask
