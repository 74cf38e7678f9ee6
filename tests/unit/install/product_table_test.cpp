// The product table: which names are products, the bytes of the DOS products' options files, and
// the markers of the Linux compilers against the rows those compilers really print.
#include "install/product_table.h"

#include "tools/error_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

TEST(ProductNames, MatchTable) {
    struct Case {
        const char* name;
        int row; // -1: not a product
        bool byDosName;
    };
    const Case cases[] = {
        {"TPC.EXE", 0, true},    {"tpc.exe", 0, true},    {"Tasm.Exe", 1, true},
        {"TCC.EXE", 2, true},    {"tcc", 2, false},       {"MASM.EXE", 3, true},
        {"wasm.com", 4, true},   {"WASM.EXE", -1, false}, {"nasm", 5, false},
        {"gcc", 6, false},       {"fpc", 7, false},       {"GCC", -1, false},
        {"NASM.EXE", -1, false}, {"gcc-12", -1, false},   {"tpc.com", -1, false},
        {"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto match = matchProductName(c.name);
        ASSERT_EQ(match.has_value(), c.row >= 0);
        if (!match) continue;
        EXPECT_EQ(match->row, c.row);
        EXPECT_EQ(match->byDosName, c.byDosName);
    }
    EXPECT_EQ(productOf(*matchProductName("TCC.EXE")), Product::Tcc);
    EXPECT_EQ(productOf(*matchProductName("tcc")), Product::TinyC);
}

// The expected file built from the offsets of the record layout, independent of the struct.
struct ExpectedFile {
    std::string bytes = std::string(kConfigRecordSize, '\0');
    void put(std::size_t offset, std::string_view text) {
        bytes[offset] = static_cast<char>(text.size());
        bytes.replace(offset + 1, text.size(), text);
    }
    void common(std::string_view home, std::string_view dir, std::string_view name) {
        put(101, home);
        put(167, dir);
        put(497, dir);
        put(35, std::string(name) + ".CNF");
        put(563, name);
        put(11, "WARNI");
        bytes[30] = 1; // smartTabs
        bytes[31] = 1; // makeBackups
    }
};

TEST(ProductFields, DosProductsByteForByte) {
    ConfigRecord record{};
    ExpectedFile tpc;
    tpc.common("/home/u/brask", "/dos/tp", "TPC");
    tpc.put(602, "/L /M /$V- /$R-");
    tpc.put(1, "PAS");
    tpc.put(5, "ERROR");
    tpc.put(17, "(");
    setProductFields(record, {Product::Tpc, "/dos/tp/TPC.EXE"}, "/home/u/brask");
    EXPECT_EQ(configRecordBytes(record), tpc.bytes);

    // TASM after TPC in the same record: its own (empty) parameters, and the characters the
    // longer values left behind stay as they were, as in every options file the installer writes.
    ExpectedFile tasm = tpc;
    tasm.common("/home/u/brask", "/dos/tasm", "TASM");
    tasm.bytes[602] = 0;
    tasm.put(1, "ASM");
    tasm.put(5, "**");
    setProductFields(record, {Product::Tasm, "/dos/tasm/TASM.EXE"}, "/home/u/brask");
    EXPECT_EQ(configRecordBytes(record), tasm.bytes);

    ConfigRecord fresh{};
    struct Case {
        Product product;
        const char* path;
        const char* params;
        const char* ext;
        const char* begin1;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {Product::Tcc, "/c/TCC.EXE", "", "C", "ERROR", ":", "/B"},
        {Product::Masm, "/c/MASM.EXE", ";", "ASM", "**", "(", ""},
        {Product::Wasm, "/c/WASM.COM", "", "ASM", "ERROR", "(", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fresh = ConfigRecord{};
        setProductFields(fresh, {c.product, c.path}, "/b");
        ExpectedFile e;
        std::string name = std::string(c.path).substr(3, std::string(c.path).size() - 7);
        e.common("/b", "/c", name);
        e.put(602, c.params);
        e.put(1, c.ext);
        e.put(5, c.begin1);
        e.put(17, c.line1);
        e.put(23, c.line2);
        EXPECT_EQ(configRecordBytes(fresh), e.bytes);
    }
}

TEST(ProductFields, NamesAndDirectories) {
    ConfigRecord record{};
    setProductFields(record, {Product::Nasm, "/usr/bin/nasm"}, "/w");
    EXPECT_EQ(record.configFileName.view(), "NASM.CNF");
    EXPECT_EQ(record.assemblerName.view(), "nasm");
    EXPECT_EQ(record.assemblerDir.view(), "/usr/bin");
    EXPECT_EQ(record.linkerDir.view(), ""); // its linker line is found through the shell's search
    EXPECT_EQ(record.linkerName.view(), "sh");
    // A DOS product after it keeps none of its linker fields.
    setProductFields(record, {Product::Tpc, "/TPC.EXE"}, "/w");
    EXPECT_EQ(record.assemblerDir.view(), "/");
    EXPECT_EQ(record.linkerDir.view(), "/");
    EXPECT_EQ(record.linkerName.view(), "");
    EXPECT_EQ(record.linkerParams.view(), "");
    EXPECT_EQ(record.formatByte, 0);
    EXPECT_EQ(record.tabSize, 0);

    std::string longHome(66, 'h');
    EXPECT_FALSE(setProductFields(record, {Product::Gcc, "/usr/bin/gcc"}, longHome));
    EXPECT_EQ(record.homeDir.view(), "");
    EXPECT_TRUE(productPathFits("/" + std::string(64, 'd') + "/gcc"));
    EXPECT_FALSE(productPathFits("/" + std::string(65, 'd') + "/gcc"));
    EXPECT_FALSE(productPathFits("/d/" + std::string(77, 'n')));
}

// Rows as the compilers print them on an 80-column screen; the markers must keep exactly the
// error and warning rows and read their line numbers.
TEST(ProductFields, LinuxMarkersReadTheCompilersRows) {
    struct Case {
        Product product;
        std::vector<std::string> rows;
        std::vector<int> lines; // of the rows kept, in order
    };
    const Case cases[] = {
        {Product::Gcc,
         {"bad.c: In function 'main':", "bad.c:4:9: error: 'x' undeclared (first use in this",
          "bad.c:4:9: note: each undeclared identifier is reported only once for each",
          "bad.c:15:2: warning: implicit declaration of function 'foo'",
          "bad.c:1:10: fatal error: nofile.h: No such file or directory",
          "compilation terminated."},
         {4, 15, 1}},
        {Product::TinyC,
         {"w.c:3: warning: assignment makes pointer from integer without a cast",
          "w.c:6: error: 'undefined_thing' undeclared", "tcc: error: file 'x.c' not found"},
         {3, 6, 0}},
        {Product::Nasm,
         {"bad.asm:4: error: symbol `nowhere' not defined",
          "bad.asm:123: warning: label alone on a line without a colon might be in error"},
         {4, 123}},
        {Product::Fpc,
         {"bad.pas(5,8) Error: Identifier not found \"x\"",
          "syn.pas(14,3) Fatal: Syntax error, \";\" expected but \"identifier B\" found",
          "warn.pas(4,12) Warning: Variable \"a\" does not seem to be initialized",
          "bad.pas(10) Fatal: There were 3 errors compiling module, stopping",
          "Fatal: Compilation aborted", "Error: /usr/bin/ppcx64 returned an error exitcode"},
         {5, 14, 4, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(productTitle(c.product));
        ConfigRecord record{};
        setProductFields(record, {c.product, "/usr/bin/x"}, "/w");
        ErrorList list;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            storeCapturedRow(list, static_cast<int>(i) + 1, c.rows[i]);
        parseCapturedOutput(list, record);
        ASSERT_EQ(list.errorCount, c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            list.currentError = static_cast<std::uint8_t>(i + 1);
            EXPECT_EQ(errorLineNumber(list, record), c.lines[i]) << errorEntry(list, int(i) + 1);
        }
    }
}

} // namespace
} // namespace brask
