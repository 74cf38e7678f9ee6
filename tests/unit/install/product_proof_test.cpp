// The Linux compilers under the options files the installer writes: the proof passes, and the
// compile, link and run lines BRASK builds from the record make a program that runs.
#include "install/product_proof.h"

#include "support/scratch_dir.h"
#include "support/scratch_home.h"
#include "tools/child_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {
namespace {

struct LinuxCase {
    Product product;
    const char* program; // in /usr/bin
    const char* file;
    const char* source; // exits with status 7
};

const LinuxCase kLinuxCases[] = {
    {Product::Gcc, "gcc", "seven.c", "int main(void) { return 7; }\n"},
    {Product::TinyC, "tcc", "seven.c", "int main(void) { return 7; }\n"},
    {Product::Nasm, "nasm", "seven.asm",
     "section .text\nglobal _start\n_start:\n    mov eax, 60\n    mov edi, 7\n    syscall\n"},
    {Product::Fpc, "fpc", "seven.pas", "program seven;\nbegin\n  halt(7);\nend.\n"},
};

bool installed(const char* program) {
    return ::access((std::string("/usr/bin/") + program).c_str(), X_OK) == 0;
}

TEST(ProductProof, LinuxCompilersPassTheirProof) {
    for (const LinuxCase& c : kLinuxCases) {
        SCOPED_TRACE(c.program);
        if (!installed(c.program)) continue;
        ConfigRecord record{};
        FoundProduct found{c.product, std::string("/usr/bin/") + c.program};
        setProductFields(record, found, "/w");
        ProofResult proof = proveProduct(record, found);
        EXPECT_TRUE(proof.tried) << proof.note;
        EXPECT_TRUE(proof.compiled) << proof.note;
        EXPECT_TRUE(proof.errorLineFound) << proof.errorLine << " " << proof.note;
    }
}

TEST(ProductProof, CompileLinkAndRunMakeARunningProgram) {
    for (const LinuxCase& c : kLinuxCases) {
        SCOPED_TRACE(c.program);
        if (!installed(c.program)) continue;
        ScratchDir dir;
        CurrentDirectory inside(dir.path());
        ASSERT_TRUE(writeFileBytes(dir / c.file, c.source));
        ConfigRecord record{};
        setProductFields(record, {c.product, std::string("/usr/bin/") + c.program}, "/w");
        ToolSettings tools = toolSettings(record);
        CapturedRun compiled = runCaptured(compileLine(tools, c.file));
        ASSERT_TRUE(compiled.result.exit.exited && compiled.result.exit.code == 0);
        if (!record.linkerName.empty()) {
            CapturedRun linked = runCaptured(linkLine(tools, c.file));
            ASSERT_EQ(linked.result.exit.code, 0) << linkLine(tools, c.file);
        }
        CapturedRun ran = runCaptured(runLine(tools, c.file));
        EXPECT_EQ(ran.result.exit.code, 7) << runLine(tools, c.file);
    }
}

// A C compiler links with itself: one found outside PATH, in a directory with shell characters,
// while another program of its name comes first in PATH, still makes the running program.
TEST(ProductProof, TheLinkStepRunsTheCompilerThatWasFound) {
    for (const LinuxCase& c : kLinuxCases) {
        if (c.product != Product::Gcc && c.product != Product::TinyC) continue;
        if (!installed(c.program)) continue;
        for (const char* tools : {"my tools", "a'$b"}) {
            SCOPED_TRACE(std::string(c.program) + " in " + tools);
            ScratchDir dir;
            std::filesystem::create_directory(dir / tools);
            std::filesystem::create_directory(dir / "decoy");
            const std::filesystem::path product = dir / tools / c.program;
            std::filesystem::create_symlink(std::string("/usr/bin/") + c.program, product);
            ASSERT_TRUE(writeFileBytes(dir / "decoy" / c.program, "#!/bin/sh\nexit 1\n"));
            ::chmod((dir / "decoy" / c.program).c_str(), 0755);
            ScopedEnvironment path("PATH", (dir / "decoy").string() + ":/usr/bin:/bin");
            CurrentDirectory inside(dir.path());
            ASSERT_TRUE(writeFileBytes(dir / c.file, c.source));
            ConfigRecord record{};
            setProductFields(record, {c.product, product.string()}, "/w");
            ToolSettings tools = toolSettings(record);
            CapturedRun compiled = runCaptured(compileLine(tools, c.file));
            ASSERT_EQ(compiled.result.exit.code, 0) << compileLine(tools, c.file);
            CapturedRun linked = runCaptured(linkLine(tools, c.file));
            ASSERT_EQ(linked.result.exit.code, 0) << linkLine(tools, c.file);
            EXPECT_EQ(runCaptured(runLine(tools, c.file)).result.exit.code, 7);
        }
    }
}

// The directory goes into the options file as shell text: one that holds blanks or quotes still
// runs the compiler found there.
TEST(ProductProof, ACompilerInADirectoryWithShellCharactersPassesItsProof) {
    if (!installed("nasm")) GTEST_SKIP() << "nasm is installed by the set-up";
    ScratchDir dir;
    for (const char* name : {"my tools", "it's $HOME"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directory(dir / name);
        std::filesystem::create_symlink("/usr/bin/nasm", dir / name / "nasm");
        ConfigRecord record{};
        FoundProduct found{Product::Nasm, (dir / name / "nasm").string()};
        setProductFields(record, found, "/w");
        ProofResult proof = proveProduct(record, found);
        EXPECT_TRUE(proof.compiled) << proof.note;
        EXPECT_TRUE(proof.errorLineFound) << proof.errorLine << " " << proof.note;
    }
}

// A compiler that fails on every file, and one that passes every file: neither proves itself.
TEST(ProductProof, ACompilerThatDoesNotWorkFailsItsProof) {
    ScratchDir dir;
    struct Case {
        const char* script;
        bool compiled;
    };
    const Case cases[] = {
        {"#!/bin/sh\necho 'gcc: internal trouble'\nexit 1\n", false},
        {"#!/bin/sh\nexit 0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(writeFileBytes(dir / "gcc", c.script));
        ::chmod((dir / "gcc").c_str(), 0755);
        ConfigRecord record{};
        FoundProduct found{Product::Gcc, (dir / "gcc").string()};
        setProductFields(record, found, "/w");
        ProofResult proof = proveProduct(record, found);
        EXPECT_TRUE(proof.tried);
        EXPECT_EQ(proof.compiled, c.compiled);
        EXPECT_FALSE(proof.errorLineFound);
        EXPECT_EQ(proof.errorLine, 0);
        EXPECT_EQ(proof.expectedLine, 4);
    }
}

TEST(ProductProof, ProgramsOfAnotherSystemAreNotRun) {
    ScratchDir dir;
    ASSERT_TRUE(writeFileBytes(dir / "TPC.EXE", "MZ"));
    ConfigRecord record{};
    FoundProduct found{Product::Tpc, (dir / "TPC.EXE").string()};
    setProductFields(record, found, "/w");
    ProofResult proof = proveProduct(record, found);
    EXPECT_FALSE(proof.tried);
    EXPECT_EQ(proof.note, "not a program of this system");
}

} // namespace
} // namespace brask
