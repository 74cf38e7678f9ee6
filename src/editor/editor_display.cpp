// Putting the text on the screen: line images (control characters, block, markers, the found
// string, in that order of priority from low to high), whole-window redraws, scrolling by moving
// the screen area, the scroll indicators, the cursor and the update step run before each command.
#include "editor/text_editor.h"

#include <algorithm>
#include <cstdlib>

namespace brask {

// ---- Line images --------------------------------------------------------------------------

std::vector<Cell> TextMemo::lineImage(std::string_view lineBytes) const {
    // At least 255 cells wide, and always reaching the right edge of the window: with leftColumn
    // 200 and windowWidth 80 the image has 280 cells. Cells past the text stay blank, so writing
    // the image also erases what stood there before.
    int width = std::max(255, leftColumn + windowWidth);
    std::uint8_t attr = textAttr();
    std::vector<Cell> image(static_cast<std::size_t>(width), Cell{' ', attr});
    int length = std::min<int>(static_cast<int>(lineBytes.size()), width);
    for (int i = 0; i < length; ++i)
        image[static_cast<std::size_t>(i)].ch = static_cast<std::uint8_t>(lineBytes[i]);
    if ((options & efShowControls) && length > 0) {
        std::uint8_t control = controlAttr();
        for (int i = leftColumn; i < length; ++i) {
            Cell& cell = image[static_cast<std::size_t>(i)];
            if (cell.ch < 32) cell = Cell{static_cast<std::uint8_t>(cell.ch + 64), control};
        }
    }
    return image;
}

void TextMemo::writeLineImage(const std::vector<Cell>& image, int n) {
    if (!onScreen()) return; // a window that is not drawn must not paint over others
    // Line topLine lands on the first interior row. n must lie in the window, which both DrawLine
    // versions check before coming here.
    int row = interior().top + n - topLine;
    for (int i = 0; i < windowWidth; ++i) {
        std::size_t at = static_cast<std::size_t>(leftColumn + i);
        Cell cell = at < image.size() ? image[at] : Cell{' ', textAttr()};
        screen().writeCell(row, interior().left + i, cell);
    }
}

void TextMemo::DrawLine(std::string_view lineBytes, int n) {
    if (!lineInWindow(n)) return;
    writeLineImage(lineImage(lineBytes), n);
}

// Paints the overlays onto the plain image one after the other, so a later one wins wherever two
// cover the same cell.
void TextEditor::DrawLine(std::string_view lineBytes, int n) {
    if (!lineInWindow(n)) return;
    std::vector<Cell> image = lineImage(lineBytes);
    int width = static_cast<int>(image.size());
    // Both ends are clamped to the image, so callers may pass a range that starts before column 1,
    // runs past the width or is empty.
    auto paint = [&](int from, int to, std::uint8_t attr) { // columns, 1-based, inclusive
        for (int c = std::max(from, 1); c <= std::min(to, width); ++c)
            image[static_cast<std::size_t>(c - 1)].attr = attr;
    };
    // The end column of the block is exclusive: begin column 3 and end column 7 on one line colour
    // columns 3 to 6. An end column of 1 colours nothing on the last line. Lines that the block
    // runs on from are coloured over the full width, beyond their text.
    if ((options & efBlockShown) && n >= blockBegin.line && n <= blockEnd.line) {
        std::uint8_t attr = screen().pickAttr(blockColor, blockMono);
        if (n == blockBegin.line)
            paint(std::min<int>(blockBegin.column, width),
                  blockBegin.line == blockEnd.line ? blockEnd.column - 1 : width, attr);
        else if (n == blockEnd.line)
            paint(1, blockEnd.column - 1, attr);
        else
            paint(1, width, attr);
    }
    if ((options & efShowMarkers) && markersSet != 0) {
        std::uint8_t attr = screen().pickAttr(markerColor, markerMono);
        for (int i = 0; i < 10; ++i) {
            const TextPos& m = markers[static_cast<std::size_t>(i)];
            // Bit i of markersSet says whether marker i is in use; the position of an unused
            // marker is ignored.
            if (!(markersSet & (1u << i)) || m.line != n || m.column < 1 || m.column > width)
                continue;
            // The digit replaces the character in the image only; the text keeps it.
            image[static_cast<std::size_t>(m.column - 1)] =
                Cell{static_cast<std::uint8_t>('0' + i), attr};
        }
    }
    if (n == currentLine && (options & efHighlightFound)) {
        int length = static_cast<int>(searchText.size());
        // The cursor is taken to stand on the last character of a match found forward and on the
        // first of one found backward. With column 10 and a length of 3 that gives columns 8 to
        // 10, or 10 to 12.
        int from = (options & efFoundBackward) ? column : column - length + 1;
        paint(from, from + length - 1, screen().pickAttr(foundColor, foundMono));
    }
    writeLineImage(image, n);
}

// ---- Whole window -------------------------------------------------------------------------

std::string TextMemo::lineForDrawing(int n) {
    // The current line comes from the line copy, which can hold edits not yet flushed to the
    // buffer. Lines past the end of the text come back empty, so their rows are cleared.
    if (n == currentLine) return lineText;
    return n <= lineCount ? GetLine(n) : std::string();
}

void TextMemo::RedrawAll() {
    // redrawAll is left set here, so a redraw suppressed now is still due once output is allowed
    // again.
    if (options & efNoRedraw) return;
    // Fetching lines for drawing can move the line cache, so its position is saved here and put
    // back after the loop.
    std::uint16_t keepLine = cacheLine, keepStart = cacheStart;
    for (int n = topLine; n < topLine + WindowHeight(); ++n)
        DrawLine(lineForDrawing(n), n);
    setCache(keepLine, keepStart);
    UpdateIndicators();
    redrawAll = false;
}

void TextMemo::RedrawCurrentLine() {
    if (options & efNoRedraw) return;
    DrawLine(lineText, currentLine);
}

// Draws even while efNoRedraw is set: the bit is taken out for the one redraw and then restored as
// it was.
void TextMemo::DrawContents() {
    KeepCursorInView();
    EditorOptions quiet = options & efNoRedraw;
    options &= ~efNoRedraw;
    shownLineCount = -1; // the ranges are stale
    RedrawAll();
    options |= quiet;
}

// ---- Scrolling ----------------------------------------------------------------------------

void TextMemo::scrollArea(int n) {
    // Moves the rows of the text area by n (n > 0: the text moves up) and blanks the rows that
    // come free in the normal text attribute.
    const WindowRect& area = interior();
    CellBuffer& cells = screen().cells();
    int height = area.height();
    int count = std::abs(n);
    auto copyRow = [&](int from, int to) {
        for (int c = area.left; c <= area.right; ++c)
            if (cells.contains(from, c) && cells.contains(to, c))
                cells.at(to, c) = cells.at(from, c);
    };
    // The copy order keeps a row from being overwritten before it is read: top down when the text
    // moves up, bottom up when it moves down.
    if (n > 0)
        for (int r = 0; r < height - count; ++r)
            copyRow(area.top + r + count, area.top + r);
    else
        for (int r = height - 1; r >= count; --r)
            copyRow(area.top + r - count, area.top + r);
    // For an area of rows 2 to 11, n = 3 blanks rows 9 to 11 and n = -3 blanks rows 2 to 4. The
    // count must not exceed the height, which ScrollBy ensures.
    int firstBlank = n > 0 ? area.bottom - count + 1 : area.top;
    screen().fillRect(area.left, firstBlank, area.right, firstBlank + count - 1, ' ', textAttr());
}

void TextMemo::ScrollBy(int n) {
    int old = topLine;
    // Any line may become the top line, even the last: with 50 lines, topLine 45 and n = 10 the
    // target is 50 and only 5 lines are moved.
    int target = std::clamp(topLine + n, 1, static_cast<int>(lineCount));
    if (target == old) return;
    std::uint16_t keepLine = cacheLine, keepStart = cacheStart;
    topLine = static_cast<std::int16_t>(target);
    topLineStart = LineStart(topLine);
    setCache(keepLine, keepStart);
    int moved = target - old;
    keepColumnInView(); // the caller moves the cursor line if it left the window
    if (options & efNoRedraw) return;
    int height = WindowHeight();
    // Moving screen rows only helps when they are up to date and some remain in view; a pending
    // full redraw, possibly just requested by keepColumnInView, or a jump of more than a window
    // height draws everything instead.
    if (redrawAll || std::abs(moved) > height) {
        RedrawAll();
        return;
    }
    if (!onScreen()) return;
    scrollArea(moved);
    int first = moved > 0 ? topLine + height - moved : topLine;
    for (int line = first; line < first + std::abs(moved); ++line)
        DrawLine(lineForDrawing(line), line);
}

// ---- Indicators, cursor, update step ------------------------------------------------------

void TextMemo::UpdateIndicators() {
    // Ranges are set again only when the line count differs from the one last shown; DrawContents
    // forces this with -1.
    bool ranges = lineCount != shownLineCount;
    for (WindowFrame* f : {&frame(), &alternateFrame()}) {
        for (std::uint8_t side = posTopSide; side <= posRightSide; ++side) {
            if (!f->hasScrollBar(side)) continue;
            bool vertical = side == posLeftSide || side == posRightSide;
            if (ranges) {
                if (vertical)
                    f->ChangeScrollRange(side, 1, lineCount, true);
                else
                    f->ChangeScrollRange(side, 0, maxLineLength + 1 - windowWidth, true);
            }
            f->SetScrollValue(side, vertical ? currentLine : leftColumn);
        }
    }
    shownLineCount = lineCount;
    shownLine = currentLine;
    shownColumn = column;
}

void TextMemo::keepColumnInView() {
    windowWidth = static_cast<std::uint8_t>(std::clamp(interior().width(), 1, 255));
    if (column > maxLineLength + 1) column = static_cast<std::uint8_t>(maxLineLength + 1);
    if (column == 0) column = 255; // a wrap-around from 255
    // Columns leftColumn + 1 to leftColumn + windowWidth are visible. With a width of 80, column
    // 100 moves leftColumn from 0 to 20; going back to column 15 then sets it to 14.
    if (column > leftColumn + windowWidth) {
        leftColumn = static_cast<std::uint8_t>(column - windowWidth);
        redrawAll = true;
    } else if (column <= leftColumn) {
        leftColumn = static_cast<std::uint8_t>(column - 1);
        redrawAll = true;
    }
}

void TextMemo::KeepCursorInView() {
    keepColumnInView();
    int height = WindowHeight();
    if (currentLine > topLine + height - 1) {
        SetTopLine(currentLine - (height - 1), false);
        redrawAll = true;
    } else if (currentLine < topLine) {
        SetTopLine(currentLine, false);
        redrawAll = true;
    }
}

void TextMemo::PlaceCursor() {
    if (!OutputToScreen()) return;
    screen().moveCursor(interior().left + column - 1 - leftColumn,
                        interior().top + currentLine - topLine);
}

void TextMemo::UpdateScreen() {
    // Comes first because it may set redrawAll, which decides below between a full redraw and the
    // current line alone.
    KeepCursorInView();
    TrimLine();
    // textChanged covers edits already in the buffer, the comparison those still only in the line
    // copy.
    bool modified = textChanged || lineText != lineOriginal;
    options = modified ? options | efModified : options & ~efModified;
    if (redrawAll) {
        RedrawAll();
    } else {
        RedrawCurrentLine();
        if (shownLine != currentLine || shownColumn != column || shownLineCount != lineCount)
            UpdateIndicators();
    }
    PlaceCursor();
    if (!OutputToScreen()) return;
    // The status shows the text length with the pending growth of the line copy.
    std::uint16_t keep = textLength;
    textLength = static_cast<std::uint16_t>(textLength + PendingGrowth());
    UpdateStatus();
    // The growth is not in the buffer yet, so the real length must be back before anything else
    // uses it.
    textLength = keep;
}

} // namespace brask
