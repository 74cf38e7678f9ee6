// The Linux compilers under the options files the installer writes: the proof passes, and the
// compile, link and run lines BRASK builds from the record make a program that runs.
#include "install/product_proof.h"

#include "support/scratch_dir.h"
#include "tools/child_run.h"

#include <gtest/gtest.h>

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
        ToolSettings tools = toolSettingsOf(record);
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
