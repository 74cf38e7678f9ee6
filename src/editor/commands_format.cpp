// Formatting commands: the case of the character under the cursor (or of the block the cursor
// is in), centring the line between column 1 and the right margin, and reformatting a paragraph
// or the whole text to the right margin by wrapping long lines and joining short ones.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

enum class CaseMode { upper, lower, toggle };

std::uint8_t changeCase(std::uint8_t c, CaseMode mode) {
    if (c < 33) return c;
    switch (mode) {
    case CaseMode::upper:
        return upperCase437(c);
    case CaseMode::lower:
        return lowerCase437(c);
    default:
        return toggleCase437(c);
    }
}

// The block the cursor is in: within one line the line copy changes; a longer block changes in
// the buffer, after the line is written back, and the line is loaded again.
void blockCase(TextEditor& e, CaseMode mode) {
    if (e.blockBegin.line == e.blockEnd.line && e.blockBegin.line == e.currentLine) {
        int to = std::min<int>(e.blockEnd.column - 1, e.LineTextLength());
        for (int c = e.blockBegin.column; c <= to; ++c) {
            auto& ch = e.lineText[static_cast<std::size_t>(c - 1)];
            ch = static_cast<char>(changeCase(static_cast<std::uint8_t>(ch), mode));
        }
        return;
    }
    e.FlushLine(true);
    int from = e.LineStart(e.blockBegin.line) + e.blockBegin.column - 1;
    int to = e.LineStart(e.blockEnd.line) + e.blockEnd.column - 2;
    to = std::min<int>(to, e.textLength - 1);
    for (int p = from; p <= to; ++p) {
        std::uint8_t& b = e.At(static_cast<std::uint16_t>(p));
        b = changeCase(b, mode);
    }
    e.LoadLine(e.currentLine, false);
    e.textChanged = true;
    e.options |= efModified;
    e.redrawAll = true;
}

void caseCommand(TextEditor& e, CaseMode mode) {
    if ((e.options & efBlockShown) && e.CursorInBlock(false)) {
        blockCase(e, mode);
        return;
    }
    if (e.column > e.LineTextLength()) return;
    auto& ch = e.lineText[static_cast<std::size_t>(e.column - 1)];
    ch = static_cast<char>(changeCase(static_cast<std::uint8_t>(ch), mode));
}

// Removes n leading blanks and moves the cursor left with the text.
void removeLeading(TextEditor& e, int n) {
    if (n <= 0) return;
    e.lineText.erase(0, static_cast<std::size_t>(n));
    e.AdjustForInsert(e.currentLine, 1, -n);
    e.column = static_cast<std::uint8_t>(std::max(1, e.column - n));
}

void centerLine(TextEditor& e) {
    e.TrimLine();
    int length = e.LineTextLength();
    if (length == 0) return;
    int first = leadingBlanks(e.lineText) + 1;
    int width = length - first + 1;
    int margin = std::max<int>(e.rightMargin, 1);
    if (width >= margin) {
        removeLeading(e, first - 1);
        return;
    }
    int d = (margin - width) / 2 + 1 - first;
    if (d < 0) {
        removeLeading(e, -d);
    } else if (d > 0 && e.RoomFor(d)) {
        e.lineText.insert(0, static_cast<std::size_t>(d), ' ');
        e.AdjustForInsert(e.currentLine, 1, d);
        e.column = static_cast<std::uint8_t>(std::min(e.column + d, kMaxLineCopy));
    }
}

} // namespace

bool TextEditor::DoFormatCommand(Command command) {
    switch (command) {
    case CmdUpperCase:
        caseCommand(*this, CaseMode::upper);
        break;
    case CmdLowerCase:
        caseCommand(*this, CaseMode::lower);
        break;
    case CmdToggleCase:
        caseCommand(*this, CaseMode::toggle);
        break;
    case CmdCenterLine:
        centerLine(*this);
        break;
    case CmdReformatParagraph:
        reformatParagraph(*this);
        break;
    case CmdReformatAll:
        reformatAll(*this);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
