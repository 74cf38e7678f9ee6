// Typing a character in insert and overtype mode, with word wrap at the right margin when the
// typed character carries the line past it, and the wrap itself, which reformatting uses too.
// Typing edits only the current line copy; the room check counts its pending growth.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

// Extends the line copy with blanks up to the column before c and puts ch at c, when the room
// for the growth is there.
bool storeBeyondEnd(TextEditor& e, std::uint8_t ch) {
    int length = e.LineTextLength();
    if (!e.RoomFor(e.column - length)) return false;
    e.lineText.resize(static_cast<std::size_t>(e.column - 1), ' ');
    e.lineText.push_back(static_cast<char>(ch));
    return true;
}

} // namespace

CharInsert insertCharAtCursor(TextEditor& e, std::uint8_t ch) {
    int length = e.LineTextLength();
    if (e.column > kMaxLineLength || length >= kMaxLineLength) return CharInsert::LeftOut;
    if (e.column > length) {
        if (ch != ' ' && !storeBeyondEnd(e, ch)) return CharInsert::Refused;
    } else {
        if (!e.RoomFor(1)) return CharInsert::Refused;
        e.lineText.insert(static_cast<std::size_t>(e.column - 1), 1, static_cast<char>(ch));
        e.AdjustForInsert(e.currentLine, e.column, 1);
    }
    ++e.column;
    return CharInsert::Typed;
}

namespace {

// Overtype mode: replaces the character under the cursor; beyond the end a blank only moves.
bool overtypeChar(TextEditor& e, std::uint8_t ch) {
    if (e.column <= e.LineTextLength())
        e.lineText[static_cast<std::size_t>(e.column - 1)] = static_cast<char>(ch);
    else if (ch != ' ' && !storeBeyondEnd(e, ch))
        return false;
    ++e.column;
    return true;
}

void typeChar(TextEditor& e) {
    if (e.column > kMaxLineLength) return; // typing in column 255 does nothing
    std::uint8_t ch = charCode(e.lastKey);
    bool insert = (e.options & efInsert) != 0;
    bool typed = insert ? insertCharAtCursor(e, ch) == CharInsert::Typed : overtypeChar(e, ch);
    if (!typed) return;
    int length = e.LineTextLength();
    int margin = e.rightMargin;
    if ((e.options & efWordWrap) && e.column > margin && length > margin &&
        (ch != ' ' || (length == kMaxLineLength && insert)))
        wrapCurrentLine(e, true);
}

// The first column of the words that move to the new line, or 0 when the line fits.
int wrapColumn(std::string_view line, int margin) {
    int length = static_cast<int>(line.size());
    if (length <= margin) return 0;
    auto at = [&](int c) { return line[static_cast<std::size_t>(c - 1)]; };
    int p = margin;
    while (p < length && at(p) != ' ')
        ++p;
    while (p >= 1 && at(p) == ' ')
        --p;
    int end = p; // the last character that stays on the line
    if (p > margin) {
        int q = p;
        while (q >= 1 && at(q) != ' ')
            --q;
        if (q < 1) {
            end = margin; // one word longer than the margin: break it at the margin
        } else {
            while (q >= 1 && at(q) == ' ')
                --q;
            end = q;
        }
    }
    int w = end + 1;
    while (w <= length && at(w) == ' ')
        ++w;
    return w > length ? 0 : w;
}

} // namespace

bool wrapCurrentLine(TextEditor& e, bool splitOnLoad) {
    e.FlushLine(true);
    int w = wrapColumn(e.lineText, std::max<int>(e.rightMargin, 1));
    if (w == 0) return false;
    int indent = (e.options & efAutoIndent) ? leadingBlanks(e.lineText) : 0;
    int line = e.currentLine;
    e.InsertLineBreak(line, w);
    if (!e.lastEditOk) return false;
    e.LoadLine(line + 1, splitOnLoad);
    if (indent > 0 && w > indent + 1 && e.RoomFor(indent)) {
        e.lineText.insert(0, static_cast<std::size_t>(indent), ' ');
        e.AdjustForInsert(e.currentLine, 1, indent);
    } else {
        indent = 0;
    }
    int column = e.column >= w ? e.column - (w - 1) + indent : 1 + indent;
    setEntryColumn(e, column);
    e.leftColumn = 0;
    e.redrawAll = true;
    return true;
}

int leadingBlanks(std::string_view line) {
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? 0 : static_cast<int>(first);
}

bool TextEditor::DoTypingCommand(Command command) {
    switch (command) {
    case CmdInsertChar:
        typeChar(*this);
        break;
    case CmdNewLine:
    case CmdInsertLine:
        doEnterCommand(*this, command);
        break;
    case CmdTab:
        doTabCommand(*this);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
