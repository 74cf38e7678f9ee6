// Screen cells as readable text for the test harnesses: code page 437 glyphs as Unicode both ways
// (frames as box-drawing characters, control bytes as their PC glyphs) and UTF-8 coding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// The Unicode glyph a PC screen shows for a code page 437 byte; 0 and 255 show as blanks, as on the
// PC.
char32_t cellGlyph(std::uint8_t ch);
// The code page 437 byte that shows the glyph; '?' for glyphs the code page lacks.
std::uint8_t cellByteOfGlyph(char32_t glyph);

void putUtf8(std::string& out, char32_t glyph);
// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD and decoding goes on.
std::vector<char32_t> utf8Glyphs(std::string_view text);

// The glyph of a screen byte as UTF-8.
std::string cellGlyphText(std::uint8_t ch);

} // namespace brask
