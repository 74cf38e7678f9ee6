// The painter's frames: full redraws, the cells of a line, sideways shifts and scrolled blocks.
#include "screen/frame_painter.h"

#include "screen/cp437.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace brask {
namespace {

std::size_t utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

} // namespace

void FramePainter::setTerminalSize(ScreenSize size) {
    terminal_ = size;
    valid_ = false;
}

Pen FramePainter::dominantBlankPen(const Target& t, int firstRow, int lastRow) const {
    std::map<std::tuple<int, int, std::uint8_t>, int> counts;
    Pen most;
    int best = 0;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= t.columns; ++c) {
            const Look& look = t.looks[t.at(r, c)];
            if (look.glyph != U' ') continue;
            int& n = counts[{look.pen.fg, look.pen.bg, look.pen.flags}];
            if (++n > best) best = n, most = look.pen;
        }
    return most;
}

Look FramePainter::erasedLook(const State& s) const {
    // Erased cells take the current background where the terminal says so, else its own.
    if (caps_.eraseColour && s.pen) return CellStyle::blankLook(*s.pen);
    return CellStyle::blankLook(Pen{});
}

std::string FramePainter::paint(const CellBuffer& frame, CursorState cursor) {
    // The looks of the last frame are kept: only the cells that changed are looked up again.
    Target& t = target_;
    int rows = std::min(frame.rows(), terminal_.rows);
    int columns = std::min(frame.columns(), terminal_.columns);
    auto cells = static_cast<std::size_t>(rows * columns);
    bool fresh = t.rows != rows || t.columns != columns || targetCells_.size() != cells;
    if (fresh) {
        t.rows = rows, t.columns = columns;
        t.looks.assign(cells, Look{});
        t.pens.assign(cells, Pen{});
        targetCells_.assign(cells, Cell{});
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            Cell cell = frame.at(r, c);
            std::size_t i = t.at(r, c);
            if (!fresh && targetCells_[i] == cell) continue;
            targetCells_[i] = cell;
            t.looks[i] = style_.look(cell);
            t.pens[i] = style_.pen(cell.attr);
        }
    State& s = state_;
    s.out.clear();
    bool visible = cursor.kind != CursorKind::Hidden && cursor.row >= 1 && cursor.column >= 1 &&
                   cursor.row <= t.rows && cursor.column <= t.columns;
    s.targetRow = visible ? cursor.row : 0;
    s.targetColumn = visible ? cursor.column : 0;
    s.mark = std::string::npos;
    if (!valid_ || s.rows != t.rows || s.columns != t.columns) {
        fullRedraw(s, t);
        valid_ = true;
    } else {
        noteCursor(s); // the cursor may stand where it is to end from the start
        paintChanges(s, t);
    }
    placeCursor(s, cursor);
    return std::move(s.out);
}

void FramePainter::fullRedraw(State& s, const Target& t) const {
    s.rows = t.rows;
    s.columns = t.columns;
    s.out += caps_.sgr0;
    s.pen = Pen{};
    // Clear with the pen most blanks have, where erasing takes the current colours.
    if (caps_.eraseColour) {
        Pen most = dominantBlankPen(t, 1, t.rows);
        if (!(most == Pen{})) setPen(s, most);
    }
    s.out += caps_.clear;
    s.shown.assign(t.looks.size(), erasedLook(s));
    s.known.assign(t.looks.size(), caps_.clear.empty() ? 0 : 1);
    s.row = s.column = 1;
    s.placed = !caps_.clear.empty();
    s.pendingWrap = false;
    // Beyond the frame the terminal keeps its own colours.
    bool wider = terminal_.columns > t.columns, taller = terminal_.rows > t.rows;
    if ((wider || taller) && caps_.eraseColour && !(s.pen == Pen{})) {
        setPen(s, Pen{});
        for (int r = 1; wider && r <= t.rows; ++r) {
            moveTo(s, r, t.columns + 1);
            s.out += caps_.el;
        }
        if (taller) {
            moveTo(s, t.rows + 1, 1);
            s.out += caps_.ed;
        }
    }
    paintRows(s, t, false);
}

// The bytes of writing the cells of a line from column `from` up to `to` as they are.
std::size_t FramePainter::writeCost(const State& s, const Target& t, int row, int from,
                                    int to) const {
    std::optional<Pen> pen = s.pen;
    std::size_t cost = 0;
    for (int c = from; c < to; ++c) {
        std::size_t i = t.at(row, c);
        const Look& look = t.looks[i];
        if (!(look.glyph == U' ' && pen && CellStyle::blankLook(*pen) == look)) {
            cost += penBytes(pen, t.pens[i]).size();
            pen = t.pens[i];
        }
        cost += utf8Length(look.glyph);
    }
    return cost;
}

