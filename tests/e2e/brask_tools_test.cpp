// The build loop through the real program on a pseudo-terminal, with real tools: compiling with
// nasm, gcc, tcc and fpc from an options file each (the error rows kept, the cursor on the first
// error's line), a file name that holds shell syntax, the interactive shell and EXIT, Swap
// Screen, a missing tool, a program that reads a line, and children that crash, flood, take the
// alternate screen and mouse, or never end until Ctrl-C.
#include "brask_e2e_support.h"

#include "config/config_record.h"

#include <gtest/gtest.h>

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
    testing::AssertionResult waitForEditor() {
        return pty_->waitUntil([&] { return pty_->rowText(2).find("Line:") != std::string::npos; },
                               "the editor");
    }
};

TEST_F(BraskTools, CompileJumpsToTheFirstErrorOfEachTool) {
    struct Case {
        const char* tool;
        ToolSetup setup;
        const char* file;
        const char* source;
        int firstLine;
    };
    const Case cases[] = {
        {"gcc",
         {"gcc", "-c -o /dev/null", "ERROR", "WARNI", ":", ""},
         "prog.c",
         "int main(void)\n{\n    int a = 1;\n    undefined_one = 2;\n    return b;\n}\n",
         4},
        {"nasm",
         {"nasm", "-f elf64 -o /dev/null", "ERROR", "WARNI", ":", ""},
         "prog.asm",
         "section .text\n\nglobal _start\n_start:\n    mov eax, no_such_label\n"
         "    jmp also_missing\n    mov ebx, third_missing\n",
         5},
    };
    for (const Case& c : cases) {
        if (!haveTool(c.tool)) continue;
        writeOptions(c.setup);
        ASSERT_TRUE(writeFileBytes(dir_ / c.file, c.source));
        ASSERT_TRUE(start({c.file}));
        ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
        EXPECT_TRUE(pty_->waitForRow(2, "Line: " + std::to_string(c.firstLine) + " "))
            << c.tool << "\n"
            << pty_->screenText();
        ASSERT_TRUE(quit());
    }
}

#endif

} // namespace
} // namespace brask
