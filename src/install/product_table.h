// The language products the installer knows: the file names it looks for in every directory, in
// the order a directory is examined, and the options-record fields it writes for each product.
// The five DOS products keep their fields byte for byte; the compilers a Linux user has (nasm,
// gcc, Tiny C, Free Pascal) get fields under which their compile, link and run work in BRASK.
#pragma once

#include "config/config_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brask {

// One row of the search table. A directory entry is that product when its name equals dosName
// in any case, or equals linuxName exactly and is an executable file.
struct ProductRow {
    std::string_view dosName;   // "TPC.EXE"; empty for products that exist only on Linux
    std::string_view linuxName; // the executable's name, "tpc"
};

inline constexpr int kProductRows = 8;
inline constexpr std::array<ProductRow, kProductRows> kProductTable{{
    {"TPC.EXE", "tpc"},
    {"TASM.EXE", "tasm"},
    {"TCC.EXE", "tcc"},
    {"MASM.EXE", "masm"},
    {"WASM.COM", "wasm"},
    {"", "nasm"},
    {"", "gcc"},
    {"", "fpc"},
}};

// The product whose fields an options file gets. The TCC row stands for two products: TCC.EXE is
// the DOS compiler, the executable `tcc` is Tiny C, whose messages read differently.
enum class Product { Tpc, Tasm, Tcc, Masm, Wasm, Nasm, Gcc, TinyC, Fpc };

// Which row, and as which of its names, a directory entry matches; nullopt for any other name.
struct ProductMatch {
    int row = 0;
    bool byDosName = false; // else by the Linux executable name (which must then be executable)
};
std::optional<ProductMatch> matchProductName(std::string_view name);

// The product a match found.
Product productOf(const ProductMatch& match);

// The product as a Linux user knows it, for screens ("Tiny C", "Free Pascal").
std::string_view productTitle(Product product);

// True for the products that run on Linux as themselves (the four Linux compilers).
bool isLinuxProduct(Product product);

// A product found on the disk: its product and the full path under which it was found (a
// symbolic link keeps the name it was found under).
struct FoundProduct {
    Product product = Product::Tpc;
    std::string path;
};

// The name a product's options file takes: its file name without extension in capitals, with
// ".CNF" (TPC.EXE -> TPC.CNF, nasm -> NASM.CNF).
std::string optionsFileName(const FoundProduct& found);

// The name that runs the product: its file name without extension, as found.
std::string productProgramName(const FoundProduct& found);

// The directory of a found path, without a trailing "/" except for the root.
std::string productDirectory(const FoundProduct& found);
// The same as the directory fields hold it: shell text of the command lines, so in quotes when
// it holds blanks or other characters the shell would take for its own.
std::string productDirectorySetting(const FoundProduct& found);

// Whether a found path fits every record field it goes into (the found list's 79 characters,
// the directory fields' 65 for its setting). A path that does not fit is left out rather than
// stored cut.
bool productPathFits(std::string_view path);

// Fills the record for one product, as the installer does for every options file it writes.
// The record is the installer's one record, zero-filled at the start and reused for every
// product; only the fields named for the product are set, so each value is the product's own.
// homeDir is stored when it fits its field; returns false when it did not (it is then empty).
bool setProductFields(ConfigRecord& record, const FoundProduct& found, std::string_view homeDir);

} // namespace brask
