// The build loop through the real program on a pseudo-terminal, with real tools: compiling with
// nasm, gcc, tcc and fpc from an options file each (the error rows kept, the cursor on the first
// error's line), a file name that holds shell syntax, the interactive shell and EXIT, Swap
// Screen, a missing tool, a program that reads a line, and children that crash, flood, take the
// alternate screen and mouse, never end or stop themselves until Ctrl-C.
#include "brask_e2e_support.h"

#include "config/config_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

bool haveTool(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct ToolSetup {
    const char* assembler;
    const char* params;
    const char* begin1;
    const char* begin2;
    const char* line1;
    const char* line2;
};

class BraskTools : public BraskProgramTest {
protected:
    void writeOptions(const ToolSetup& t, const char* programParams = "") {
        ConfigRecord r;
        setConfigDefaults(r);
        r.assemblerName.set(t.assembler);
        r.permanentParams.set(t.params);
        r.beginErrorFlag1.set(t.begin1);
        r.beginErrorFlag2.set(t.begin2);
        r.errorLineFlag1.set(t.line1);
        r.errorLineFlag2.set(t.line2);
        r.programParams.set(programParams);
        ASSERT_EQ(writeConfigFile((dir_ / "BRASK.CNF").string(), r), 0);
    }
    void SetUp() override {
        BraskProgramTest::SetUp();
        // The very first start of a fresh copy opens NONAME whatever it is given.
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
    }
    std::string status() const { return pty_->rowText(2); }
    // The child's screen with its text was shown, and then the editor's again.
    testing::AssertionResult waitForChildThenEditor(const std::string& text) {
        return pty_->waitUntil(
            [&] {
                return pty_->transcript().find(text) != std::string::npos &&
                       pty_->rowText(2).find("Line:") != std::string::npos;
            },
            "the child's screen with \"" + text + "\", then the editor");
    }
    testing::AssertionResult waitForEditor() {
        return pty_->waitUntil([&] { return pty_->rowText(2).find("Line:") != std::string::npos; },
                               "the editor");
    }
};

TEST_F(BraskTools, CompileKeepsEachToolsErrorsAndNextErrorStepsThroughTheirLines) {
    struct Case {
        const char* tool;
        ToolSetup setup;
        const char* file;
        const char* source;
        std::vector<std::pair<int, std::string>> errors; // line, a text of its message
    };
    const Case cases[] = {
        {"gcc",
         {"gcc", "-Wall -c -o prog.o", "ERROR", "WARNI", ":", ""},
         "prog.c",
         "int main(void)\n{\n    int a = 1;\n    undefined_one = 2;\n    undefined_two = 3;\n"
         "    return undefined_three;\n}\n",
         {{4, "prog.c:4:5: error: 'undefined_one'"},
          {5, "prog.c:5:5: error: 'undefined_two'"},
          {6, "prog.c:6:12: error: 'undefined_three'"},
          {3, "prog.c:3:9: warning: unused variable 'a'"}}},
        {"tcc",
         {"tcc", "-Wall -c -o prog.o", "ERROR", "WARNI", ":", ""},
         "prog.c",
         "int main(void)\n{\n    char *p = 5;\n    foo();\n    return undefined_three;\n}\n",
         {{3, "prog.c:3: warning: assignment makes pointer"},
          {4, "prog.c:4: warning: implicit declaration"},
          {5, "prog.c:5: error: 'undefined_three'"}}},
        {"nasm",
         {"nasm", "-f elf64 -o prog.o", "ERROR", "WARNI", ":", ""},
         "prog.asm",
         "section .text\n\nglobal _start\n_start:\n    mov eax, no_such_label\n"
         "    jmp also_missing\n    mov ebx, third_missing\n",
         {{5, "prog.asm:5: error: symbol `no_such_label'"},
          {6, "prog.asm:6: error: symbol `also_missing'"},
          {7, "prog.asm:7: error: symbol `third_missing'"}}},
        {"fpc",
         {"fpc", "", "ERROR", "", "(", ""},
         "prog.pas",
         "program bad;\nvar i: integer;\nbegin\n  i := 'text';\n  j := 1;\n  k := 2;\nend.\n",
         {{4, "prog.pas(4,8) Error: Incompatible types"},
          {5, "prog.pas(5,3) Error: Identifier not found"},
          {6, "prog.pas(6,3) Error: Identifier not found"},
          {8, "prog.pas(8) Fatal: There were 3 errors"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        if (!haveTool(c.tool)) {
            ADD_FAILURE() << c.tool << " is not installed (scripts/setup installs it)";
            continue;
        }
        writeOptions(c.setup);
        ASSERT_TRUE(writeFileBytes(dir_ / c.file, c.source));
        ASSERT_TRUE(start({c.file}));
        ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
        stepThroughErrors(c.errors);
        ASSERT_TRUE(waitForEditor());
        ASSERT_TRUE(quit());
    }
}

TEST_F(BraskTools, AFileNameWithShellSyntaxCompilesWithoutRunningIt) {
    writeOptions({"nasm", "-f elf64 -o prog.o", "ERROR", "", ":", ""});
    const std::string name = "a$(touch x);b.asm";
    ASSERT_TRUE(writeFileBytes(dir_ / name, "section .text\n\n    jmp nowhere\n"));
    ASSERT_TRUE(start({name}));
    ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
    EXPECT_TRUE(pty_->waitForRow(2, "b.asm:3: error: symbol `nowhere'"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    EXPECT_TRUE(pty_->waitForRow(2, "Line: 3 "));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
    ASSERT_TRUE(quit());
}

TEST_F(BraskTools, AMissingToolLeavesTheShellsMessageForSwapScreen) {
    writeOptions({"nosuchtool", "", "ERROR", "", ":", ""});
    ASSERT_TRUE(writeFileBytes(dir_ / "prog.asm", "nop\n"));
    ASSERT_TRUE(start({"prog.asm"}));
    ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
    ASSERT_TRUE(waitForChildThenEditor("not found"));
    ASSERT_TRUE(pty_->sendKeys("<AltF5>"));
    EXPECT_TRUE(pty_->waitForRow(1, "nosuchtool: not found"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    EXPECT_TRUE(pty_->waitForRow(1, "File    Edit"));
    ASSERT_TRUE(waitForEditor());
    ASSERT_TRUE(quit());
}

// Run starts ./prog for prog.txt: each case is a script of that name.
TEST_F(BraskTools, ChildrenThatReadCrashFloodOrTakeTheTerminalLeaveTheEditorWhole) {
    struct Case {
        const char* what;
        const char* script;
        const char* whileRunning; // seen live, then `keys` typed to the child
        const char* keys;
        const char* afterwards; // on the child's screen at its end, shown by Swap Screen
        std::uint8_t attr = 0;  // the colour it is shown in there, when not 0
    };
    const Case cases[] = {
        {"reads a line", "printf 'Name? '; read n; echo \"Hello $n\"", "Name?", "Bob<Enter>",
         "Hello Bob"},
        {"killed by a signal", "echo dying; kill -KILL $$", nullptr, nullptr, "dying"},
        {"floods", "seq 1 200000; echo flood-done", nullptr, nullptr, "flood-done"},
        {"writes in colour", "printf '\\033[1;31mbright-red\\033[m\\n'", nullptr, nullptr,
         "bright-red", 0x0C},
        {"takes the alternate screen and the mouse",
         "printf '\\033[?1049h\\033[?1000h\\033[?1006h\\033[?1hin-alt'; sleep 0.2", nullptr,
         nullptr, "in-alt"},
        {"never ends until Ctrl-C", "echo running; exec sleep 1000", "running", "<^C>", "running"},
        {"stops itself until Ctrl-C", "echo stopping; kill -STOP $$; sleep 1000", "stopping",
         "<^C>", "stopping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(dir_ / "prog", std::string("#!/bin/sh\n") + c.script + "\n"));
        std::filesystem::permissions(dir_ / "prog", std::filesystem::perms::owner_all);
        ASSERT_TRUE(writeFileBytes(dir_ / "prog.txt", "text\n"));
        ASSERT_TRUE(start({"prog.txt"}));
        int modeBefore = pty_->mouseMode();
        ASSERT_TRUE(pty_->sendKeys("<AltF4>"));
        if (c.whileRunning) {
            ASSERT_TRUE(pty_->waitForText(c.whileRunning));
            ASSERT_TRUE(pty_->sendKeys(c.keys));
        }
        ASSERT_TRUE(waitForChildThenEditor(c.afterwards));
        // The editor's own terminal state is as it was: its screen, its mouse mode, its keys.
        EXPECT_TRUE(pty_->altScreen());
        EXPECT_EQ(pty_->mouseMode(), modeBefore);
        ASSERT_TRUE(pty_->sendKeys("<Up>"));
        ASSERT_TRUE(pty_->sendKeys("<End>"));
        EXPECT_TRUE(pty_->waitForRow(2, "Col: 5 "));
        if (c.afterwards) {
            ASSERT_TRUE(pty_->sendKeys("<AltF5>"));
            EXPECT_TRUE(pty_->waitForText(c.afterwards));
            if (c.attr) {
                std::optional<int> row = pty_->findRow(c.afterwards);
                ASSERT_TRUE(row);
                int column = static_cast<int>(pty_->rowText(*row).find(c.afterwards)) + 1;
                EXPECT_EQ(pty_->attrAt(*row, column), c.attr);
            }
            ASSERT_TRUE(pty_->sendKeys("<Esc>"));
            ASSERT_TRUE(waitForEditor());
        }
        ASSERT_TRUE(quit());
    }
}

TEST_F(BraskTools, TheInteractiveShellSaysHowToComeBackAndExitReturns) {
    ASSERT_TRUE(start({"notes.txt"}));
    ASSERT_TRUE(pty_->sendKeys("<AltZ>"));
    ASSERT_TRUE(pty_->waitForText("Type EXIT For BRASK"));
    ASSERT_TRUE(pty_->sendKeys("echo in-the-shell<Enter>"));
    ASSERT_TRUE(pty_->waitForText("in-the-shell"));
    ASSERT_TRUE(pty_->sendKeys("EXIT<Enter>"));
    ASSERT_TRUE(waitForEditor());
    EXPECT_TRUE(pty_->waitForRow(1, "File    Edit"));
    ASSERT_TRUE(quit());
}

// No job control stands above the shell to continue it: Ctrl-C does, and the shell goes on.
TEST_F(BraskTools, AShellThatSuspendsItselfGoesOnAtCtrlC) {
    if (!haveTool("bash")) GTEST_SKIP() << "no bash";
    ASSERT_TRUE(start({"notes.txt"}, {80, 25}, {{"SHELL", "/bin/bash"}}));
    ASSERT_TRUE(pty_->sendKeys("<AltZ>"));
    ASSERT_TRUE(pty_->waitForText("Type EXIT For BRASK"));
    ASSERT_TRUE(pty_->sendKeys("suspend<Enter>"));
    ASSERT_TRUE(pty_->waitForText("suspend"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the shell has stopped
    ASSERT_TRUE(pty_->sendKeys("<^C>"));
    ASSERT_TRUE(pty_->sendKeys("echo going-$((1+1))<Enter>"));
    ASSERT_TRUE(pty_->waitForText("going-2"));
    ASSERT_TRUE(pty_->sendKeys("EXIT<Enter>"));
    ASSERT_TRUE(waitForEditor());
    ASSERT_TRUE(quit());
}

#endif

} // namespace
} // namespace brask
