// Code page 437, the character set of the screen cells and of typed characters: the Unicode glyph
// each byte shows as, and the byte a Unicode character typed at the terminal stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brask {

// The glyph a cell byte is drawn with. 0 (blank on the PC screen) gives a space, 255 the
// no-break space.
char32_t cp437Glyph(std::uint8_t ch);

// The byte for a typed Unicode character: ASCII 32..126 as itself, the characters of bytes
// 128..255 as their byte; control characters, DEL and characters the code page lacks give nullopt.
std::optional<std::uint8_t> cp437FromUnicode(char32_t cp);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);

// The UTF-8 text of a code page 437 string, each byte shown as its glyph.
std::string cp437ToUtf8(const std::string& text);

} // namespace brask
