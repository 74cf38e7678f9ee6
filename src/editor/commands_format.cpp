// Formatting commands: the case of the character under the cursor (the block commands take the
// case commands while the cursor is in the shown block), centring the line between column 1 and
// the right margin, and reformatting a paragraph or the whole text to the right margin by
// wrapping long lines and joining short ones.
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

// The character under the cursor; the block group has already taken the command when the
// cursor is in the shown block.
void caseCommand(TextEditor& e, CaseMode mode) {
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
