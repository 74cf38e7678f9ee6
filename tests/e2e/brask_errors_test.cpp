// Stepping through a real assembler's errors in the real program on a pseudo-terminal: Compile
// runs nasm on a source with three errors, the cursor lands on the first error's line with its
// message on the status row, Next, Prev. and the list window reach the others, with the editor
// swapped into expanded memory and, with BRASK_NOEMS=1, into the swap file (which is gone after).
#include "brask_e2e_support.h"

#include "config/config_record.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class BraskErrors : public BraskProgramTest {
protected:
    void SetUp() override {
        BraskProgramTest::SetUp();
        ConfigRecord r;
        setConfigDefaults(r);
        r.assemblerName.set("nasm");
        r.permanentParams.set("-f elf64 -o prog.o"); // an object file of the work directory
        r.beginErrorFlag1.set("ERROR");
        r.beginErrorFlag2.set("WARNI");
        r.errorLineFlag1.set(":");
        ASSERT_EQ(writeConfigFile((dir_ / "BRASK.CNF").string(), r), 0);
        ASSERT_TRUE(writeFileBytes(dir_ / "prog.asm", "section .text\n"
                                                      "global _start\n"
                                                      "_start:\n"
                                                      "    nop\n"
                                                      "    mov eax, no_such_label\n"
                                                      "    jmp also_missing\n"
                                                      "    mov ebx, third_missing\n"));
        // The very first start of a fresh copy opens NONAME whatever it is given.
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
    }

    // The message of the error on `line` over the status row, then, after a key, the cursor there.
    void expectError(int line) {
        const std::string message = "prog.asm:" + std::to_string(line) + ": error:"; // a whole path
        EXPECT_TRUE(pty_->waitForRow(2, message)) << pty_->screenText();
        ASSERT_TRUE(pty_->sendKeys("z")); // any key: it is not typed
        EXPECT_TRUE(pty_->waitForRow(2, "Line: " + std::to_string(line) + " "))
            << pty_->screenText();
    }
};

TEST_F(BraskErrors, CompileNextPrevAndTheListReachEveryErrorInBothStores) {
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm not installed";
    for (const char* noEms : {"0", "1"}) {
        SCOPED_TRACE(std::string("BRASK_NOEMS=") + noEms);
        ASSERT_TRUE(start({"prog.asm"}, {80, 25}, {{"BRASK_NOEMS", noEms}}));
        ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
        expectError(5);
        ASSERT_TRUE(pty_->sendKeys("<AltF7>"));
        expectError(6);
        ASSERT_TRUE(pty_->sendKeys("<AltF7>"));
        expectError(7);
        ASSERT_TRUE(pty_->sendKeys("<AltF8>"));
        expectError(6);
        ASSERT_TRUE(pty_->sendKeys("<AltQ>"));
        EXPECT_TRUE(pty_->waitForRow(5, "Press <ENTER> To Select Error, or <ESC> To Quit"));
        EXPECT_NE(pty_->rowText(6).find("prog.asm:5: error:"), std::string::npos);
        EXPECT_NE(pty_->rowText(8).find("prog.asm:7: error:"), std::string::npos);
        ASSERT_TRUE(pty_->sendKeys("<Down><Down><Enter>"));
        expectError(7);
        EXPECT_EQ(pty_->rowText(2).find("Modified"), std::string::npos) << "no key was typed";
        ASSERT_TRUE(quit());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "BRASK.SWP"));
        EXPECT_EQ(readFileBytes(dir_ / "prog.asm")->substr(0, 13), "section .text");
    }
}

#endif

} // namespace
} // namespace brask
