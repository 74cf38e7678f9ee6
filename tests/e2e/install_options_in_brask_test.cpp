// The options files the installer writes for the Linux compilers, loaded in the real editor with
// Load Options File: a file with three errors compiles, and the cursor goes to each error's line
// in turn with Next Error.
#include "brask_e2e_support.h"

#include "install/product_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class InstalledOptionsInBrask : public BraskProgramTest {
protected:
    void SetUp() override {
        BraskProgramTest::SetUp();
        // The very first start of a fresh copy opens NONAME whatever it is given.
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
    }
};

TEST_F(InstalledOptionsInBrask, EachLinuxCompilerStepsThroughItsErrors) {
    struct Case {
        Product product;
        const char* program;
        const char* file;
        const char* source;
        std::vector<std::pair<int, std::string>> errors; // line, a text of its message
    };
    const Case cases[] = {
        {Product::Gcc,
         "gcc",
         "prog.c",
         "int main(void)\n{\n    undefined_one = 2;\n    undefined_two = 3;\n"
         "    return undefined_three;\n}\n",
         {{3, "prog.c:3:5: error: 'undefined_one'"},
          {4, "prog.c:4:5: error: 'undefined_two'"},
          {5, "prog.c:5:12: error: 'undefined_three'"}}},
        // Tiny C stops at its first error; the warnings before it are messages too.
        {Product::TinyC,
         "tcc",
         "prog.c",
         "int main(void)\n{\n    char *p = 5;\n    foo();\n    return undefined_three;\n}\n",
         {{3, "prog.c:3: warning: assignment makes pointer"},
          {4, "prog.c:4: warning: implicit declaration"},
          {5, "prog.c:5: error: 'undefined_three'"}}},
        {Product::Nasm,
         "nasm",
         "prog.asm",
         "section .text\n\nglobal _start\n_start:\n    mov eax, no_such_label\n"
         "    jmp also_missing\n    mov ebx, third_missing\n",
         {{5, "prog.asm:5: error: symbol `no_such_label'"},
          {6, "prog.asm:6: error: symbol `also_missing'"},
          {7, "prog.asm:7: error: symbol `third_missing'"}}},
        // Free Pascal closes with a Fatal message on the last line it read.
        {Product::Fpc,
         "fpc",
         "prog.pas",
         "program bad;\nvar i: integer;\nbegin\n  i := 'text';\n  j := 1;\n  k := 2;\nend.\n",
         {{4, "prog.pas(4,8) Error: Incompatible types"},
          {5, "prog.pas(5,3) Error: Identifier not found"},
          {6, "prog.pas(6,3) Error: Identifier not found"},
          {8, "prog.pas(8) Fatal: There were 3 errors"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string path = std::string("/usr/bin/") + c.program;
        if (::access(path.c_str(), X_OK) != 0) {
            ADD_FAILURE() << c.program << " is not installed (scripts/setup installs it)";
            continue;
        }
        FoundProduct found{c.product, path};
        ConfigRecord record{};
        setProductFields(record, found, dir_.path().string());
        const std::string cnf = optionsFileName(found);
        ASSERT_EQ(writeConfigFile((dir_ / cnf).string(), record), 0);
        ASSERT_TRUE(writeFileBytes(dir_ / c.file, c.source));
        ASSERT_TRUE(start({c.file}));

        ASSERT_TRUE(pty_->sendKeys("<AltO>l"));
        ASSERT_TRUE(pty_->waitForRow(5, " File Name : "));
        ASSERT_TRUE(pty_->sendKeys("<^Y>" + cnf + "<Enter>"));
        ASSERT_TRUE(
            pty_->waitUntil([&] { return pty_->rowText(5).find("File Name") == std::string::npos; },
                            "the name box closed"));
        ASSERT_TRUE(pty_->sendKeys("<Esc><AltF9>"));
        stepThroughErrors(c.errors);
        ASSERT_TRUE(quit());
    }
}

#endif

} // namespace
} // namespace brask
