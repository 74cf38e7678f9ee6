// Enter and Ctrl-N: splitting the current line at the cursor, with auto-indent giving the new
// line the indentation of the old one. Enter moves to the new line; Ctrl-N keeps the cursor
// where it was. In overtype mode Enter splits nothing and only moves to the next line.
#include "editor/commands_support.h"

#include <algorithm>
#include <string>

namespace brask {

namespace {

// The bytes the split at the cursor adds to the text as it stands with the line copy: the
// indentation, less the trailing blanks trimmed when the line is written back and the blanks
// before the split that the line break drops, plus the CR LF.
int splitGrowth(const TextEditor& e, int added) {
    std::string line = e.lineText;
    if (added > 0) // only inside the line
        line.insert(static_cast<std::size_t>(e.column - 1), static_cast<std::size_t>(added), ' ');
    std::size_t kept = line.find_last_not_of(' ');
    if (!e.lineUnsplit) line.resize(kept == std::string::npos ? 0 : kept + 1);
    int split = std::min<int>(e.column, static_cast<int>(line.size()) + 1);
    int p = split - 1;
    while (p >= 1 && line[static_cast<std::size_t>(p - 1)] == ' ')
        --p;
    return static_cast<int>(line.size()) - e.LineTextLength() + 2 - (split - 1 - p);
}

// Splits the current line at the cursor, the indentation first inserted at the cursor so that
// it leads the new line. The checks come first, so that a refused split changes nothing.
bool splitAtCursor(TextEditor& e, int indent) {
    int length = e.LineTextLength();
    bool indentNewLine = (e.options & efAutoIndent) && e.column <= length && indent > 0;
    int added = indentNewLine ? indent : 0;
    if (e.LineLimitReached()) return false;
    if (!e.RoomFor(splitGrowth(e, added))) {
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
