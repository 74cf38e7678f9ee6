// The headless terminal hands out its script, asks its idle handler for more, then hangs up.
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// Input comes from the pushed keys first, then from whatever the idle handler adds, and a handler
// that adds nothing ends the session for good.
TEST(HeadlessTerminal, ScriptThenIdleThenHangup) {
    HeadlessTerminal terminal;
    terminal.pushKey(0x3C00);
    int idles = 0;
    terminal.setIdleHandler([&](HeadlessTerminal& t) {
        if (++idles == 1) t.pushKey('a');
    });
    using namespace std::chrono_literals;
    EXPECT_EQ(std::get<KeyEvent>(*terminal.waitInput(0ms)).key, 0x3C00);
    EXPECT_EQ(std::get<KeyEvent>(*terminal.waitInput(0ms)).key, 'a');
    EXPECT_TRUE(std::holds_alternative<HangupEvent>(*terminal.waitInput(0ms)));
    EXPECT_TRUE(std::holds_alternative<HangupEvent>(*terminal.waitInput(0ms)));
    // Four waits but two idle calls: the second added nothing, and after that hangup the handler
    // is not asked again.
    EXPECT_EQ(idles, 2);
}

TEST(HeadlessTerminal, TextShowsTrailingBlanks) {
    HeadlessTerminal terminal;
    CellBuffer screen(25);
    screen.at(1, 1).ch = 'X';
    terminal.present(screen, {});
    EXPECT_EQ(terminal.rowText(1).substr(0, 2), "X ");
    // 1 + 79 + 2 = 82 characters: the bar makes trailing blanks visible.
    EXPECT_EQ(terminal.text().substr(0, 82), "X" + std::string(79, ' ') + "|\n");
}

} // namespace
} // namespace brask
