// Enter and Ctrl-N: splitting the current line at the cursor, with auto-indent giving the new
// line the indentation of the old one. Enter moves to the new line; Ctrl-N keeps the cursor
// where it was. In overtype mode Enter splits nothing and only moves to the next line.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

// Splits the current line at the cursor, the indentation first inserted at the cursor so that
// it leads the new line. The checks come first, so that a refused split changes nothing.
bool splitAtCursor(TextEditor& e, int indent) {
    int length = e.LineTextLength();
    bool indentNewLine = (e.options & efAutoIndent) && e.column <= length && indent > 0;
    int added = indentNewLine ? indent : 0;
    if (e.LineLimitReached()) return false;
    if (!e.RoomFor(added + 2)) {
        e.lastEditOk = false;
        return false;
    }
    if (added > 0) {
        e.lineText.insert(static_cast<std::size_t>(e.column - 1), static_cast<std::size_t>(added),
                          ' ');
        e.AdjustForInsert(e.currentLine, e.column, added);
    }
    e.FlushLine(true);
    int splitColumn = std::min<int>(e.column, e.LineTextLength() + 1);
    e.InsertLineBreak(e.currentLine, splitColumn);
    return e.lastEditOk;
}

} // namespace

void doEnterCommand(TextEditor& e, Command command) {
    int indent = leadingBlanks(e.lineText);
    if (e.column <= indent) indent = 0;
    bool insert = (e.options & efInsert) != 0;
    if (insert || command == CmdInsertLine) {
        if (!splitAtCursor(e, indent)) return;
    }
    e.redrawAll = true;
    if (command == CmdInsertLine) {
        std::uint8_t keep = e.column;
        e.LoadLine(e.currentLine, true);
        e.column = keep;
        return;
    }
    if (e.currentLine < e.lineCount)
        e.GotoLine(e.currentLine + 1, true);
    else
        e.FlushLine(true);
    bool indented = insert && (e.options & efAutoIndent);
    setEntryColumn(e, indented ? indent + 1 : 1);
}

} // namespace brask
