// Key encoder: every key word the keyboard produces, typed in each terminal's dialect, decodes
// back to itself (except the pairs no terminal can tell apart); mouse and paste bytes.
#include "screen/key_decoder.h"
#include "screen/key_decoder_table.h"
#include "screen/key_encoder.h"
#include "screen/key_names.h"

#include <gtest/gtest.h>

#include <set>

namespace brask {
namespace {

using namespace std::chrono_literals;

// Runs the named keys through the eight modifier values 0 to 7, and character codes 32 to 255
// plain, with Ctrl and with Alt. Combinations that give the same word merge in the set, so the
// round trip below tries a word once per dialect.
std::set<KeyWord> keyboardWords() {
    std::set<KeyWord> words;
    for (int k = 0; k < kNamedKeyCount; ++k)
        for (std::uint8_t mods = 0; mods < 8; ++mods)
            words.insert(namedKeyWord(static_cast<NamedKey>(k), mods));
    for (int c = 32; c < 256; ++c)
        for (std::uint8_t mods : {0, int(kModCtrl), int(kModAlt)})
            words.insert(charKeyWord(static_cast<std::uint8_t>(c), mods));
    words.erase(kNoKey);
    return words;
}

std::vector<InputEvent> decodeIn(KeyDialect dialect, const std::string& bytes) {
    KeyDecoder d;
    // Must come before feed. Only the console changes the decoder's setup; Xterm, Tmux and Kitty
    // bytes are decoded alike.
    d.setLinuxConsole(dialect == KeyDialect::LinuxConsole);
    std::vector<InputEvent> out;
    d.feed(bytes, DecoderTime{}, out);
    // A lone ESC may still be the start of a longer sequence, so time has to pass before it can
    // count as the Esc key.
    d.expire(DecoderTime{} + 100ms, out);
    return out;
}

// Ctrl-I is Tab, Ctrl-M is Enter and Ctrl-[ is Esc in every legacy terminal.
bool ambiguousInLegacy(KeyWord k) {
    // The low bytes 09, 0D and 1B are the codes of Tab (0x0F09), Enter (0x1C0D) and Esc (0x011B),
    // so the decoder has no way to return these words instead.
    return k == 0x1709 || k == 0x320D || k == 0x1A1B;
}

TEST(KeyEncoder, EveryKeyboardWordRoundTrips) {
    for (KeyDialect dialect :
         {KeyDialect::Xterm, KeyDialect::Tmux, KeyDialect::LinuxConsole, KeyDialect::Kitty}) {
        int typed = 0;
        for (KeyWord k : keyboardWords()) {
            std::string bytes = encodeKey(k, dialect);
            if (bytes.empty()) {
                // Only the console may lack keys (modified cursor and function keys).
                EXPECT_EQ(dialect, KeyDialect::LinuxConsole) << keyNameUtf8(k);
                continue;
            }
            // Kitty is not excused: there Ctrl-I must come back as 0x1709, distinct from Tab.
            if (dialect != KeyDialect::Kitty && ambiguousInLegacy(k)) continue;
            auto events = decodeIn(dialect, bytes);
            ASSERT_EQ(events.size(), 1u) << keyNameUtf8(k) << " dialect " << int(dialect);
            auto* e = std::get_if<KeyEvent>(&events[0]);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->key, k) << keyNameUtf8(k) << " dialect " << int(dialect) << " got "
                                 << keyNameUtf8(e->key);
            ++typed;
        }
        // Keeps the test from passing by skipping: at least 151 words must have been decoded and
        // compared in this dialect.
        EXPECT_GT(typed, 150);
    }
}

TEST(KeyEncoder, BytesOfTerminals) {
    EXPECT_EQ(encodeKey(0x3B00), "\x1bOP");
    // The modifier parameter is 1 plus the modifier bits: Alt is 2, giving 3 here, and Ctrl is 4,
    // giving 5 in the next line.
    EXPECT_EQ(encodeKey(0x6D00), "\x1b[17;3~");
    EXPECT_EQ(encodeKey(0x7300), "\x1b[1;5D");
    EXPECT_EQ(encodeKey(0x4700), "\x1b[H");
    EXPECT_EQ(encodeKey(0x4700, KeyDialect::Tmux), "\x1b[1~");
    EXPECT_EQ(encodeKey(0x3B00, KeyDialect::LinuxConsole), "\x1b[[A");
    EXPECT_EQ(encodeKey(0x7300, KeyDialect::LinuxConsole), "");
    EXPECT_EQ(encodeKey(0x2D00), "\x1bx");
    EXPECT_EQ(encodeKey(0x2D00, KeyDialect::Kitty), "\x1b[120;3u");
    EXPECT_EQ(encodeKey(0x011B, KeyDialect::Kitty), "\x1b[27u");
    EXPECT_EQ(encodeKey(0x0E08), "\x7f");
    EXPECT_EQ(encodeKey(0x0082), "\xc3\xa9");
    EXPECT_EQ(encodeKey(kMouseLeft), "");
}

TEST(KeyEncoder, MouseAndPaste) {
    EXPECT_EQ(encodeMouse(MouseButton::Left, true, 10, 5), "\x1b[<0;10;5M");
    EXPECT_EQ(encodeMouse(MouseButton::Right, false, 20, 3), "\x1b[<2;20;3m");
    // X10 adds 32 to button and position: 0 becomes a space, 10 becomes 42 (*) and 5 becomes 37
    // (%).
    EXPECT_EQ(encodeMouse(MouseButton::Left, true, 10, 5, MouseFormat::X10), "\x1b[M *%");
    auto events = decodeIn(KeyDialect::Xterm, encodeMouse(MouseButton::Middle, true, 7, 9) +
                                                  encodeMouse(MouseButton::Middle, false, 7, 9));
    ASSERT_EQ(events.size(), 2u);
    // The event holds a mask of the buttons held down, not the button number sent, so the release
    // leaves 0.
    EXPECT_EQ(std::get<MouseEvent>(events[0]).buttons, 4);
    EXPECT_EQ(std::get<MouseEvent>(events[1]).buttons, 0);
    auto pasted = decodeIn(KeyDialect::Xterm, encodePaste("a\nb"));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(std::get<PasteEvent>(pasted[0]).keys.size(), 3u);
}

} // namespace
} // namespace brask
