// Reading a whole file into an editor's buffer and writing it back, with the backup beside it.
// The operations on an editor (ReadFile, WriteFile, the file commands) are TextEditor members;
// this header adds the name-level helpers and the pure step that fits file bytes to a buffer.
#pragma once

#include "platform/text_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brask {

// True when the file can be opened for reading.
bool FileExists(std::string_view name);

// Before a save with backups on: an existing file's text is kept under its backup name (the
// extension replaced by BAK, or .BAK appended), replacing an older backup. The file itself is
// left in place, so a failed save after the backup still finds the old text under both names.
// Failures are not reported.
void MakeBackup(std::string_view name);

// File bytes made ready for a buffer that can take at most `limit` text bytes: converted to CR
// LF line ends for a Linux text file; too large when the converted text exceeds the limit, in
// which case `truncate` cuts it to the limit: a DOS file to its first `limit` bytes, a Linux file
// never between the CR and LF made from one LF. A text of exactly the limit followed by its
// final Ctrl-Z fits.
struct FittedText {
    std::string text;
    LineEndStyle style = LineEndStyle::linuxText;
    bool tooLarge = false;
    bool truncated = false;
};
FittedText FitFileToBuffer(std::string_view fileBytes, std::size_t limit, bool truncate);

} // namespace brask
