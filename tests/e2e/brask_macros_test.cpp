// Keystroke macros in the real program on a pseudo-terminal: macro A typed in the key editor with
// an Enter and an arrow inside it, saved to BRASK.MAC, and played by Alt-1 after a restart.
#include "brask_e2e_support.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <chrono>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class MacrosOnPty : public BraskProgramTest {};

TEST_F(MacrosOnPty, AMacroTypedSavedAndPlayedAfterARestart) {
    ASSERT_TRUE(start({"m.txt"}));
    ASSERT_TRUE(openKeyEditor('a'));
    EXPECT_TRUE(pty_->waitForText("<^\\> for literal"));
    // Ctrl-\ switches literal mode on and off around the Enter and the Up.
    ASSERT_TRUE(pty_->sendKeys("ab<^\\><Enter><Up><^\\>c"));
    ASSERT_TRUE(pty_->waitForText("ab<Enter><Up>c"));
    EXPECT_TRUE(pty_->contains(" Command "));
    ASSERT_TRUE(closeKeyEditor('a'));
    ASSERT_TRUE(pty_->sendKeys("s")); // the Macros pull-down stays open: Save
    ASSERT_TRUE(pty_->waitUntil(
        [&] { return std::filesystem::exists(userDirectory() / "BRASK.MAC"); }, "BRASK.MAC"));
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc>"));
    ASSERT_TRUE(quit());

    ASSERT_TRUE(start({"m.txt"}));
    ASSERT_TRUE(pty_->sendKeys("<Alt1>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(3).substr(1, 4) == "cab "; },
                                "the macro played"));
    EXPECT_EQ(pty_->rowText(4).substr(1, 4), "    "); // the Enter made line 2
    EXPECT_TRUE(pty_->waitForRow(2, "Line: 1"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>n")); // quit without saving the text
    ASSERT_TRUE(pty_->waitForExit());
}

// A macro defined and never saved is still there after a tool run: the table is kept in memory,
// not read back from BRASK.MAC.
TEST_F(MacrosOnPty, AToolRunKeepsAnUnsavedMacro) {
    ASSERT_TRUE(start({"m.pas"}));
    ASSERT_TRUE(openKeyEditor('b'));
    ASSERT_TRUE(pty_->sendKeys("kept"));
    ASSERT_TRUE(closeKeyEditor('b'));
    // The tool: the interactive shell of Oper. System, left with exit.
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc><AltF>o"));
    ASSERT_TRUE(pty_->waitForText("Type EXIT For BRASK"));
    pty_->sendBytes("exit\r");
    ASSERT_TRUE(pty_->waitUntil(
        [&] {
            return pty_->rowText(2).find("Line:") != std::string::npos &&
                   !pty_->contains("Type EXIT For BRASK");
        },
        "the editor back"));
    ASSERT_TRUE(pty_->sendKeys("<Alt2>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(3).substr(1, 5) == "kept "; },
                                "the macro played after the run"));
    EXPECT_FALSE(std::filesystem::exists(userDirectory() / "BRASK.MAC"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>n"));
    ASSERT_TRUE(pty_->waitForExit());
}

// A hang-up while the key editor enters every key literally: the editor is left as if cancelled,
// the program winds down and the unsaved text is kept beside its file.
TEST_F(MacrosOnPty, AHangUpInTheKeyEditorsLiteralModeKeepsTheText) {
    ASSERT_TRUE(start()); // the first start edits NONAME
    ASSERT_TRUE(pty_->sendKeys("new"));
    ASSERT_TRUE(openKeyEditor('a'));
    ASSERT_TRUE(pty_->sendKeys("<^\\>"));
    ASSERT_TRUE(pty_->waitForText(" Literal "));
    pty_->hangUp();
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(readFileBytes(dir_ / "NONAME.save").value_or("").substr(0, 3), "new");
}

// A macro that runs itself (its last keys choose Run and its own letter) plays for ever: Esc
// typed meanwhile stops it and the editor takes keys again; a hang-up meanwhile ends the program.
class SelfPlayingMacroOnPty : public BraskProgramTest {
protected:
    void defineAndPlay() {
        ASSERT_TRUE(start({"m.txt"}));
        ASSERT_TRUE(openKeyEditor('a'));
        ASSERT_TRUE(pty_->sendKeys("x<AltM>ra"));
        ASSERT_TRUE(pty_->waitForText("x<AltM>ra"));
        ASSERT_TRUE(closeKeyEditor('a'));
        ASSERT_TRUE(pty_->sendKeys("<Esc><Esc><Alt1>"));
        ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(3).substr(1, 3) == "xxx"; },
                                    "the macro playing"));
    }
};

TEST_F(SelfPlayingMacroOnPty, EscStopsIt) {
    defineAndPlay();
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    // The terminal is read only now and then while the macro plays: what is typed then arrives
    // as one piece (Esc Esc [H would be Alt-Home). Once it has stopped, keys are read as typed.
    for (auto until = std::chrono::steady_clock::now() + Screen::kPlayingLookInterval * 3;
         std::chrono::steady_clock::now() < until;)
        pty_->pump(std::chrono::milliseconds(10));
    // Stopped wherever it was (the editor, the menu or the list): Esc leaves the menu, and the
    // editor takes keys again.
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(pty_->waitUntil(
        [&] {
            return pty_->rowText(1).find("\u25BA") == std::string::npos &&
                   !pty_->contains(") <ALT> - ");
        },
        "the menu closed"));
    ASSERT_TRUE(pty_->sendKeys("<Home>"));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 1 "));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(pty_->waitForText("(Y/N)"));
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(pty_->waitForExit());
}

TEST_F(SelfPlayingMacroOnPty, AHangUpEndsTheProgram) {
    defineAndPlay();
    pty_->hangUp();
    EXPECT_TRUE(pty_->waitForExit());
}

#endif

} // namespace
} // namespace brask
