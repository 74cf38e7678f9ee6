// The tool runner inside the shell with real tools: a compile keeps exactly the error and
// warning rows of gcc, tcc, nasm and fpc and asks for the jump to the first one; it saves a
// modified text first; a file name holding shell syntax runs nothing; the editor's screen comes
// back whole; the Parameters prompts keep a setting that is left empty.
#include "shell/tool_runner.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brask {
namespace {

// The shell's own lookup decides: `command -v` ends with 0 when the name resolves, and its output
// is thrown away. The name goes into the line as it is, so pass a single plain word.
bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// These tests call the runner directly on window 1 and then read the error list, with no scripted
// run of the whole shell.
class ToolRunner : public ShellContext {
protected:
    ToolRunner() : ShellContext("prog.c") {}

    // The text goes to disk first and is then read into window 1, so the file and the window start
    // out equal. A failed ASSERT leaves only this helper, and the calling test goes on.
    void load(const std::string& name, const std::string& text) {
        ASSERT_TRUE(writeFileBytes(dir.path() / name, text));
        long size = 0;
        app.window(1).ReadFile(name, size, kErrDosBase);
        ASSERT_EQ(app.window(1).GetLastError(), 0);
    }
    // Error entries are numbered from 1 up to and including errorCount.
    std::vector<std::string> kept() const {
        std::vector<std::string> rows;
        for (int i = 1; i <= app.errors.errorCount; ++i)
            rows.emplace_back(errorEntry(app.errors, i));
        return rows;
    }
};

TEST_F(ToolRunner, CompileKeepsExactlyTheErrorRowsOfEachTool) {
    struct Case {
        const char* tool;
        const char* params;
        const char* file;
        const char* source;
        const char* line1;             // errorLineFlag1
        // A row is compared only over the length given here, so the tail of a tool's message may
        // vary.
        std::vector<std::string> rows; // the start of each kept row
        int jump;
    };
    const Case cases[] = {
        {"gcc",
         "-Wall -c -o prog.o",
         "prog.c",
         "int main(void)\n{\n    int a = 1;\n    undefined_one = 2;\n    undefined_two = 3;\n"
         "    return undefined_three;\n}\n",
         ":",
         {"prog.c:4:5: error: 'undefined_one' undeclared",
          "prog.c:5:5: error: 'undefined_two' undeclared",
          "prog.c:6:12: error: 'undefined_three' undeclared",
          "prog.c:3:9: warning: unused variable 'a'"},
         4},
        {"tcc",
         "-Wall -c -o prog.o",
         "prog.c",
         "int main(void)\n{\n    char *p = 5;\n    foo();\n    return undefined_three;\n}\n",
         ":",
         {"prog.c:3: warning: assignment makes pointer from integer without a cast",
          "prog.c:4: warning: implicit declaration of function 'foo'",
          "prog.c:5: error: 'undefined_three' undeclared"},
         3},
        {"nasm",
         "-f elf64 -o prog.o",
         "prog.asm",
         "section .text\n\nglobal _start\n_start:\n    mov eax, no_such_label\n"
         "    jmp also_missing\n    mov ebx, third_missing\n",
         ":",
         {"prog.asm:5: error: symbol `no_such_label' not defined",
          "prog.asm:6: error: symbol `also_missing' not defined",
          "prog.asm:7: error: symbol `third_missing' not defined"},
         5},
        {"fpc",
         "",
         "prog.pas",
         "program bad;\nvar i: integer;\nbegin\n  i := 'text';\n  j := 1;\n  k := 2;\nend.\n",
         "(",
         {"prog.pas(4,8) Error: Incompatible types", "prog.pas(5,3) Error: Identifier not found",
          "prog.pas(6,3) Error: Identifier not found", "prog.pas(8) Fatal: There were 3 errors"},
         4},
    };
    for (const Case& c : cases) {
        if (!haveTool(c.tool)) {
            // A missing tool fails the test, but the remaining tools are still tried.
            ADD_FAILURE() << c.tool << " is not installed (scripts/setup installs it)";
            continue;
        }
        config.assemblerName.set(c.tool);
        config.permanentParams.set(c.params);
        // The tools write "error" and "warning" in small letters, so the expected rows also need
        // the match to ignore case. fpc's closing "Fatal: There were 3 errors" is kept because it
        // holds the word as well.
        config.beginErrorFlag1.set("ERROR");
        config.beginErrorFlag2.set("WARNI");
        config.errorLineFlag1.set(c.line1);
        config.errorLineFlag2.set("");
        load(c.file, c.source);
        compileActiveFile(app);
        std::vector<std::string> rows = kept();
        // This has to stop the test on a mismatch, because the loop below indexes c.rows by the
        // number of kept rows.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.tool;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].substr(0, c.rows[i].size()), c.rows[i]) << c.tool;
        EXPECT_TRUE(app.errors.gotoLinePending) << c.tool;
        EXPECT_EQ(app.errors.gotoLineTarget, c.jump) << c.tool;
    }
}

TEST_F(ToolRunner, CompileSavesFirstRunsNothingFromTheFileNameAndGivesTheScreenBack) {
    // With cat as the compiler, the text of the file becomes the tool's output, so the test
    // decides which rows appear.
    config.assemblerName.set("cat");
    config.beginErrorFlag1.set("BAD");
    config.errorLineFlag1.set("@");
    // Pasted unquoted into a shell line, this name would run touch and leave a file x behind.
    const std::string hostile = "a$(touch x);b.asm";
    load(hostile, "fine\n");
    // The text is typed in front of "fine" and exists only in the window. It can reach the file,
    // and so cat's output, only if the compile saves first.
    typeText("BAD@12 ");
    type({0x4400}); // F10 hands control back to the shell
    app.window(1).Process();
    // The copy is taken after the typing and before the compile, so any difference later comes
    // from the tool run.
    CellBuffer before = screen.cells();
    compileActiveFile(app);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    EXPECT_EQ(readFileBytes(dir.path() / hostile).value_or(""), "BAD@12 fine\n");
    // "BAD" selects the row and the number after "@" gives the line, so "BAD@12 fine" yields 12.
    ASSERT_EQ(app.errors.errorCount, 1);
    EXPECT_EQ(app.errors.gotoLineTarget, 12);
    EXPECT_TRUE(screen.cells() == before) << "the editor's screen comes back";
    // The tool's output stays on the separate user screen while the editor's own cells are
    // restored.
    EXPECT_EQ(app.userScreen->rowText(1, 1, 11), "BAD@12 fine");
}

class ToolMenus : public ShellRun {};

TEST_F(ToolMenus, ParametersPromptStoresATextAndKeepsTheOldOneForAnEmptyOne) {
    constexpr KeyWord kAltC = 0x2E00, kBackspace = 0x0E08;
    then([&] { type({kAltC, ch('P')}); });
    then([&] {
        EXPECT_NE(row(7).find(" Assembler/Compiler Params: "), std::string::npos) << row(7);
        typeText("-g -O2");
        type({kEnter});
    });
    then([&] {
        EXPECT_EQ(app->config.assemblerParams.view(), "-g -O2");
        type({ch('P')}); // the menu stays open at the Code pull-down
    });
    then([&] {
        // Six backspaces remove exactly the six characters of "-g -O2", so Enter confirms an empty
        // prompt.
        for (int i = 0; i < 6; ++i)
            type({kBackspace});
        type({kEnter});
    });
    then([&] {
        EXPECT_EQ(app->config.assemblerParams.view(), "-g -O2");
        type({kEsc, kAltX});
    });
    run();
}

} // namespace
} // namespace brask
