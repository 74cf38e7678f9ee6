// The recent-files list: up to nine whole file names, newest first, each with the cursor line
// last seen in it; the rules by which opening and leaving a file change it; and BRASK.PIK, the
// 881-byte record it is kept in between runs.
//
// In memory every name holds its whole path. The stored record has 85 bytes per name: a name
// that does not fit is left out of the file rather than stored cut short, since a cut path can
// name another file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

inline constexpr std::size_t kPickListRecordSize = 881;
inline constexpr std::size_t kPickNameCapacity = 85; // characters of one stored name
inline constexpr std::size_t kPickNameStride = 86;   // length byte and characters
inline constexpr std::size_t kPickCountOffset = 860;
inline constexpr std::size_t kPickLinesOffset = 861;
inline constexpr int kPickListSlots = 10; // the tenth is never filled
inline constexpr int kPickListMax = 9;
inline constexpr std::string_view kPickFileName = "BRASK.PIK";

struct PickListRecord {
    // Entries 1 to pickCount are the list (index 0 is entry 1, the file being edited).
    std::array<std::string, kPickListSlots> pickNames;
    std::array<std::uint16_t, kPickListSlots> pickLines{};
    std::uint8_t pickCount = 0;

    std::string_view name(int entry) const { return pickNames[entry - 1]; }
    int line(int entry) const { return pickLines[entry - 1]; }
    // The entry number of a name (exact comparison), 0 when it is not in the list.
    int find(std::string_view fullName) const;
};

// noteFile: the file (its whole path) becomes entry 1. Already entry 1: nothing changes. Not in
// the list: the others move down one place with their lines (the ninth drops out) and it comes
// in with line 1. Entry i further down: it is taken out with its own line and put in front.
// An empty name changes nothing.
void noteFile(PickListRecord& list, std::string_view fullName);

// rememberLine: when the name is in the list, its entry keeps `line` (1 when below 1).
void rememberLine(PickListRecord& list, std::string_view fullName, int line);

// The record as the 881 bytes of BRASK.PIK: names that do not fit their field are left out
// (the entries behind them move up), unused entries are zero.
std::string pickListBytes(const PickListRecord& list);

// The list from stored bytes of any length, as far as they are whole. A short file gives the
// entries it holds (none when the count is missing); a count above 9 is taken as 9; the list
// ends before the first entry whose name is empty or whose length byte runs past its field. A
// line of 0 (or one the bytes do not reach) reads as 1.
PickListRecord pickListFromBytes(std::string_view bytes);

// The file of the list: the directory of BRASK's own files joined with "BRASK.PIK".
std::string pickListPath(std::string_view homeDirectory);

// loadPickList: reads the list from the file. A missing or unreadable file leaves an empty list.
// Returns 0 or the DOS error number of the read (for tests; nothing is shown).
int loadPickList(const std::string& path, PickListRecord& list);

// savePickList: writes the record as the whole file with the safe save, so a failed write leaves
// the old file whole; a file that holds these bytes already is left as it is. Returns 0 or a DOS
// error number (nothing is shown).
int savePickList(const std::string& path, const PickListRecord& list);

} // namespace brask
