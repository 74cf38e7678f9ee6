// The mouse command: a click in the text puts the cursor there; clicks on the scroll bars' arrows
// scroll (or page) and clicks on their tracks jump; a click on the frame away from its controls,
// or outside the window, hands the click back to the caller when the window gives such clicks up.
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

namespace {

// Leaves Process with CmdMouse, the current line written back first.
void giveUpClick(TextEditor& e) {
    e.FlushLine(true);
    e.exitProcess = true;
}

void clickInText(TextEditor& e, int screenColumn, int screenRow) {
    int line = screenRow - e.interior().top + e.topLine;
    int col = screenColumn - e.interior().left + 1 + e.leftColumn;
    if (line < 1 || line > e.lineCount || col < 1 || col > kMaxLineCopy) return;
    e.column = static_cast<std::uint8_t>(col);
    e.GotoLine(line, true);
}

// A horizontal scroll: the window is redrawn and the cursor kept in the visible columns.
void scrollHorizontally(TextEditor& e, int left) {
    int widest = std::max(0, kMaxLineCopy - e.windowWidth);
    e.leftColumn = static_cast<std::uint8_t>(std::clamp(left, 0, widest));
    e.column = static_cast<std::uint8_t>(
        std::clamp<int>(e.column, e.leftColumn + 1, e.leftColumn + e.windowWidth));
    e.redrawAll = true;
}

void verticalTrack(TextEditor& e, long line) {
    if (line <= 1)
        textStart(e);
    else if (line >= e.lineCount)
        textEnd(e);
    else
        e.GotoLine(static_cast<int>(line), true);
}

void upArrow(TextEditor& e) {
    if (e.options & efMousePages)
        pageUp(e);
    else if (e.topLine == 1 && e.currentLine > 1)
        moveUp(e);
    else
        scrollUp(e);
}

bool verticalSide(std::uint8_t side) {
    return side == posLeftSide || side == posRightSide;
}

void clickOnFrame(TextEditor& e, const MouseClass& where) {
    switch (where.region) {
    case regionNone:
        if (e.hasOption(kWinMouseExit)) giveUpClick(e);
        break;
    case regionUpArrow:
        upArrow(e);
        break;
    case regionDownArrow:
        if (e.options & efMousePages)
            pageDown(e);
        else
            scrollDown(e);
        break;
    case regionLeftArrow:
        scrollHorizontally(e, e.leftColumn - 1);
        break;
    case regionRightArrow:
        if (e.leftColumn < kMaxLineCopy - e.windowWidth) scrollHorizontally(e, e.leftColumn + 1);
        break;
    case regionTrack:
        if (verticalSide(where.side))
            verticalTrack(e, where.value);
        else
            scrollHorizontally(e, static_cast<int>(where.value));
        break;
    default:
        giveUpClick(e);
        break; // a control of the caller's
    }
}

} // namespace

bool TextEditor::DoMouseCommand() {
    if (commandProcessor == nullptr || !(commandProcessor->cpOptions() & cpMouse)) return true;
    const MouseClass& where = ClassifyMouse();
    if (where.posClass == posInterior)
        clickInText(*this, screen().pointerColumn(), screen().pointerRow());
    else if (where.posClass == posOutside)
        clickOnFrame(*this, MouseClass{}); // no control outside: as the frame away from them
    else
        clickOnFrame(*this, where);
    return true;
}

} // namespace brask
