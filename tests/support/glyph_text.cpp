// The code page 437 glyph table and UTF-8 coding of the test harnesses.
#include "support/glyph_text.h"

#include <array>
#include <unordered_map>

namespace brask {
namespace {

// The glyphs of the PC character set, in byte order.
constexpr std::u32string_view kGlyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
                                        U" !\"#$%&'()*+,-./0123456789:;<=>?"
                                        U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
                                        U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
                                        U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                        U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                        U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                        U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
// cellGlyph() indexes this table with a raw byte, so it needs exactly 256 entries; a glyph lost
// from or added to one of the literals stops the build here instead of shifting the glyphs behind
// it.
static_assert(kGlyphs.size() == 256);

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> map;
        // Counting down lets the lowest byte win when a glyph stands in the table twice. Index 0
        // is left out, so a space comes back as 20h and not as 0.
        for (int ch = 255; ch >= 1; --ch)
            map[kGlyphs[ch]] = static_cast<std::uint8_t>(ch);
        // These extra entries work in one direction: they widen what cellByteOfGlyph() accepts,
        // while cellGlyph() still answers from the table, so E1h reads back as the sharp s.
        map[U'\u00A0'] = 0xFF;
        map[U'\u03B2'] = 0xE1; // Greek beta is often drawn for the sharp s at E1h
        map[U'\u2205'] = 0xED; // empty set for the phi at EDh
        return map;
    }();
    return table;
}

} // namespace

char32_t cellGlyph(std::uint8_t ch) {
    return kGlyphs[ch];
}

std::uint8_t cellByteOfGlyph(char32_t glyph) {
    const auto& table = reverseTable();
    auto found = table.find(glyph);
    return found == table.end() ? static_cast<std::uint8_t>('?') : found->second;
}

// Appends to out and keeps what is there. Each trailing byte carries six bits, the lead byte the
// rest: U+2550 gives E2 (2550h >> 12 is 2), 95, 90.
void putUtf8(std::string& out, char32_t glyph) {
    auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (glyph < 0x80) {
        put(glyph);
    } else if (glyph < 0x800) {
        put(0xC0 | glyph >> 6);
        put(0x80 | (glyph & 0x3F));
    } else if (glyph < 0x10000) {
        put(0xE0 | glyph >> 12);
        put(0x80 | (glyph >> 6 & 0x3F));
        put(0x80 | (glyph & 0x3F));
    } else {
        put(0xF0 | glyph >> 18);
        put(0x80 | (glyph >> 12 & 0x3F));
        put(0x80 | (glyph >> 6 & 0x3F));
        put(0x80 | (glyph & 0x3F));
    }
}

std::vector<char32_t> utf8Glyphs(std::string_view text) {
    std::vector<char32_t> glyphs;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte (80h to BFh) also lands in the last case with 3; the check of
        // the lead below refuses it.
        std::size_t extra = lead < 0x80 ? 0 : lead >> 5 == 6 ? 1 : lead >> 4 == 14 ? 2 : 3;
        char32_t value = lead & (0x7F >> extra);
        bool good = (lead < 0x80 || lead >> 6 == 3) && lead < 0xF8 && i + extra < text.size();
        for (std::size_t k = 1; good && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            value = value << 6 | (next & 0x3F);
        }
        glyphs.push_back(good ? value : U'\uFFFD');
        // A bad sequence costs one byte, so a good character right behind it survives: C3 41 gives
        // U+FFFD and then "A".
        i += good ? extra + 1 : 1;
    }
    return glyphs;
}

std::string cellGlyphText(std::uint8_t ch) {
    std::string out;
    putUtf8(out, cellGlyph(ch));
    return out;
}

} // namespace brask
