// Text files in the two line-end styles. The editor's buffer holds lines ended by CR LF and a
// text ended by Ctrl-Z; a Linux text file holds LF line ends and no final Ctrl-Z. These helpers
// detect a file's style and convert between file bytes and the buffer format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

enum class LineEndStyle {
    dosText,   // CR LF line ends (and usually a final Ctrl-Z): read and written exactly as they are
    linuxText, // LF line ends, no final Ctrl-Z: LF becomes CR LF in the buffer and back on writing
};

inline constexpr char ctrlZ = 0x1A;

// A file that holds a CR LF pair is a DOS file; one with LF but no CR LF pair is a Linux file;
// one with no line end at all is a Linux file unless it holds a Ctrl-Z.
LineEndStyle detectLineEnds(std::string_view fileBytes);

// File bytes -> buffer bytes: for a Linux file every LF becomes CR LF; a DOS file is unchanged.
// Nothing else is touched (the editor ends the text at the first Ctrl-Z itself).
std::string toBufferText(std::string_view fileBytes, LineEndStyle style);

// The size toBufferText would give, without building it (for the editor's size limits).
std::size_t bufferTextSize(std::string_view fileBytes, LineEndStyle style);

// Buffer bytes -> file bytes: for a Linux file every CR LF becomes LF and one final Ctrl-Z is
// left out; a DOS file is written exactly as the buffer holds it.
std::string toFileBytes(std::string_view bufferText, LineEndStyle style);

// The style a buffer text of `style` is written in: a Linux text with a line that ends in a CR
// character would be written with a CR LF pair there, which makes the whole file read back as a
// DOS file with its LF line ends inside lines; such a text is written with CR LF line ends (and
// still without the final Ctrl-Z), which reads back line for line.
LineEndStyle writingStyle(std::string_view bufferText, LineEndStyle style);

struct TextFileRead {
    std::string text;                             // in the buffer format
    LineEndStyle style = LineEndStyle::linuxText; // a file that does not exist counts as new: Linux
    std::int64_t fileSize = 0;                    // bytes in the file (0 when it does not exist)
    std::string name;                             // the name the file was found under
    bool exists = false;
};

// Reads a whole file (at most maxBytes of it, with the case-insensitive fallback), detects its
// style and converts it. A missing file gives 2 with `out` describing an empty new file.
int readTextFile(const std::string& path, TextFileRead& out, std::size_t maxBytes = SIZE_MAX);

// Converts the buffer text to the style and saves it with safeSave.
int writeTextFile(const std::string& path, std::string_view bufferText, LineEndStyle style);

} // namespace brask
