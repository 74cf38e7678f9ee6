// The listing behind the file picker: a mask turned into the directory it lists and the names
// it matches, the entries of that directory (subdirectories first, then the matching files,
// each group by name), the text each entry shows in its 13-character cell, and the header.
// Pure over the file system: nothing here draws or reads keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

inline constexpr int kPickerNameWidth = 13;
inline constexpr int kPickerHeaderWidth = 28;
// Stands in the last place of a cell whose name is longer than the cell.
inline constexpr char kNameCutMark = '\xAF';

// A mask split into the directory it lists (a whole path ending in "/") and the name part
// matched within it ("*.*" when the mask names none).
struct ListingMask {
    std::string listDir;
    std::string filePart;
    std::string text() const { return listDir + filePart; }
};

// An empty mask is "*.*"; a mask naming an existing directory lists all of it; the directory
// part is made a whole path with links, "." and ".." resolved (a directory that cannot be
// resolved is kept as written, in front of the current directory when relative).
ListingMask normaliseMask(std::string_view mask);

struct ListedEntry {
    std::string name; // as it is on disk
    bool directory = false;
};

struct FileListing {
    ListingMask mask;
    // Directories first (the parent ".." among them, except at the root), then the files that
    // match, each group in ascending byte order of the names. Names with a leading "." only
    // when the mask's name part starts with "." itself.
    std::vector<ListedEntry> entries;
    std::size_t firstFile = 0; // index of the first file; entries.size() when there is none
    int error = 0;             // 0, or the DOS error number of opening the directory
};

// Lists the directory of the mask.
FileListing listFiles(std::string_view mask);
// Lists one directory with a name part, given as a normalised mask.
FileListing listFiles(const ListingMask& mask);

// A name as the screen shows it: UTF-8 characters as their code page 437 byte ("?" for one the
// code page lacks), other bytes as they are.
std::string displayName(std::string_view name);

// The cell text of an entry: the name as shown, "/" behind a directory; longer than the cell: cut,
// with kNameCutMark in the last place before the "/" (or in the last place of a file's cell).
std::string entryCellText(const ListedEntry& entry);

// The header of the picker window: the mask, with one blank on each side; a mask longer than
// 28 characters shows its first 2, "..." and its last 23.
std::string pickerHeaderText(std::string_view mask);

} // namespace brask
