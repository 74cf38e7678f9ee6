// Pasted text: put into the text at the cursor as it is. Line ends split the line with no
// auto-indent, a Tab stays a tab character, nothing is wrapped at the right margin, and every
// character is inserted whatever the insert mode. The buffer limits hold as for typing: the
// first refusal is reported once and the rest of the paste is left out. A pasted line that would
// pass the longest line is broken where it reaches it, as a long line of a file is when loaded
// ("Line too long, carriage return inserted"), so that none of the paste is lost. The whole
// paste is one command, so the window is drawn once at its end.
#include "editor/commands_support.h"

namespace brask {

namespace {

constexpr KeyWord kPastedEnter = 0x1C0D;

// A pasted line end: the line is split at the cursor and the cursor goes to the start of the
// new line. False when the split was refused (reported).
bool pasteLineEnd(TextEditor& e) {
    e.lastEditOk = true;
    const int line = e.currentLine;
    doEnterCommand(e, CmdNewLine); // in insert mode without auto-indent
    return e.lastEditOk && e.currentLine == line + 1;
}

// Breaks a line too full for the next pasted character at the cursor: the rest of the line
// goes to a new line below and the cursor stays (the paste goes on before that rest), or, at
// the line's end, the cursor goes to a new empty line. False when the split was refused
// (reported).
bool breakFullLine(TextEditor& e) {
    if (e.column > e.LineTextLength()) return pasteLineEnd(e);
    e.lastEditOk = true;
    const int lines = e.lineCount;
    doEnterCommand(e, CmdInsertLine);
    return e.lastEditOk && e.lineCount == lines + 1;
}

// One pasted character at the cursor; false when the buffer refused it (reported). A character
// that does not fit the longest line goes in after the line is broken at the cursor; `broken`
// records that.
bool pasteChar(TextEditor& e, std::uint8_t ch, bool& broken) {
    CharInsert result = insertCharAtCursor(e, ch);
    if (result != CharInsert::LeftOut) return result != CharInsert::Refused;
    if (!breakFullLine(e)) return false;
    broken = true;
    return insertCharAtCursor(e, ch) == CharInsert::Typed;
}

} // namespace

void TextEditor::PasteText(const std::vector<KeyWord>& keys) {
    if (keys.empty() || (options & efReadOnly)) return;
    // Enter and the character routines of typing, without the options that reshape typing.
    const EditorOptions saved = options & (efInsert | efAutoIndent | efWordWrap);
    options = (options & ~(efAutoIndent | efWordWrap)) | efInsert;
    bool broken = false;
    for (KeyWord key : keys) {
        bool taken =
            key == kPastedEnter ? pasteLineEnd(*this) : pasteChar(*this, charCode(key), broken);
        if (!taken) break;
    }
    options = (options & ~(efInsert | efAutoIndent | efWordWrap)) | saved;
    redrawAll = true;
    if (broken) ReportBufferError(kErrLineTooLong);
}

} // namespace brask
