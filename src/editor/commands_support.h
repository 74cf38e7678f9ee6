// Helpers shared by the editing commands (commands_*.cpp): character classes, the code page 437
// case mappings, and the command steps that several groups build on (word wrap, joining the next
// line at the cursor, word moves, page and text moves, the number prompt's parsing).
#pragma once

#include "editor/text_editor.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brask {

// ---- Characters ---------------------------------------------------------------------------

// Word characters: every byte except Tab, blank and the 25 punctuation delimiters.
bool isWordChar(std::uint8_t c);
// Class for deleting words: 0 blank, 1 word character, 2 other delimiter.
int charClass(std::uint8_t c);
// Code page 437 case mappings; bytes below 33 are never changed.
std::uint8_t upperCase437(std::uint8_t c);
std::uint8_t lowerCase437(std::uint8_t c);
// Lower-cases a character whose upper-case form is itself, upper-cases any other.
std::uint8_t toggleCase437(std::uint8_t c);

// ---- Steps shared by the command groups ---------------------------------------------------

// The 1-based column c of the current line copy (c must lie within it).
inline std::uint8_t charAt(const TextEditor& e, int c) {
    return static_cast<std::uint8_t>(e.lineText[static_cast<std::size_t>(c - 1)]);
}
// Leading blanks of a line (0 for a line of blanks only).
int leadingBlanks(std::string_view line);
// Puts the cursor in a column and records it as the column the line was entered at, as the
// commands that put the cursor at a line start or end after a move do.
void setEntryColumn(TextEditor& e, int column);

// Typing a character at the cursor in insert mode. Past the line end the gap is filled with
// blanks, and a blank there only moves the cursor. LeftOut when the line is at its longest or the
// cursor beyond it; Refused when the buffer had no room for the growth (reported).
enum class CharInsert { Typed, LeftOut, Refused };
CharInsert insertCharAtCursor(TextEditor& e, std::uint8_t ch);

// Word wrap of the current line at the right margin: the words past it go to a new line, which
// becomes the current line (loaded with or without splitting). False when there was nothing to
// wrap or the line break was refused.
bool wrapCurrentLine(TextEditor& e, bool splitOnLoad);
// Joins the next line at the cursor, filling the gap up to it with blanks (Del and Ctrl-T
// beyond the line end).
void joinNextAtCursor(TextEditor& e);

// Cursor moves used by several groups (the mouse, the page commands).
void wordLeft(TextEditor& e);
void moveUp(TextEditor& e);
void pageUp(TextEditor& e);
void pageDown(TextEditor& e);
void scrollUp(TextEditor& e);
void scrollDown(TextEditor& e);
void textStart(TextEditor& e);
void textEnd(TextEditor& e);

// Command groups within the public groups of the editor; false when not one of theirs.
bool doWordCommand(TextEditor& e, Command command);   // word left and right
bool doMarkerCommand(TextEditor& e, Command command); // markers, last position
// The commands that ask for a number: go to line, right margin, tab size, indent level.
bool doNumberCommand(TextEditor& e, Command command);

// Enter and Ctrl-N (new line, insert line) and Tab.
void doEnterCommand(TextEditor& e, Command command);
void doTabCommand(TextEditor& e);

// Ctrl-B and Ctrl-K G.
void reformatParagraph(TextEditor& e);
void reformatAll(TextEditor& e);

// A signed 32-bit decimal number with optional blanks around it; nullopt for anything else.
std::optional<long> parseNumber(std::string_view text);

} // namespace brask
