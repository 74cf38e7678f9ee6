// The text being edited in a one-line prompt and the editing commands on it, apart from any
// screen: the cursor position, typing in insert and overwrite mode, cursor moves, deletes, the
// visible part of a scrolled text, and the check of a number field's text.
#pragma once

#include "ui/command_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

// Which characters a field lets the user type.
enum class EntryKind : std::uint8_t { text, number, choice };

struct EntryText {
    std::string text;
    int cursor = 1;      // 1 .. text length + 1
    int maxLength = 255; // L: the text never grows beyond it by typing

    int length() const { return static_cast<int>(text.size()); }
    // Keeps the cursor within 1 .. length + 1.
    void clampCursor();
};

// A character allowed at all in that kind of field (numbers: blank, "-", "." and digits).
bool entryCharAllowed(EntryKind kind, std::uint8_t ch);

// Types a character at the cursor: inserted (refused when the text holds maxLength characters)
// or written over the character at the cursor (or appended, up to maxLength). Returns false,
// with the text unchanged, when the character was refused.
bool typeEntryChar(EntryText& line, std::uint8_t ch, bool insert);

// Carries out a cursor or delete command (8 to 11, 16, 17, 24 to 29). Returns false for any
// other command.
bool applyEntryEdit(EntryText& line, Command command);

// What a command does in a prompt.
enum class EntryAction : std::uint8_t {
    type,         // 1: insert the key's character
    literal,      // 2: read the next key and insert its character
    restore,      // 7: put back the starting value and go on
    edit,         // a cursor or delete command
    toggleInsert, // 30
    help,         // 31
    ignore,       // commands without an effect in a prompt
    cancel,       // 4: put back the starting value and end
    finish,       // every other command: check the value and end with that command
};
EntryAction entryAction(Command command);

// The first character shown (1-based) when `width` cells show the text: the old first character
// where the cursor stays visible, else the least scrolling that brings it into view. A cursor
// behind a full text keeps the last character in view.
int entryFirstVisible(const EntryText& line, int width, int oldFirst);

// Checks a number field's text: blanks around it are allowed, then an optional "-" and at least
// one digit. Returns 0 with the value, kEntryInvalidNumber or kEntryValueOutOfRange. The range is
// low..high, or the whole 16-bit range when low equals high.
constexpr ErrorCode kEntryInvalidNumber = 7001;
constexpr ErrorCode kEntryValueOutOfRange = 7002;
constexpr ErrorCode kEntryErrorClass = 20000; // added when the error is reported
ErrorCode checkEntryNumber(std::string_view text, int low, int high, std::int16_t& value);
std::string_view entryErrorMessage(ErrorCode code);

} // namespace brask
