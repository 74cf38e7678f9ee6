// brask --keys on a pseudo-terminal: the bytes tmux sends for BRASK's keys arrive as the key
// words and names BRASK expects, and three Esc presses end it.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class KeyDoctorOnPty : public BraskProgramTest {};

TEST_F(KeyDoctorOnPty, NamesTheKeysTmuxSends) {
    // Bytes as tmux 3.3a sends them to a pane (measured), and the key words they must become.
    struct Row {
        const char* tmuxKey;
        std::string bytes;
        const char* word;
        const char* name;
    };
    const Row rows[] = {
        {"F1", "\x1bOP", "3B00", "<F1>"},
        {"F5", "\x1b[15~", "3F00", "<F5>"},
        {"F10", "\x1b[21~", "4400", "<F10>"},
        {"F12", "\x1b[24~", "8600", "<F12>"},
        {"M-F4", "\x1b[1;3S", "6B00", "<AltF4>"},
        {"M-F9", "\x1b[20;3~", "7000", "<AltF9>"},
        {"Up", "\x1b[A", "4800", "<Up>"},
        {"Home", "\x1b[1~", "4700", "<Home>"},
        {"PPage", "\x1b[5~", "4900", "<PgUp>"},
        {"DC", "\x1b[3~", "5300", "<Del>"},
        {"C-Left", "\x1b[1;5D", "7300", "<^Left>"},
        {"C-PPage", "\x1b[5;5~", "8400", "<^PgUp>"},
        {"M-x", "\x1bx", "2D00", "<AltX>"},
        {"M-1",
         "\x1b"
         "1",
         "7800", "<Alt1>"},
        {"BSpace", "\x7f", "0E08", "<BkSp>"},
        {"C-k", "\x0b", "250B", "<^K>"},
    };
    PtyOptions options;
    options.argv = {program().string(), "--keys"};
    options.workDir = dir_.path();
    pty_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty_->start(options));
    ASSERT_TRUE(pty_->waitForText("Esc three times in a row quits"));
    for (const Row& r : rows) {
        pty_->sendBytes(r.bytes);
        ASSERT_TRUE(pty_->waitUntil(
            [&] { return pty_->rowText(12).find(r.word) != std::string::npos; }, r.tmuxKey));
        std::string line = pty_->rowText(12);
        EXPECT_NE(line.find(std::string(r.word) + "  " + r.name), std::string::npos)
            << r.tmuxKey << ": " << line;
    }
    EXPECT_NE(pty_->rowText(12).find("0b "), std::string::npos); // the byte that came
    for (int row = 14; row <= 18; ++row) // delivered keys leave the list of missing ones
        EXPECT_EQ(pty_->rowText(row).find("<AltF9>"), std::string::npos) << pty_->rowText(row);
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
}

// A click as a hand makes it: the press and the release come in reads of their own. While the
// button is held there is no click yet (the doctor took one from the empty list and crashed); at
// the release the click is shown.
TEST_F(KeyDoctorOnPty, AClickPressedAndReleasedApartIsShownOnce) {
    PtyOptions options;
    options.argv = {program().string(), "--keys"};
    options.workDir = dir_.path();
    pty_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty_->start(options));
    ASSERT_TRUE(pty_->waitForText("Esc three times in a row quits"));
    ASSERT_NE(pty_->mouseMode(), 0);
    pty_->mousePress(10, 5);
    pty_->pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(pty_->exited()) << pty_->report();
    pty_->mouseRelease(10, 5);
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(12).find("EF00") != std::string::npos; },
                                "the click"));
    EXPECT_NE(pty_->rowText(12).find("mouse click"), std::string::npos) << pty_->rowText(12);
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
}

#endif

} // namespace
} // namespace brask
