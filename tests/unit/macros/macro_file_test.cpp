// BRASK.MAC: the byte layout, the round trip, damaged files and the file operations.
#include "macros/macro_file.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace brask {
namespace {

// Builds macro files byte by byte with its own small encoder and holds macroFileBytes,
// loadMacroBytes, readMacroFile and writeMacroFile to them. sig gives the four leading bytes, and
// entry puts one macro together out of word calls, so the expected bytes do not come from the code
// under test. The first tests work on strings in memory, the last on a real file in a scratch
// directory.
std::string sig() {
    return std::string("\x87\x10\x00\x04", 4);
}
// Low byte first: 0x1C0D becomes the bytes 0D 1C.
std::string word(std::uint16_t w) {
    return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}
// One entry as the file holds it.
std::string entry(std::uint16_t hotkey, std::vector<KeyWord> keys, std::string name) {
    // The count is in keys, not bytes: two keys give 2 and take four bytes.
    std::string s = word(hotkey) + word(static_cast<std::uint16_t>(keys.size()));
    for (KeyWord k : keys)
        s += word(k);
    // The name length is a single byte, so an entry with no name still ends in a zero byte.
    return s + word(0xFFFF) + static_cast<char>(name.size()) + name;
}

// The larger hotkey is defined first, so the expected bytes would differ if entries were sorted by
// hotkey.
TEST(MacroFile, BytesAreSignatureThenEntriesInSlotOrder) {
    MacroTable table;
    table.defineMacro(0x7A00, {{0x1C0D, 'a'}}, "Third");
    table.defineMacro(0x7800, {{0x4800}}, "");
    std::string expected =
        sig() + entry(0x7A00, {0x1C0D, 'a'}, "Third") + entry(0x7800, {0x4800}, "");
    EXPECT_EQ(macroFileBytes(table), expected);
    EXPECT_EQ(macroFileBytes(MacroTable{}), sig());

    MacroTable back;
    back.defineMacro(0x8100, {{'q'}}, "replaced by the load");
    EXPECT_EQ(loadMacroBytes(expected, back), 0);
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(*back.find(0x7A00)->keys, (std::vector<KeyWord>{0x1C0D, 'a'}));
    EXPECT_EQ(back.find(0x7A00)->name, "Third");
    EXPECT_FALSE(back.find(0x7800)->name.has_value());
    EXPECT_EQ(macroFileBytes(back), expected);
}

TEST(MacroFile, DamagedFilesLoadWhatComesBeforeTheDamage) {
    const std::string good = entry(0x7800, {'a', 'b'}, "ok");
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int loaded; // -1: the table is left as it was
    };
    // substr cuts only the last entry, not the whole string. For the name case, nine bytes come
    // before the name, so 10 keeps one of its four letters; for the keys case, 5 keeps hotkey,
    // count and half of the first key.
    const Case cases[] = {
        {"signature only", sig(), 0, 0},
        {"wrong signature", std::string("\x87\x10\x00\x05", 4) + good, 255, -1},
        {"fewer than four bytes", sig().substr(0, 3), 30, -1},
        {"count above 1000", sig() + good + word(0x7900) + word(1001), 30, 1},
        {"count of 0", sig() + good + entry(0x7900, {}, ""), 254, 1},
        {"no terminator", sig() + good + word(0x7900) + word(1) + word('a') + word('b') + '\0', 30,
         1},
        {"name past the end", sig() + good + entry(0x7900, {'a'}, "name").substr(0, 10), 30, 1},
        {"cut in the keys", sig() + good + entry(0x7900, {'a', 'b'}, "").substr(0, 5), 30, 1},
        {"one stray byte", sig() + good + "\x01", 30, 1},
        {"hotkey FFFFh", sig() + good + entry(0xFFFF, {'a'}, ""), 30, 1},
    };
    for (const Case& c : cases) {
        MacroTable table;
        // This earlier macro shows whether the load emptied the table: it survives a bad
        // signature, but is gone once the signature was accepted, even if damage follows.
        table.defineMacro(0x8100, {{'z'}}, "");
        EXPECT_EQ(loadMacroBytes(c.bytes, table), c.result) << c.what;
        if (c.loaded < 0) {
            EXPECT_NE(table.find(0x8100), nullptr) << c.what;
        } else {
            EXPECT_EQ(table.count(), c.loaded) << c.what;
            EXPECT_EQ(table.find(0x8100), nullptr) << c.what;
        }
    }
}

TEST(MacroFile, MoreThanAHundredMacrosStopsAtTheFullTable) {
    std::string bytes = sig();
    // Hotkeys 0x3000 to 0x3064 are all different, so the last one needs a slot of its own and gets
    // none.
    for (int i = 0; i < 101; ++i)
        bytes += entry(static_cast<std::uint16_t>(0x3000 + i), {'k'}, "");
    MacroTable table;
    EXPECT_EQ(loadMacroBytes(bytes, table), 254);
    EXPECT_EQ(table.count(), 100);
}

TEST(MacroFile, ReadAndWriteTheFile) {
    ScratchDir dir;
    std::string path = (dir.path() / "BRASK.MAC").string();
    MacroTable table;
    table.defineMacro(0x7800, {{'a'}}, "kept");
    EXPECT_EQ(readMacroFile(path, table), 2); // no file: the table is untouched
    EXPECT_EQ(table.count(), 1);
    ASSERT_EQ(writeMacroFile(path, table), 0);
    MacroTable back;
    EXPECT_EQ(readMacroFile(path, back), 0);
    EXPECT_EQ(back.find(0x7800)->name, "kept");

    // A write that fails leaves the old file whole.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    table.defineMacro(0x7900, {{'b'}}, "");
    int written = writeMacroFile(path, table); // a user who may write anyway gets 0
    ::chmod(dir.path().c_str(), 0700);
    MacroTable again;
    EXPECT_EQ(readMacroFile(path, again), 0);
    // Either the new file with both macros or the old one with its single macro, never a mix.
    EXPECT_EQ(again.count(), written == 0 ? 2 : 1);
    EXPECT_EQ(readMacroFile(dir.path().string(), again), 5); // a directory
}

} // namespace
} // namespace brask
