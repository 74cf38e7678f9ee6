// The File menu's commands in the editor program on a pseudo-terminal: Load with a mask and the
// file picker, Pick (Alt-F3), Last File (Alt-F6) back to the first file at its line, the list
// kept over a restart, a file named in another case than it has on disk listed once under its own
// name, Change Dir with its ERROR box, Write To, New and Directory, and a file
// that cannot be read at Load or Last File leaving the window with its text.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class FileMenuOnPty : public BraskProgramTest {
protected:
    void SetUp() override {
        BraskProgramTest::SetUp();
        for (const char* f : {"first.asm", "PROG.ASM", "other.txt"})
            writeFileBytes(dir_ / f, std::string(f) + "\nline 2\nline 3\nline 4\n");
        std::filesystem::create_directory(dir_ / "sub");
        // The first start of a fresh copy opens no file of ours; later starts open the named one.
        ASSERT_TRUE(start({}));
        ASSERT_TRUE(quit());
    }
    testing::AssertionResult status(std::string_view text) { return pty_->waitForRow(2, text); }
    // F3 and the name typed over the mask offered.
    testing::AssertionResult load(const std::string& name) {
        if (auto sent = pty_->sendKeys("<F3>"); !sent) return sent;
        if (auto asked = pty_->waitForText(" File Name : "); !asked) return asked;
        return pty_->sendKeys("<^Y>" + name + "<Enter>");
    }
};

