// The delete commands: Backspace (joining the line to the one above from column 1), Del (joining
// the next line from beyond the end when deletes join), delete to the line end, delete a word or
// a run of blanks, delete the line, and restoring the line as it was when the cursor came to it.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

constexpr std::string_view kBufferFull = "Edit buffer is full";

// Removes count characters of the line copy from column c on.
void eraseChars(TextEditor& e, int c, int count) {
    if (count <= 0) return;
    e.lineText.erase(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(count));
    e.AdjustForInsert(e.currentLine, c, -count);
}

void backspace(TextEditor& e) {
    if (e.column >= 2) {
        --e.column;
        if (e.column <= e.LineTextLength()) eraseChars(e, e.column, 1);
        return;
    }
    if (e.currentLine < 2) return;
    e.FlushLine(true);
    int line = e.currentLine;
    int above = e.LineLength(line - 1);
    e.JoinLine(line);
    e.LoadLine(line - 1, true); // a joined line too long for the copy is split again
    setEntryColumn(e, above + 1);
    e.redrawAll = true;
}

void deleteChar(TextEditor& e) {
    if (e.column <= e.LineTextLength())
        eraseChars(e, e.column, 1);
    else if (e.options & efDeleteJoins)
        joinNextAtCursor(e);
}

void deleteToLineEnd(TextEditor& e) {
    eraseChars(e, e.column, e.LineTextLength() - e.column + 1);
}

// Ctrl-T: blanks from the cursor on; or a run of one class and the blanks after it.
void deleteWord(TextEditor& e) {
    int length = e.LineTextLength();
    if (e.column > length) {
        joinNextAtCursor(e);
        return;
    }
    int c = e.column;
    int cls = charClass(charAt(e, c));
    if (cls != 0) {
        while (c <= length && charClass(charAt(e, c)) == cls)
            ++c;
    }
    while (c <= length && charAt(e, c) == ' ')
        ++c;
    eraseChars(e, e.column, c - e.column);
}

void deleteLine(TextEditor& e) {
    if (e.currentLine == e.lineCount) {
        eraseChars(e, 1, e.LineTextLength());
        e.column = 1;
        return;
    }
    e.DeleteLine(e.currentLine);
    e.column = 1;
    e.LoadLine(e.currentLine, true);
    e.redrawAll = true;
}

// Ctrl-Q L: the line copy as loaded; the block bounds as they were; markers set since the line
// was loaded disappear (one cleared in the meantime stays cleared).
void restoreLine(TextEditor& e) {
    e.lineText = e.lineOriginal;
    e.column = e.lineOriginalColumn;
    if (e.blockBegin != e.savedBlockBegin || e.blockEnd != e.savedBlockEnd) {
        e.blockBegin = e.savedBlockBegin;
        e.blockEnd = e.savedBlockEnd;
        if (!e.BlockIsValid()) e.options &= ~efBlockShown;
        e.redrawAll = true;
    }
    std::uint16_t added = static_cast<std::uint16_t>(e.markersSet & ~e.savedMarkersSet);
    for (int n = 0; n < 10; ++n) {
        if (!(added & (1u << n))) continue;
        e.markers[static_cast<std::size_t>(n)] = TextPos{};
        e.redrawAll = true;
    }
    e.markersSet = static_cast<std::uint16_t>(e.markersSet & ~added);
    e.savedMarkersSet = e.markersSet;
}

} // namespace

void joinNextAtCursor(TextEditor& e) {
    if (e.currentLine >= e.lineCount) return;
    int fill = e.column - 1;
    if (fill > kMaxLineLength) {
        e.GotError(kErrBufferFull, kBufferFull);
        return;
    }
    int length = e.LineTextLength();
    if (fill > length && !e.RoomFor(fill - length)) return;
    if (fill > length) e.lineText.resize(static_cast<std::size_t>(fill), ' ');
    e.FlushLine(false); // the blanks up to the cursor stay: they now lead the joined text
    int line = e.currentLine;
    e.JoinLine(line + 1);
    e.LoadLine(line, true);
    e.redrawAll = true;
}

bool TextEditor::DoDeleteCommand(Command command) {
    switch (command) {
    case CmdBackspace:
        backspace(*this);
        break;
    case CmdDeleteChar:
        deleteChar(*this);
        break;
    case CmdDeleteToLineEnd:
        deleteToLineEnd(*this);
        break;
    case CmdDeleteWord:
        deleteWord(*this);
        break;
    case CmdDeleteLine:
        deleteLine(*this);
        break;
    case CmdRestoreLine:
        restoreLine(*this);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
