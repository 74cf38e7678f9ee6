// A tool run whose editor memory cannot be read back: the program writes the recovery copies of
// the modified texts and ends with exit code 1, leaving the swap file that holds the image.
#include "shell/exit_handler.h"
#include "shell_run_fixture.h"
#include "tools/swap_run.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// The swap file's pieces after the first one cannot be read back.
struct UnreadableTail : SwapSystem {
    long readPiece(int handle, std::uint8_t* data, std::size_t n, long long offset) override {
        if (offset > 0) return -1;
        return SwapSystem::readPiece(handle, data, n, offset);
    }
};

class SwapFailure : public ShellRun {};

TEST_F(SwapFailure, ReadingTheImageBackFailsAfterTheRecoveryCopies) {
    block.firstStartState = kFirstStartDone;
    then([&] { typeText("typed before the tool"); });
    then([&] {
        UnreadableTail services;
        app->swap.system = &services;
        app->swap.expandedAllowed = false;
        EXPECT_EXIT(
            {
                ExitHandlerScope scope(*app);
                runSwapped(app->swap, [] { return 0; }, {});
            },
            ::testing::ExitedWithCode(kExitSwapInFailed), "");
        app->swap.system = &systemSwapServices();
        type({kAltX, ch('n')});
    });
    run({"a.txt"});
    EXPECT_EQ(file("a.txt.save"), "typed before the tool");
    EXPECT_TRUE(exists("BRASK.SWP")) << "the image is still on the disk";
    EXPECT_FALSE(exists("a.txt"));
}

} // namespace
} // namespace brask
