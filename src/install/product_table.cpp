// The installer's product table and the options-record fields of each product.
#include "install/product_table.h"

#include "platform/path.h"
#include "tools/command_lines.h"

#include <cctype>

namespace brask {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The fields that differ between products. Every product sets all of them, so a record reused
// from an earlier product never keeps one of its values.
struct ProductFields {
    std::string_view permanentParams;
    std::string_view defaultExt;
    std::string_view beginErrorFlag1;
    std::string_view beginErrorFlag2;
    std::string_view errorLineFlag1;
    std::string_view errorLineFlag2;
    std::string_view linkerName;   // empty: the linker directory stays the product's own
    std::string_view linkerParams; // the shell text of the link step
};

// gcc, Tiny C and nasm compile to an object file (prog.o) and link with a second step; the link
// line gets the stem of the file, so a small shell line names both the program and its object.
// gcc and tcc write the object into the current directory, nasm beside the source. gcc and tcc
// link with the compiler that was found (linkWithProduct); nasm's objects go to the system's ld.
constexpr std::string_view kLinkCObject = R"(-c 'gcc -o "$0" "${0##*/}.o"')";
constexpr std::string_view kLinkTinyCObject = R"(-c 'tcc -o "$0" "${0##*/}.o"')";
constexpr std::string_view kLinkAsmObject = R"(-c 'ld -o "$0" "$0.o"')";
constexpr std::string_view kLinkObjectArgs = R"( -o "$0" "${0##*/}.o")";
constexpr std::size_t kLinkerParamsRoom = decltype(ConfigRecord::linkerParams)::capacity;

// The link line of a C compiler names the compiler by the path it was found under, as the
// compile line does: a compiler found outside PATH is not found by its name, and one of the same
// name earlier in PATH is another compiler. A path too long for the field leaves the line that
// names the program only.
std::string linkWithProduct(const FoundProduct& found, std::string_view byName) {
    // Inside the single-quoted shell line the path goes in double quotes, which cost less room
    // than nested single quotes.
    std::string path = found.path;
    if (shellQuote(path) != path) {
        path = "\"";
        for (char c : found.path) {
            if (c == '"' || c == '\\' || c == '$' || c == '`') path += '\\';
            path += c;
        }
        path += '"';
    }
    std::string params = "-c " + shellQuote(path + std::string(kLinkObjectArgs));
    return params.size() <= kLinkerParamsRoom ? params : std::string(byName);
}

// Markers of the Linux compilers. gcc, tcc and nasm write "file:12:5: error:" and
// "file:12: warning:": the line number follows the first colon. Free Pascal writes
// "file(12,5) Error:", "file(12,5) Fatal:" and "file(12,5) Warning:"; with its banner, notes,
// hints and information switched off, every such row and only those hold ") ", and the line
// number follows the opening parenthesis.
ProductFields fieldsOf(Product product) {
    switch (product) {
    case Product::Tpc:
        return {"/L /M /$V- /$R-", "PAS", "ERROR", "WARNI", "(", "", "", ""};
    case Product::Tcc:
        return {"", "C", "ERROR", "WARNI", ":", "/B", "", ""};
    case Product::Masm:
        return {";", "ASM", "**", "WARNI", "(", "", "", ""};
    case Product::Tasm:
        return {"", "ASM", "**", "WARNI", "(", "", "", ""};
    case Product::Wasm:
        return {"", "ASM", "ERROR", "WARNI", "(", "", "", ""};
    case Product::Nasm:
        return {"-f elf64", "asm", "RROR:", "NING:", ":", "", "sh", kLinkAsmObject};
    case Product::Gcc:
        return {
            "-c -fdiagnostics-plain-output", "c", "RROR:", "NING:", ":", "", "sh", kLinkCObject};
    case Product::TinyC:
        return {"-c", "c", "RROR:", "NING:", ":", "", "sh", kLinkTinyCObject};
    case Product::Fpc:
        return {"-l- -vi- -vn- -vh-", "pas", ") ", "", "(", "", "", ""};
    }
    return {};
}

} // namespace

std::optional<ProductMatch> matchProductName(std::string_view name) {
    if (name.size() < 3 || name.size() > 8) return std::nullopt;
    for (int row = 0; row < kProductRows; ++row) {
        const ProductRow& r = kProductTable[row];
        if (!r.dosName.empty() && equalIgnoringCase(name, r.dosName))
            return ProductMatch{row, true};
        if (name == r.linuxName) return ProductMatch{row, false};
    }
    return std::nullopt;
}

Product productOf(const ProductMatch& match) {
    switch (match.row) {
    case 0:
        return Product::Tpc;
    case 1:
        return Product::Tasm;
    case 2:
        return match.byDosName ? Product::Tcc : Product::TinyC;
    case 3:
        return Product::Masm;
    case 4:
        return Product::Wasm;
    case 5:
        return Product::Nasm;
    case 6:
        return Product::Gcc;
    default:
        return Product::Fpc;
    }
}

std::string_view productTitle(Product product) {
    switch (product) {
    case Product::Tpc:
        return "TPC";
    case Product::Tasm:
        return "TASM";
    case Product::Tcc:
        return "TCC";
    case Product::Masm:
        return "MASM";
    case Product::Wasm:
        return "WASM";
    case Product::Nasm:
        return "nasm";
    case Product::Gcc:
        return "gcc";
    case Product::TinyC:
        return "Tiny C";
    case Product::Fpc:
        return "Free Pascal";
    }
    return "";
}

bool isLinuxProduct(Product product) {
    return product == Product::Nasm || product == Product::Gcc || product == Product::TinyC ||
           product == Product::Fpc;
}

std::string productProgramName(const FoundProduct& found) {
    std::string_view name = fileNamePart(found.path);
    std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string optionsFileName(const FoundProduct& found) {
    std::string name = productProgramName(found);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + ".CNF";
}

std::string productDirectory(const FoundProduct& found) {
    std::string_view dir = directoryPart(found.path);
    if (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    return std::string(dir);
}

std::string productDirectorySetting(const FoundProduct& found) {
    std::string dir = productDirectory(found);
    return dir.empty() ? dir : shellQuote(dir);
}

bool productPathFits(std::string_view path) {
    FoundProduct probe{Product::Tpc, std::string(path)};
    return path.size() <= 79 && productDirectorySetting(probe).size() <= 65;
}

bool setProductFields(ConfigRecord& record, const FoundProduct& found, std::string_view homeDir) {
    bool homeFits = record.homeDir.setWhole(homeDir);
    if (!homeFits) record.homeDir.set("");
    std::string dir = productDirectorySetting(found);
    record.assemblerDir.setWhole(dir);
    record.configFileName.set(optionsFileName(found));
    record.assemblerName.set(productProgramName(found));
    record.smartTabs = 1;
    record.makeBackups = 1;
    record.wordWrap = 0;

    ProductFields fields = fieldsOf(found.product);
    record.permanentParams.set(fields.permanentParams);
    record.defaultExt.set(fields.defaultExt);
    record.beginErrorFlag1.set(fields.beginErrorFlag1);
    record.beginErrorFlag2.set(fields.beginErrorFlag2);
    record.errorLineFlag1.set(fields.errorLineFlag1);
    record.errorLineFlag2.set(fields.errorLineFlag2);
    // A linker of its own is found through the shell's search; otherwise the linker directory is
    // the product's, as for the DOS products, whose linker the user adds.
    record.linkerDir.setWhole(fields.linkerName.empty() ? dir : std::string());
    record.linkerName.set(fields.linkerName);
    bool cLinker = found.product == Product::Gcc || found.product == Product::TinyC;
    record.linkerParams.set(cLinker ? linkWithProduct(found, fields.linkerParams)
                                    : std::string(fields.linkerParams));
    return homeFits;
}

} // namespace brask
