// The editor program on terminals it cannot use: a terminal type that cannot place the cursor
// gets one line that says so and exit code 1, before anything is drawn or any file is touched.
#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

TEST(QaTerminal, ATerminalThatCannotPlaceTheCursorIsRefusedWithOneLine) {
    ScratchDir dir;
    std::filesystem::copy_file(BRASK_PROGRAM_PATH, dir / "brask");
    std::filesystem::permissions(dir / "brask", std::filesystem::perms::owner_all);
    ASSERT_TRUE(writeFileBytes(dir / "keep.txt", "kept\n"));
    PtySession pty;
    PtyOptions options;
    options.argv = {(dir / "brask").string(), "keep.txt"};
    options.workDir = dir.path();
    options.env = {{"TERM", "dumb"}};
    ASSERT_TRUE(pty.start(options));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 1);
    EXPECT_TRUE(pty.contains("terminal type 'dumb' cannot place the cursor")) << pty.report();
    EXPECT_EQ(pty.transcript().find("\x1b[?1049h"), std::string::npos) << "no screen was started";
    EXPECT_EQ(readFileBytes(dir / "keep.txt"), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "BRASK.CNF"));
}

#endif

} // namespace
} // namespace brask
