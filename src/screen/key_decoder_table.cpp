// PC key words for named keys and characters, from the BIOS tables of the enhanced keyboard.
#include "screen/key_decoder_table.h"

#include <array>

namespace brask {
namespace {

struct NamedRow {
    KeyWord plain, shift, ctrl, alt;
};

// Shift gives the plain word for the cursor block (the BIOS reports Shift only in the shift
// flags); Ctrl and Alt have their own scan codes.
constexpr std::array<NamedRow, kNamedKeyCount> kNamed = {{
    {0x4800, 0x4800, 0x8D00, 0x9800}, // Up
    {0x5000, 0x5000, 0x9100, 0xA000}, // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00}, // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00}, // Right
    {0x4700, 0x4700, 0x7700, 0x9700}, // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00}, // End
    {0x4900, 0x4900, 0x8400, 0x9900}, // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100}, // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200}, // Ins
    {0x5300, 0x5300, 0x9300, 0xA300}, // Del
    {0x4C00, 0x4C00, 0x8F00, 0x9C00}, // keypad 5 without Num Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800}, // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00}, {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00}, {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100}, // F10
    {0x8500, 0x8700, 0x8900, 0x8B00}, // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00}, // F12
    {0x0F09, 0x0F00, 0x9400, 0xA500}, // Tab: Shift-Tab 0F00, Ctrl-Tab 9400, Alt-Tab A500
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}, // Enter: Ctrl-Enter is a line feed
    {0x011B, 0x011B, 0x011B, 0x0100}, // Esc
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, // Backspace: Ctrl-Backspace is DEL
}};

// US keyboard scan codes of ASCII 32..126.
constexpr std::array<std::uint8_t, 95> kScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34,
    0x35, // space ! " # $ % & ' ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                   // : ; < = > ? @
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // A..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                               // [ \ ] ^ _ `
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // a..z
    0x1A, 0x2B, 0x1B, 0x29,                                           // { | } ~
};

// The Alt word of a key: the digit row gives 78h..83h, the letter rows their scan code.
KeyWord altKeyForScan(std::uint8_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) return makeKey(static_cast<std::uint8_t>(scan + 0x76), 0);
    if (scan >= 0x10 && scan <= 0x35) return makeKey(scan, 0);
    if (scan == 0x39) return 0x3920; // Alt-Space types a space
    return kNoKey;
}

KeyWord ctrlCharKeyWord(std::uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 32);
    if (ch >= 'A' && ch <= 'Z')
        return makeKey(asciiScanCode(ch), static_cast<std::uint8_t>(ch - 64));
    switch (ch) {
    case '@':
    case '2':
        return 0x0300; // Ctrl-@ is 0 with scan code 3
    case ' ':
        return 0x3920;
    case '[':
        return 0x1A1B;
    case '\\':
        return 0x2B1C;
    case ']':
        return 0x1B1D;
    case '^':
    case '6':
        return 0x071E;
    case '_':
    case '-':
        return 0x0C1F;
    default:
        return kNoKey;
    }
}

} // namespace

KeyWord namedKeyWord(NamedKey key, std::uint8_t mods) {
    const NamedRow& row = kNamed[static_cast<std::size_t>(key)];
    if (mods & kModAlt) return row.alt;
    if (mods & kModCtrl) return row.ctrl;
    if (mods & kModShift) return row.shift;
    return row.plain;
}

std::uint8_t asciiScanCode(std::uint8_t ch) {
    if (ch < 32 || ch > 126) return 0;
    return kScan[ch - 32u];
}

std::uint8_t shiftedAscii(std::uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 32);
    static constexpr char kFrom[] = "1234567890-=[]\\;',./`";
    static constexpr char kTo[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; kFrom[i] != 0; ++i)
        if (kFrom[i] == static_cast<char>(ch)) return static_cast<std::uint8_t>(kTo[i]);
    return ch;
}

KeyWord charKeyWord(std::uint8_t ch, std::uint8_t mods) {
    if (ch < 32 || ch == 127) return kNoKey;
    if (mods & kModAlt) return ch < 127 ? altKeyForScan(asciiScanCode(ch)) : kNoKey;
    if (mods & kModCtrl) return ch < 127 ? ctrlCharKeyWord(ch) : kNoKey;
    return makeKey(asciiScanCode(ch), ch);
}

KeyWord controlByteKeyWord(std::uint8_t byte) {
    switch (byte) {
    case 0x00:
        return 0x0300;
    case 0x09:
        return namedKeyWord(NamedKey::Tab, 0);
    case 0x0D:
        return namedKeyWord(NamedKey::Enter, 0);
    case 0x1B:
        return namedKeyWord(NamedKey::Escape, 0);
    case 0x1C:
        return 0x2B1C;
    case 0x1D:
        return 0x1B1D;
    case 0x1E:
        return 0x071E;
    case 0x1F:
        return 0x0C1F;
    default:
        break;
    }
    // Ctrl-A..Ctrl-Z carry the scan code of their letter. 08 is Ctrl-H (terminals send DEL for
    // Backspace), 0A is Ctrl-J (tmux also sends it for keypad Enter; the two cannot be told apart).
    if (byte >= 1 && byte <= 26) return makeKey(asciiScanCode(byte + 64), byte);
    return kNoKey;
}

} // namespace brask
