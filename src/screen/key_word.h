// Key words as the keyboard service reports them: scan code x 256 + character code. Extended keys
// have 0 in the low byte; mouse buttons arrive as pseudo keys with 0 in the low byte.
#pragma once

#include <cstdint>

namespace brask {

using KeyWord = std::uint16_t;

constexpr KeyWord makeKey(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<KeyWord>(scan << 8 | ch);
}
constexpr std::uint8_t scanCode(KeyWord key) {
    return static_cast<std::uint8_t>(key >> 8);
}
constexpr std::uint8_t charCode(KeyWord key) {
    return static_cast<std::uint8_t>(key & 0xFF);
}

// FFFFh is never a key: callers use it as "no key".
constexpr KeyWord kNoKey = 0xFFFF;

// Mouse pseudo keys, one per button combination.
constexpr KeyWord kMouseLeft = 0xEF00;
constexpr KeyWord kMouseRight = 0xEE00;
constexpr KeyWord kMouseLeftRight = 0xED00;
constexpr KeyWord kMouseMiddle = 0xEC00;
constexpr KeyWord kMouseLeftMiddle = 0xEB00;
constexpr KeyWord kMouseRightMiddle = 0xEA00;
constexpr KeyWord kMouseAll = 0xE900;

// Pseudo key of pasted text: the editor's key read gives it when a bracketed paste waits, and
// the editor then takes the pasted text whole through its paste hook.
constexpr KeyWord kPastePseudoKey = 0xE800;

constexpr bool isMousePseudoKey(KeyWord key) {
    return charCode(key) == 0 && scanCode(key) >= 0xE9 && scanCode(key) <= 0xEF;
}

// Bits of the shift-state byte.
constexpr std::uint8_t kShiftRight = 0x01;
constexpr std::uint8_t kShiftLeft = 0x02;
constexpr std::uint8_t kShiftCtrl = 0x04;
constexpr std::uint8_t kShiftAlt = 0x08;
constexpr std::uint8_t kShiftScrollLock = 0x10;
constexpr std::uint8_t kShiftInsert = 0x80;

} // namespace brask
