// The real program's drawing on a terminal: after each step of a session the screen, drawn as
// changes, equals what a full redraw of the same frame shows (forced by a size change back and
// forth); a stop from outside gives the terminal back and the continued program takes it over
// again with its screen whole.
#include "brask_e2e_support.h"

#include <csignal>
#include <fstream>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

using namespace std::chrono_literals;

class RenderOnPty : public BraskProgramTest {
protected:
    // The sample text, and the program past its first start (which opens no file of ours).
    void writeSample() {
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
        std::ofstream out(dir_.path() / "PROG.ASM", std::ios::binary);
        for (int i = 0; i < 2500; ++i) {
            std::string line = i % 25 == 24 ? "proc_" + std::to_string(i) + ":"
                                            : "        mov ax, " + std::to_string(i);
            if (i % 7 == 0) line.resize(24, ' '), line += "; " + std::to_string(i);
            out << line << "\r\n";
        }
    }
    // The screen with the clock's cells blanked: it may tick between two looks.
    CellBuffer screen() const {
        CellBuffer cells = pty_->cells();
        for (int c = 70; c <= 80; ++c)
            cells.at(1, c) = Cell{' ', 0};
        return cells;
    }
    // Lets the output rest, then reads what it shows.
    CellBuffer settled() {
        for (std::size_t seen = ~std::size_t{0}; seen != pty_->transcript().size();) {
            seen = pty_->transcript().size();
            pty_->pump(150ms);
        }
        return screen();
    }
    // The screen as a full redraw of the program's current frame shows it.
    CellBuffer redrawn() {
        pty_->resize({81, 25});
        settled();
        std::size_t before = pty_->transcript().size();
        pty_->resize({80, 25});
        // A full redraw starts by clearing the screen (the entry's clear: xterm's here).
        EXPECT_TRUE(pty_->waitUntil(
            [&] { return pty_->transcript().find("\x1b[2J", before) != std::string::npos; },
            "the full redraw"));
        return settled();
    }
};

std::string firstDifference(const CellBuffer& a, const CellBuffer& b) {
    for (int r = 1; r <= a.rows(); ++r)
        for (int c = 1; c <= a.columns(); ++c)
            if (!(a.at(r, c) == b.at(r, c)))
                return "row " + std::to_string(r) + " column " + std::to_string(c);
    return {};
}

TEST_F(RenderOnPty, EveryStepShowsWhatAFullRedrawShows) {
    ASSERT_NO_FATAL_FAILURE(writeSample());
    ASSERT_TRUE(start({"PROG.ASM"}));
    const char* steps[] = {
        "<^J>l",
        "<^Y>1200<Enter>",
        "x",
        "<BkSp>",
        "ab<Enter>c",
        "<Home><BkSp>",
        "<^X><^X><^X>",
        "<^X><^X><^X><^X><^X><^X><^X><^X><^X><^X><^X>",
        "<^E><^E><^E><^E><^E><^E><^E><^E><^E><^E><^E><^E><^E><^E><^E>",
        "<^C>",
        "<^R>",
        "<^Q>c",
        "<^Q>r",
        "<F10>",
        "<Right><Right>",
        "<Esc><Esc>",
        "<F6>",
        "<Down>y",
        "<F6>",
        "<AltI>",
        "<Esc>",
    };
    for (const char* step : steps) {
        ASSERT_TRUE(pty_->sendKeys(step));
        CellBuffer changes = settled();
        int row = pty_->cursorRow(), column = pty_->cursorColumn();
        bool visible = pty_->cursorVisible();
        CellBuffer whole = redrawn();
        EXPECT_EQ(firstDifference(changes, whole), "") << "after " << step << "\n"
                                                       << pty_->report();
        EXPECT_EQ(visible, pty_->cursorVisible()) << step;
        if (visible && pty_->cursorVisible()) {
            EXPECT_EQ(row, pty_->cursorRow()) << step;
            EXPECT_EQ(column, pty_->cursorColumn()) << step;
        }
    }
    // Both windows hold the changed text: each asks whether to save it.
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    for (int i = 0; i < 2 && pty_->waitForText("Save (Y/N)"); ++i) {
        ASSERT_TRUE(pty_->sendKeys("n"));
        pty_->pump(300ms);
    }
    EXPECT_TRUE(pty_->waitForExit()) << pty_->report();
}

// The program is its session's leader here, so the kernel does not really stop it (an orphaned
// group is never stopped): what it writes shows the terminal given back and taken again.
TEST_F(RenderOnPty, AStopFromOutsideGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(writeSample());
    ASSERT_TRUE(start({"PROG.ASM"}));
    CellBuffer before = settled();
    int pid = programPid(program());
    ASSERT_GT(pid, 0);
    std::size_t mark = pty_->transcript().size();
    ::kill(pid, SIGTSTP);
    auto after = [&](const char* bytes, std::size_t from) {
        return pty_->transcript().find(bytes, from);
    };
    ASSERT_TRUE(pty_->waitUntil([&] { return after("\x1b[?1049l", mark) != std::string::npos; },
                                "the normal screen"));
    std::size_t back = after("\x1b[?1049l", mark);
    for (const char* mode : {"\x1b[?2004l", "\x1b[?1000l", "\x1b[?25h"})
        EXPECT_LT(after(mode, mark), back) << "before the normal screen: " << mode;
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(pty_->waitUntil([&] { return after("\x1b[?1049h", back) != std::string::npos; },
                                "the program's screen again"));
    EXPECT_NE(after("\x1b[?2004h", back), std::string::npos); // its modes again
    EXPECT_TRUE(pty_->altScreen());
    EXPECT_EQ(firstDifference(settled(), before), "") << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("x"));
    EXPECT_TRUE(pty_->waitForText("x        mov ax, 0"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>n"));
    EXPECT_TRUE(pty_->waitForExit());
}

// Swap Screen before any tool has run shows the terminal's own screen until a key comes: a size
// change or a stop and continue meanwhile leaves it shown (the editor's frame came back over it,
// and the next key, taken as the end of Swap Screen, was not typed), and the key ends it.
TEST_F(RenderOnPty, SwapScreenStaysOnTheUsersScreenThroughASizeChangeAndAStop) {
    ASSERT_NO_FATAL_FAILURE(writeSample());
    ASSERT_TRUE(start({"PROG.ASM"}));
    CellBuffer before = settled();
    ASSERT_TRUE(pty_->sendKeys("<AltF5>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->altScreen(); }, "the user's screen"));
    pty_->resize({90, 30});
    settled();
    EXPECT_FALSE(pty_->altScreen()) << "after a size change";
    int pid = programPid(program());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTSTP);
    settled();
    ::kill(pid, SIGCONT);
    settled();
    EXPECT_FALSE(pty_->altScreen()) << "after a stop and continue";
    pty_->resize({80, 25});
    ASSERT_TRUE(pty_->sendKeys("x")); // ends Swap Screen, is not typed
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->altScreen(); }, "the editor's screen"));
    EXPECT_EQ(firstDifference(settled(), before), "") << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    EXPECT_TRUE(pty_->waitForExit());
}

#endif

} // namespace
} // namespace brask
