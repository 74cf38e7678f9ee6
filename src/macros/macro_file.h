// BRASK.MAC, the file the macros are kept in: a four-byte signature, then one entry per macro in
// slot order (hotkey, key count, the keys, the FFFFh terminator, name length and name), all
// little-endian. The reader and writer here are pure over bytes; readMacroFile and writeMacroFile
// add the file (the writer through the safe save, so a failed write keeps the old file whole).
#pragma once

#include "macros/macro_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

constexpr std::array<std::uint8_t, 4> kMacroFileSignature = {0x87, 0x10, 0x00, 0x04};
constexpr const char* kMacroFileName = "BRASK.MAC";

// Result codes of the macro file besides 0 and the DOS error numbers.
constexpr int kMacroFileWriteFault = 29;
constexpr int kMacroFileDamaged = 30;    // cut short, a count above 1000, a missing terminator
constexpr int kMacroFileNotStored = 254; // an entry the table refused (full, no keys)
constexpr int kMacroFileBadSignature = 255;

// Loads the bytes of a macro file into the table. A bad signature (or fewer than 4 bytes) leaves
// the table alone; otherwise the table is replaced by the file's entries up to the first damaged
// or refused one, whose code is the result. Never reads past the bytes.
int loadMacroBytes(std::string_view bytes, MacroTable& table);

// The bytes of a macro file holding the table's macros.
std::string macroFileBytes(const MacroTable& table);

// The file operations: 0, a DOS error number (2: no file; the table is then untouched), or one
// of the codes above.
int readMacroFile(const std::string& path, MacroTable& table);
int writeMacroFile(const std::string& path, const MacroTable& table);

} // namespace brask