TEST_F(FileMenuOnPty, LoadPickAndLastFileKeepTheRecentFilesOverARestart) {
    ASSERT_TRUE(start({"first.asm"}));
    ASSERT_TRUE(pty_->sendKeys("<Down><Down><F3>"));
    ASSERT_TRUE(pty_->waitForText(" File Name : *.PAS"));
    ASSERT_TRUE(pty_->sendKeys("<^Y>*.asm<Enter>"));
    ASSERT_TRUE(pty_->waitForText(dir_.path().string().substr(0, 2))); // the picker's header
    ASSERT_TRUE(pty_->waitForRow(9, "../")) << pty_->report();
    ASSERT_TRUE(pty_->waitForRow(10, "sub/")) << pty_->report(); // a frame may come in pieces
    EXPECT_EQ(pty_->rowText(9).find("other.txt"), std::string::npos) << "the mask leaves it out";
    ASSERT_TRUE(pty_->sendKeys("p<Enter>")); // the letter search, any case
    ASSERT_TRUE(status("PROG.ASM")) << pty_->report();

    ASSERT_TRUE(pty_->sendKeys("<AltF3>"));
    ASSERT_TRUE(pty_->waitForText(" Load a File ")) << pty_->report();
    ASSERT_TRUE(pty_->waitForRow(7, " PROG.ASM ")) << pty_->report();
    ASSERT_TRUE(pty_->waitForRow(8, " first.asm ")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<Esc><AltF6>")); // Last File: back at the line it was left at
    ASSERT_TRUE(status("first.asm"));
    ASSERT_TRUE(status("Line: 3")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<AltF3>"));
    ASSERT_TRUE(pty_->waitForText(" Load a File "));
    ASSERT_TRUE(pty_->waitForRow(7, " first.asm ")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<Enter>")); // the previous file is under the bar
    ASSERT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(pty_->sendKeys("<Down><AltF6>"));
    ASSERT_TRUE(status("first.asm"));
    ASSERT_TRUE(status("Line: 3"));
    ASSERT_TRUE(quit());

    ASSERT_TRUE(start()); // the last file again, and the list as it was left
    ASSERT_TRUE(status("first.asm"));
    ASSERT_TRUE(pty_->sendKeys("<AltF6>"));
    ASSERT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(status("Line: 2")) << pty_->report();
    ASSERT_TRUE(quit());
}

// A file named in another case than it has on disk (prog.asm for PROG.ASM) is listed under the
// name the window shows: Last File comes back to it at the line where it was left, and the list
// holds it once.
TEST_F(FileMenuOnPty, AFileNamedInAnotherCaseKeepsItsLineInTheRecentFiles) {
    ASSERT_TRUE(start({"prog.asm"}));
    ASSERT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(pty_->sendKeys("<Down><Down>"));
    ASSERT_TRUE(load("first.asm"));
    ASSERT_TRUE(status("first.asm"));
    ASSERT_TRUE(pty_->sendKeys("<AltF6>"));
    ASSERT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(status("Line: 3")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<AltF3>"));
    ASSERT_TRUE(pty_->waitForText(" Load a File "));
    ASSERT_TRUE(pty_->waitForRow(7, " PROG.ASM ")) << pty_->report();
    ASSERT_TRUE(pty_->waitForRow(8, " first.asm ")) << pty_->report();
    EXPECT_FALSE(pty_->contains("prog.asm")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("Load a File"); }, "the list closed"));
    ASSERT_TRUE(quit());
}

TEST_F(FileMenuOnPty, ChangeDirWriteToNewAndDirectory) {
    ASSERT_TRUE(start({"first.asm"}));
    ASSERT_TRUE(pty_->sendKeys("<AltF>c"));
    ASSERT_TRUE(pty_->waitForText(" New Directory: "));
    ASSERT_TRUE(pty_->sendKeys("<^Y>/no/such/dir<Enter>"));
    ASSERT_TRUE(pty_->waitForText("Could Not Change To Directory. Press A Key")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("x<AltF>c"));
    ASSERT_TRUE(pty_->waitForText(" New Directory: "));
    ASSERT_TRUE(pty_->sendKeys("<^Y>sub<Enter>"));

    // Write To saves the text under the new name: in the new current directory.
    ASSERT_TRUE(pty_->sendKeys("X<AltF>w"));
    ASSERT_TRUE(pty_->waitForText(" New Name: "));
    ASSERT_TRUE(pty_->sendKeys("copy.asm<Enter>"));
    ASSERT_TRUE(status("copy.asm"));
    ASSERT_TRUE(pty_->waitUntil(
        [&] { return readFileBytes(dir_ / "sub" / "copy.asm").has_value(); }, "the copy saved"));
    EXPECT_EQ(readFileBytes(dir_ / "sub" / "copy.asm"), "Xfirst.asm\nline 2\nline 3\nline 4\n");
    EXPECT_EQ(readFileBytes(dir_ / "first.asm"), "first.asm\nline 2\nline 3\nline 4\n");

    ASSERT_TRUE(pty_->sendKeys("<AltF>d"));
    ASSERT_TRUE(pty_->waitForText(" Dir Mask : *.PAS"));
    ASSERT_TRUE(pty_->sendKeys("<^Y>*.asm<Enter>"));
    ASSERT_TRUE(pty_->waitForRow(9, "copy.asm")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(pty_->waitForRow(10, "Directory"))
        << "the File pull-down stays: " << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(status("NONAME.PAS")) << pty_->report();
    ASSERT_TRUE(quit());
}

// A file that cannot be read never ends the program when a second window would show it: after a
// Load of a file too large to edit the window keeps its text and F6 opens the second window on
// that text; a file that has grown too large since it was loaded keeps the second window closed.
TEST_F(FileMenuOnPty, AFileThatCannotBeReadKeepsTheProgramRunningAtF6) {
    std::string tooLarge;
    for (int i = 0; i < 40000; ++i)
        tooLarge += "a\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "big.txt", tooLarge));
    ASSERT_TRUE(start({"other.txt"}));
    ASSERT_TRUE(pty_->sendKeys("x"));
    ASSERT_TRUE(load("big.txt"));
    ASSERT_TRUE(pty_->waitForText("Save")); // the question about the letter typed
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(pty_->waitForText("File too large to edit")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys(" <F6>"));
    ASSERT_TRUE(pty_->waitForRow(15, "other.txt")) << "the second window on the text kept";
    EXPECT_EQ(pty_->rowText(16).rfind("│other.txt ", 0), 0u) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys("<F5>"));
    ASSERT_TRUE(
        pty_->waitUntil([&] { return pty_->rowText(15).find("Line:") == std::string::npos; },
                        "the second window closed"));

    ASSERT_TRUE(writeFileBytes(dir_ / "other.txt", tooLarge));
    ASSERT_TRUE(pty_->sendKeys("<F6>"));
    ASSERT_TRUE(pty_->waitForText("File too large to edit")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys(" y"));
    ASSERT_TRUE(status("Col: 3")) << "window 1 goes on: " << pty_->report();
    EXPECT_FALSE(pty_->exited());
    EXPECT_EQ(pty_->rowText(3).rfind(" xyother.txt ", 0), 0u) << pty_->report();
}

// Last File on a file that cannot be read any more: the window keeps its text with the cursor
// where it was, and the second window then opens on that text.
TEST_F(FileMenuOnPty, LastFileThatCannotBeReadKeepsTheTextAndItsCursor) {
    ASSERT_TRUE(start({"first.asm"}));
    ASSERT_TRUE(pty_->sendKeys("<Down>"));
    ASSERT_TRUE(load("PROG.ASM"));
    ASSERT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(pty_->sendKeys("<Down><Down>"));
    ASSERT_TRUE(status("Line: 3"));
    std::string tooLarge;
    for (int i = 0; i < 40000; ++i)
        tooLarge += "a\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "first.asm", tooLarge));
    ASSERT_TRUE(pty_->sendKeys("<AltF6>"));
    ASSERT_TRUE(pty_->waitForText("File too large to edit")) << pty_->report();
    ASSERT_TRUE(pty_->sendKeys(" "));
    ASSERT_TRUE(status("Line: 3")) << pty_->report();
    EXPECT_TRUE(status("PROG.ASM"));
    ASSERT_TRUE(pty_->sendKeys("<F6>"));
    ASSERT_TRUE(pty_->waitForRow(15, "PROG.ASM")) << "the second window on the text kept";
    ASSERT_TRUE(quit());
}

#endif

} // namespace
} // namespace brask
