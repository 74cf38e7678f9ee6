// The PC key words of the keyboard: which word the BIOS reports for a named key (cursor block,
// function keys, Tab, Enter, Esc, Backspace) or a character with Shift, Ctrl and Alt held, and the
// scan codes of the US keyboard. The decoder, the encoder and the key-name parser share it.
#pragma once

#include "screen/key_word.h"

#include <cstdint>

namespace brask {

// Modifier bits as terminals number them (xterm's parameter minus 1, kitty's flags).
constexpr std::uint8_t kModShift = 1;
constexpr std::uint8_t kModAlt = 2;
constexpr std::uint8_t kModCtrl = 4;

enum class NamedKey : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Center,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tab,
    Enter,
    Escape,
    Backspace,
    Count
};
constexpr int kNamedKeyCount = static_cast<int>(NamedKey::Count);

constexpr NamedKey functionKey(int n) {
    return static_cast<NamedKey>(int(NamedKey::F1) + n - 1);
}

// The word the BIOS gives for the key with these modifiers (Alt wins over Ctrl, Ctrl over Shift,
// as on the PC); kNoKey when it gives none.
KeyWord namedKeyWord(NamedKey key, std::uint8_t mods);

// The US keyboard scan code of an ASCII character (shifted characters share their key's code);
// 0 for characters that have no key of their own.
std::uint8_t asciiScanCode(std::uint8_t ch);

// The character the US keyboard gives for an ASCII key with Shift held.
std::uint8_t shiftedAscii(std::uint8_t ch);

// The word for a typed character (a code page 437 byte 32..255, not 127) with the modifiers
// held: the character with its scan code, the Alt word of its key, or its Ctrl code. Shift is
// expected to be applied to the character already. kNoKey when the BIOS gives nothing.
KeyWord charKeyWord(std::uint8_t ch, std::uint8_t mods);

// The word for a control byte 0..31 as a terminal sends it (0x1B not included: that is Esc or a
// prefix and is decided by the decoder).
KeyWord controlByteKeyWord(std::uint8_t byte);

} // namespace brask
