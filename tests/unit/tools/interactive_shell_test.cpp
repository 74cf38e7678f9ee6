// The interactive shell in sh, dash and bash: its prompt carries the way back, EXIT ends it, and
// the editor's own environment stays as it was.
#include "tools/child_run.h"
#include "tools/interactive_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brask {
namespace {

// Types one line and then nothing.
class LineTyper : public ChildRunHost {
public:
    // The carriage return is the Enter that makes the shell act on the line.
    explicit LineTyper(std::string line) : line_(std::move(line) + "\r") {}
    std::optional<InputEvent> pollInput() override {
        if (next_ >= line_.size()) return std::nullopt;
        // Going through unsigned char keeps a byte above 127 from being sign-extended into the
        // key's scan code half.
        unsigned char c = static_cast<unsigned char>(line_[next_++]);
        return KeyEvent{c == '\r' ? KeyWord(0x1C0D) : KeyWord(c)};
    }

private:
    std::string line_;
    std::size_t next_ = 0;
};

TEST(InteractiveShell, PromptsWithTheWayBackAndEndsOnExitInEachShell) {
    const char* saved = std::getenv("SHELL");
    // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
    std::string savedShell = saved ? saved : "";
    for (const char* shell : {"/bin/sh", "/bin/dash", "/bin/bash"}) {
        // Shells that are not installed are skipped.
        if (!std::filesystem::exists(shell)) continue;
        setenv("SHELL", shell, 1);
        unsetenv("COMSPEC");
        InteractiveShell interactive;
        ChildOptions options;
        ASSERT_TRUE(interactive.prepare(options));
        std::string file = interactive.startupFile();
        // The mask drops the set-id and sticky bits, leaving plain permissions to compare with
        // 0600.
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ChildScreen screen(25);
        LineTyper typer("EXIT");
        ChildRunLimits limits;
        // A shell that never acts on EXIT then shows up as timedOut instead of blocking the test.
        limits.timeLimit = std::chrono::seconds(10);
        ChildRunResult result = runChild(screen, options, &typer, limits);
        EXPECT_FALSE(result.timedOut) << shell;
        EXPECT_EQ(result.exit, (ChildExit{true, 0, 0})) << shell;
        std::string all;
        for (const std::string& row : captureRows(screen))
            all += row + "\n";
        EXPECT_NE(all.find("Type EXIT For BRASK"), std::string::npos) << shell << "\n" << all;
        // sh and dash take their startup file from ENV, so it may be set for the child but must
        // not appear in the editor's own environment.
        EXPECT_EQ(std::getenv("ENV"), nullptr);
    }
    setenv("SHELL", savedShell.c_str(), 1);
}

} // namespace
} // namespace brask
