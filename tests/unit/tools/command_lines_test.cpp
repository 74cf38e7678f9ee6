// The tool command lines: file-name parts, the shell quoting that keeps a file name from running
// a command, and the lines of each tool with empty and full settings.
#include "tools/child_run.h"
#include "tools/command_lines.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brask {
namespace {

// Only dots after the last slash count: "a/b.c/x.tar.gz" keeps "b.c" in its directory and is cut
// to "x" at the first dot of the name. A file in the root keeps "/" as its directory.
TEST(CommandLines, FileNamePartsFollowTheLastSlashAndTheFirstDot) {
    struct Case {
        const char* file;
        const char* base;
        const char* dir;
        const char* stem;
    };
    const Case cases[] = {
        {"/src/prog.asm", "prog", "/src", "/src/prog"},
        {"prog.asm", "prog", "", "prog"},
        {"/prog.asm", "prog", "/", "/prog"},
        {"a/b.c/x.tar.gz", "x", "a/b.c", "a/b.c/x"},
        {"noext", "noext", "", "noext"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileBase(c.file), c.base) << c.file;
        EXPECT_EQ(fileDirectory(c.file), c.dir) << c.file;
        EXPECT_EQ(fileStem(c.file), c.stem) << c.file;
    }
}

TEST(CommandLines, EachToolsLineFromItsSettings) {
    // The settings build up through the test, so each expected line depends on the assignments
    // above it.
    ToolSettings s;
    s.assemblerName = "nasm";
    // Both empty parameter settings still leave their separating blanks, hence three in a row.
    EXPECT_EQ(compileLine(s, "/w/prog.asm"), "nasm   /w/prog.asm");
    s.assemblerDir = "/usr/bin";
    s.permanentParams = "-f elf64";
    s.assemblerParams = "-g";
    EXPECT_EQ(compileLine(s, "prog.asm"), "/usr/bin/nasm -f elf64 -g prog.asm");
    // This directory ends in a slash and must not get a second one, while "/usr/bin" above gets
    // one added.
    s.linkerDir = "/opt/ld/";
    s.linkerName = "ld";
    s.linkerParams = "-o prog";
    EXPECT_EQ(linkLine(s, "/w/prog.asm"), "/opt/ld/ld -o prog /w/prog");
    EXPECT_EQ(exe2binLine("/w/prog.asm"), "EXE2BIN /w/prog.EXE /w/prog.COM");
    s.programParams = "< in.txt";
    // A bare name needs "./", or the shell would search PATH for it. The program parameters stay
    // unquoted so that the redirection works.
    EXPECT_EQ(runLine(s, "prog.asm"), "./prog < in.txt");
    EXPECT_EQ(runLine(s, "/w/prog.asm"), "/w/prog < in.txt");
    s.debuggerName = "gdb";
    EXPECT_EQ(debuggerLine(s, "/w/prog.asm"), "gdb prog");
    // A long line is never cut.
    s.permanentParams = std::string(200, 'x');
    // "/usr/bin/nasm " is 14 characters, then come the 200, a blank, "-g", a blank and "p.asm":
    // 223.
    EXPECT_EQ(compileLine(s, "p.asm").size(), 14 + 200 + 1 + 2 + 1 + 5u);
}

TEST(CommandLines, FileNamesThatHoldShellCharactersRunNothing) {
    EXPECT_EQ(shellQuote("plain-name_1.0+x,y:z@a%b=c/d"), "plain-name_1.0+x,y:z@a%b=c/d");
    // The quoted text is closed, an escaped quote is added, and the quoting is opened again.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
    // Without the quotes an empty name would vanish from the argument list.
    EXPECT_EQ(shellQuote(""), "''");
    ToolSettings s;
    // printf ends each argument with a bar, so a name split into several arguments would show bars
    // inside it.
    s.assemblerName = "printf '%s|'";
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "brask-quote-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string file = (dir / "a$(touch x);b 'c'.asm").string();
    CapturedRun run = runCaptured("cd '" + dir.string() + "' && " + compileLine(s, file));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    // The row holds 79 characters, so the path and its bar must fit in that width.
    EXPECT_EQ(run.rows[0].substr(0, file.size() + 1), file + "|");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace brask
