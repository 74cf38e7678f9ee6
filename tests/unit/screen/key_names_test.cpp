// Key names: the names of the extended keys and control codes, the parser, and the round trip.
#include "screen/key_names.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

TEST(KeyNames, NamesOfKeyWords) {
    // The low byte separates words with the same high byte: 0x1E01 is <^A>, 0x1E61 is a. Different
    // words can share a name, as 0x1C0D and 0xE00D do with <Enter>.
    const std::vector<std::pair<KeyWord, std::string>> cases = {
        {0x7800, "<Alt1>"},   {0x011B, "<Esc>"},    {0x1E01, "<^A>"},     {0x1E61, "a"},
        {0xFF00, "<?>"},      {0x2900, "<Alt`>"},   {0x00FF, "<#255>"},   {0x0E7F, "<^BkSp>"},
        {0xA600, "<?>"},      {0xA500, "<AltTab>"}, {0x8300, "<Alt=>"},   {0x8200, "<Alt->"},
        {0x5400, "<ShF1>"},   {0x0F00, "<ShTab>"},  {0x1C0D, "<Enter>"},  {0x0E08, "<BkSp>"},
        {0x0F09, "<Tab>"},    {0xE00D, "<Enter>"},  {0x00E0, "<^Break>"}, {0x4800, "<Up>"},
        {0x7300, "<^Left>"},  {0x2D00, "<AltX>"},   {0x4300, "<F9>"},     {0x0300, "<^@>"},
        {0x8C00, "<AltF12>"}, {0x9400, "<^Tab>"},   {0x2B1C, "<^\\>"},    {0x3920, " "},
        {0xEF00, "<?>"},      {0x2B00, "<Alt\\>"},  {0x1A00, "<Alt[>"},   {0x0082, "\x82"},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(keyName(key), name) << std::hex << key;
    EXPECT_TRUE(keyNameIsSpecial(0x011B));
    EXPECT_FALSE(keyNameIsSpecial(0x1E61));
    EXPECT_EQ(keyNameUtf8(0x0082), "\xc3\xa9");
}

TEST(KeyNames, ParseSequence) {
    auto r = parseKeyNames("<F9>abc<AltX>");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.keys, (std::vector<KeyWord>{0x4300, 0x1E61, 0x3062, 0x2E63, 0x2D00}));
    r = parseKeyNames("<^K>b<Enter><^H><BkSp><^BkSp><Esc><#255><^Break>\xc3\xa9");
    ASSERT_TRUE(r.ok);
    // <^H> and <BkSp> share the low byte 08 and differ in the high one. The two UTF-8 bytes at the
    // end make a single word, 0x0082.
    EXPECT_EQ(r.keys, (std::vector<KeyWord>{0x250B, 0x3062, 0x1C0D, 0x2308, 0x0E08, 0x0E7F, 0x011B,
                                            0x00FF, 0x0000, 0x0082}));
}

TEST(KeyNames, AngleBracketsThatAreNoNameAreCharacters) {
    // The first < does have a > further on, but the text between them must not be taken for a
    // name.
    auto r = parseKeyNames("a < b<>");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.keys,
              (std::vector<KeyWord>{0x1E61, 0x3920, 0x333C, 0x3920, 0x3062, 0x333C, 0x343E}));
}

TEST(KeyNames, UnknownNamesAreErrors) {
    // <?> is what nameless words print as, so it must not read back as a key. <altx> fails because
    // case counts, and the last text is valid UTF-8 for a character that has no key word.
    for (const char* text : {"ab<Entr>", "<?>", "x<altx>", "\xe2\x82\xac"}) {
        auto r = parseKeyNames(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(parseKeyNames("ab<Entr>").errorOffset, 2u);
}

TEST(KeyNames, EveryNameReadsBackToTheSameName) {
    int named = 0;
    // The counter is wider than 16 bits on purpose: a 16-bit one could not exceed 0xFFFF and the
    // loop would never end.
    for (unsigned k = 0; k <= 0xFFFF; ++k) {
        std::string name = keyNameUtf8(static_cast<KeyWord>(k));
        if (name == "<?>") continue;
        auto r = parseKeyNames(name);
        ASSERT_TRUE(r.ok) << name;
        ASSERT_EQ(r.keys.size(), 1u) << name;
        // Names are compared, not words: 0xE00D prints as <Enter>, which reads back as 0x1C0D.
        ASSERT_EQ(keyNameUtf8(r.keys[0]), name) << std::hex << k;
        ++named;
    }
    EXPECT_GT(named, 60000);
}

TEST(KeyNames, KeyboardWordsReadBackToThemselves) {
    // Stricter than the test above: these words must come back unchanged, so a word such as 0xE00D
    // cannot be listed here.
    for (KeyWord k : {0x3B00, 0x4400, 0x8600, 0x6800, 0x7300, 0x7400, 0x8400, 0x7600, 0x7700,
                      0x7500, 0x2D00, 0x8300, 0x7800, 0x8100, 0x0F00, 0x1E01, 0x250B, 0x011B,
                      0x1C0D, 0x0E08, 0x0E7F, 0x0F09, 0x1E61, 0x3920, 0x0D2B, 0x0C2D, 0x0300}) {
        auto r = parseKeyNames(keyNameUtf8(k));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.keys, (std::vector<KeyWord>{k})) << keyNameUtf8(k);
    }
}

} // namespace
} // namespace brask
