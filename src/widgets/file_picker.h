// The file picker: the listing of a mask shown in a pick list (two snaking columns of 13-
// character cells in a double-framed window headed by the mask), in which the user walks into
// subdirectories and up through ".." and picks a file. pickFile is its one way in. A listing
// shows at most kMaxPickerEntries entries, the first in sorted order; a directory with more is
// reported as "Too many files".
#pragma once

#include "screen/attributes.h"
#include "screen/screen.h"
#include "ui/command_codes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brask {

// Messages of the picker, reported through its error procedure.
constexpr ErrorCode kErrTooManyFiles = 20004;        // "Too many files"
constexpr ErrorCode kErrNoMatchingFiles = 20018;     // "No matching files"
constexpr ErrorCode kErrCannotReadDirectory = 20019; // "Cannot read directory"

constexpr std::size_t kMaxPickerEntries = 0xFFFF; // the items a pick list can number

struct FilePickerSetup {
    const ColourSet* widgetColours = nullptr;
    AttrPair frame;   // frame and header
    AttrPair entries; // files and directories not under the bar
    bool mouse = false;
    // Told of every message (the picker's own and the pick list's "No items to pick"); when
    // empty, the picker beeps.
    std::function<void(ErrorCode code, std::string_view message)> report;
};

// Lists the mask (empty: every file of the current directory; a directory: all of it; a name
// part with "*" or "?": the matching files) and lets the user pick. Returns the whole name of
// the file picked (the listed directory followed by the name, as it is on disk), or an empty
// text when the user leaves with Esc, nothing matched, or the window could not be made.
std::string pickFile(Screen& screen, const FilePickerSetup& setup, std::string_view mask);

} // namespace brask
