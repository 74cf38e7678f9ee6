// Pasted text: put into the text at the cursor as it is. Line ends split the line with no
// auto-indent, a Tab stays a tab character, nothing is wrapped at the right margin, and every
// character is inserted whatever the insert mode. The buffer limits hold as for typing: the
// first refusal is reported once and the rest of the paste is left out; characters past the
// longest line are left out as typing leaves them. The whole paste is one command, so the window
// is drawn once at its end.
#include "editor/commands_support.h"

namespace brask {

namespace {

constexpr KeyWord kPastedEnter = 0x1C0D;

// One pasted character at the cursor; false when the buffer refused it (reported). A character
// past the longest line is left out, as typing leaves it.
bool pasteChar(TextEditor& e, std::uint8_t ch) {
    return insertCharAtCursor(e, ch) != CharInsert::Refused;
}

// A pasted line end: the line is split at the cursor and the cursor goes to the start of the
// new line. False when the split was refused (reported).
bool pasteLineEnd(TextEditor& e) {
    e.lastEditOk = true;
    const int line = e.currentLine;
    doEnterCommand(e, CmdNewLine); // in insert mode without auto-indent
    return e.lastEditOk && e.currentLine == line + 1;
}

} // namespace

void TextEditor::PasteText(const std::vector<KeyWord>& keys) {
    if (keys.empty() || (options & efReadOnly)) return;
    // Enter and the character routines of typing, without the options that reshape typing.
    const EditorOptions saved = options & (efInsert | efAutoIndent | efWordWrap);
    options = (options & ~(efAutoIndent | efWordWrap)) | efInsert;
    for (KeyWord key : keys) {
        bool taken = key == kPastedEnter ? pasteLineEnd(*this) : pasteChar(*this, charCode(key));
        if (!taken) break;
    }
    options = (options & ~(efInsert | efAutoIndent | efWordWrap)) | saved;
    redrawAll = true;
}

} // namespace brask
