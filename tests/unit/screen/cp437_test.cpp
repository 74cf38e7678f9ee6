// Code page 437: every upper-half glyph reads back as its byte; control characters do not.
#include "screen/cp437.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

TEST(Cp437, GlyphsOfTheUpperHalfReadBack) {
    for (int b = 128; b < 256; ++b)
        EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(b))), b) << b;
    for (int b = 32; b < 127; ++b)
        EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(b))), b) << b;
}

TEST(Cp437, KnownGlyphsAndRefusals) {
    EXPECT_EQ(cp437Glyph(0xC9), U'\u2554'); // double frame corner
    EXPECT_EQ(cp437Glyph(0x10), U'\u25BA');
    EXPECT_EQ(cp437Glyph(0x00), U' ');
    EXPECT_EQ(cp437FromUnicode(U'\u03B2'), 0xE1); // beta typed for sharp s
    EXPECT_FALSE(cp437FromUnicode(U'\u20AC'));    // euro: not in the code page
    EXPECT_FALSE(cp437FromUnicode(U'\n'));
    EXPECT_FALSE(cp437FromUnicode(U'\u263A')); // a glyph of a control byte is not typed
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD"), "\xe2\x95\x94\xe2\x95\x90");
}

} // namespace
} // namespace brask