// A run of changed blanks erased at once (to the line's end, or so many cells) where that is
// shorter than writing them; false leaves them to be written.
bool FramePainter::eraseRun(State& s, const Target& t, int row, int start, int end) const {
    std::size_t i = t.at(row, start);
    const Look& look = t.looks[i];
    bool keepPen = s.pen && CellStyle::blankLook(*s.pen) == look;
    Pen pen = keepPen ? *s.pen : t.pens[i];
    Look erased = caps_.eraseColour ? CellStyle::blankLook(pen) : CellStyle::blankLook(Pen{});
    if (!(erased == look)) return false;
    bool toEnd = end > t.columns && t.columns == terminal_.columns && !caps_.el.empty();
    std::string erase = toEnd ? caps_.el : TerminalCaps::expand(caps_.ech, end - start);
    if (erase.empty()) return false;
    int next = end;
    while (next <= t.columns && s.known[t.at(row, next)] &&
           s.shown[t.at(row, next)] == t.looks[t.at(row, next)])
        ++next;
    std::size_t erasing = erase.size(), writing = static_cast<std::size_t>(end - start);
    if (next <= t.columns) {
        erasing += moveBytes(row, start, true, false, row, next).size();
        writing += moveBytes(row, end, true, false, row, next).size();
    }
    if (erasing >= writing) return false;
    moveTo(s, row, start);
    setPen(s, pen);
    s.out += erase;
    int last = toEnd ? t.columns : end - 1;
    for (int c = start; c <= last; ++c) {
        s.shown[t.at(row, c)] = erased;
        s.known[t.at(row, c)] = 1;
    }
    return true;
}

void FramePainter::put(State& s, const Target& t, int row, int column) const {
    std::size_t i = t.at(row, column);
    // Right after the last column the next glyph goes to the next line's first cell by itself.
    bool wraps = s.pendingWrap && s.row + 1 == row && column == 1 && s.row < terminal_.rows;
    if (!wraps) moveTo(s, row, column);
    const Look& look = t.looks[i];
    if (!(look.glyph == U' ' && s.pen && CellStyle::blankLook(*s.pen) == look))
        setPen(s, t.pens[i]);
    bool lastColumn = column == terminal_.columns;
    // Without the late wrap the last cell of the screen would scroll it: it is left as it is.
    if (lastColumn && row == terminal_.rows && caps_.autoMargins && !caps_.lateWrap) {
        s.shown[i] = look;
        s.known[i] = 1;
        return;
    }
    appendUtf8(s.out, look.glyph);
    s.shown[i] = look;
    s.known[i] = 1;
    s.row = row;
    if (!lastColumn) {
        s.column = column + 1;
        s.pendingWrap = false;
    } else if (caps_.autoMargins && caps_.lateWrap) {
        s.column = column;
        s.pendingWrap = true;
    } else if (caps_.autoMargins) {
        s.row = row + 1, s.column = 1, s.pendingWrap = false;
    } else {
        s.placed = false; // terminals differ on where the cursor stays
    }
    noteCursor(s);
}

bool FramePainter::changed(const State& s, const Target& t, int row, int column) const {
    std::size_t i = t.at(row, column);
    return !s.known[i] || !(s.shown[i] == t.looks[i]);
}

void FramePainter::paintRowPlain(State& s, const Target& t, int row, int first, int last) const {
    auto changed = [&](int c) { return this->changed(s, t, row, c); };
    int c = first;
    for (;;) {
        int start = c;
        while (start <= last && !changed(start))
            ++start;
        if (start > last) return;
        // The unchanged cells up to the change may be cheaper to write again than to skip.
        if (s.placed && !s.pendingWrap && s.row == row && s.column < start && s.column >= c) {
            std::size_t over = writeCost(s, t, row, s.column, start);
            if (over < moveBytes(s, row, start).size())
                for (int k = s.column; k < start; ++k)
                    put(s, t, row, k);
        }
        const Look& look = t.looks[t.at(row, start)];
        int end = start;
        while (end <= last && changed(end) && t.looks[t.at(row, end)] == look)
            ++end;
        if (look.glyph == U' ' && end - start >= 3 && eraseRun(s, t, row, start, end)) {
            c = end;
            continue;
        }
        put(s, t, row, start);
        c = start + 1;
    }
}

} // namespace brask
