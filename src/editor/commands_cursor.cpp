// Cursor commands: character, line, window and text moves, scrolling by a line and by a page,
// and the cursor placement the shell uses after loading a file. Vertical moves go through
// GotoLine (which writes the line back) and keep the column, so the cursor may stand beyond the
// end of the new line; horizontal moves change only the column and the view follows it.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

int lastLine(const TextEditor& e) {
    return e.lineCount;
}

// Moves the view so that line n is the top line (the window is redrawn at the next update).
void setTop(TextEditor& e, int n) {
    e.FlushLine(true);
    e.SetTopLine(n, false);
    e.redrawAll = true;
}

void moveLeft(TextEditor& e) {
    if (e.column > 1)
        --e.column;
    else if (e.options & efLeftWraps)
        wordLeft(e); // in column 1 it goes to the end of the previous line
}

void windowBottom(TextEditor& e) {
    e.GotoLine(std::min(e.topLine + e.WindowHeight() - 1, lastLine(e)), true);
}

} // namespace

void setEntryColumn(TextEditor& e, int column) {
    e.column = static_cast<std::uint8_t>(std::clamp(column, 1, kMaxLineCopy));
    e.lineOriginalColumn = e.column;
}

void moveUp(TextEditor& e) {
    if (e.currentLine > 1) e.GotoLine(e.currentLine - 1, true);
}

void textStart(TextEditor& e) {
    setTop(e, 1);
    e.GotoLine(1, true);
    setEntryColumn(e, 1);
}

void textEnd(TextEditor& e) {
    int h = e.WindowHeight();
    if (e.currentLine < lastLine(e) - (h - 1)) setTop(e, lastLine(e) - (h - 1));
    e.GotoLine(lastLine(e), true);
    setEntryColumn(e, e.LineTextLength() + 1);
}

void pageUp(TextEditor& e) {
    int h = e.WindowHeight();
    if (e.topLine <= 1) {
        e.GotoLine(1, true);
        return;
    }
    if (h - 1 > e.currentLine) {
        setTop(e, 1);
        e.GotoLine(1, true);
        return;
    }
    // The cursor keeps its row: it moves by as much as the view does.
    int newTop = std::max(1, e.topLine - (h - 1));
    int moved = e.topLine - newTop;
    int line = std::max(1, e.currentLine - moved);
    setTop(e, newTop);
    e.GotoLine(line, true);
}

void pageDown(TextEditor& e) {
    int h = e.WindowHeight();
    int last = lastLine(e);
    if (last <= h && (e.options & efReadOnly)) return;
    if (e.topLine >= last) return;
    if (last <= h) {
        setTop(e, last);
        e.GotoLine(last, true);
        return;
    }
    int newTop = std::min(e.topLine + (h - 1), last);
    int moved = newTop - e.topLine;
    int line = std::min(e.currentLine + moved, last);
    setTop(e, newTop);
    e.GotoLine(line, true);
}

void scrollUp(TextEditor& e) {
    if (e.topLine < 2) return;
    e.FlushLine(true);
    e.ScrollBy(-1);
    int bottom = e.topLine + e.WindowHeight() - 1;
    if (e.currentLine > bottom) e.GotoLine(bottom, true);
}

void scrollDown(TextEditor& e) {
    if (e.topLine >= lastLine(e)) return;
    e.FlushLine(true);
    e.ScrollBy(1);
    if (e.currentLine < e.topLine) e.GotoLine(e.topLine, true);
}

bool TextEditor::DoCursorCommand(Command command) {
    switch (command) {
    case CmdLeft:
        moveLeft(*this);
        break;
    case CmdRight:
        column = static_cast<std::uint8_t>(std::min(column + 1, kMaxLineCopy));
        break;
    case CmdUp:
        moveUp(*this);
        break;
    case CmdDown:
        if (currentLine < lineCount) GotoLine(currentLine + 1, true);
        break;
    case CmdGotoLine:
        doNumberCommand(*this, command);
        break;
    case CmdLineStart:
        column = 1;
        break;
    case CmdLineEnd:
        column = static_cast<std::uint8_t>(std::min(LineTextLength() + 1, kMaxLineCopy));
        break;
    case CmdWindowTop:
        GotoLine(topLine, true);
        break;
    case CmdWindowBottom:
        windowBottom(*this);
        break;
    case CmdTextStart:
        textStart(*this);
        break;
    case CmdTextEnd:
        textEnd(*this);
        break;
    case CmdPageUp:
        pageUp(*this);
        break;
    case CmdPageDown:
        pageDown(*this);
        break;
    case CmdScrollUp:
        scrollUp(*this);
        break;
    case CmdScrollDown:
        scrollDown(*this);
        break;
    default:
        return doWordCommand(*this, command) || doMarkerCommand(*this, command);
    }
    return true;
}

void TextEditor::GotoPosition(int line, int column) {
    if (line <= 0 || !onScreen() || !isCurrent()) return;
    JumpToPosition(TextPos{static_cast<std::int16_t>(std::min(line, 32767)),
                           static_cast<std::int16_t>(std::clamp(column, 1, 255))});
}

void TextEditor::GotoOffset(std::uint16_t offset) {
    FlushLine(true);
    offset = std::clamp<std::uint16_t>(offset, 1, textLength);
    // The line holding the offset is one more than the line ends before it.
    int line = 1;
    for (std::uint16_t p = 1; p + 1 < offset; ++p)
        if (At(p) == kCR && At(static_cast<std::uint16_t>(p + 1)) == kLF) ++line;
    int col = offset - LineStart(line) + 1;
    GotoPosition(line, col);
}

} // namespace brask
