// The painter's shortcuts: a line whose text moved sideways is shifted with insert- and
// delete-character, a block of lines that moved up or down is scrolled in a region. Each way is
// tried on the model and the shortest output wins, so a shortcut is only taken where it pays.
#include "screen/frame_painter.h"

#include <algorithm>
#include <cstdint>

namespace brask {
namespace {

constexpr int kMaxShift = 4;      // cells a line is shifted by at most
constexpr int kBalancePlaces = 3; // places tried for the shift that keeps the line's end
constexpr int kMaxScroll = 24;    // lines a block is scrolled by at most

struct Shift {
    bool insert;
    int column, count;
};

bool blankKnown(const std::vector<Look>& shown, const std::vector<std::uint8_t>& known,
                std::size_t i) {
    return known[i] && shown[i].glyph == U' ';
}

// The columns (1-based) where runs of at least `count` known blanks start, from `from` on: the
// places where a balancing shift costs nothing but blanks.
std::vector<int> blankStarts(const std::vector<Look>& shown, const std::vector<std::uint8_t>& known,
                             int columns, int from, int count) {
    std::vector<int> starts;
    for (int p = from; p + count - 1 <= columns && starts.size() < kBalancePlaces; ++p) {
        bool run = true;
        for (int k = 0; k < count && run; ++k)
            run = blankKnown(shown, known, static_cast<std::size_t>(p - 1 + k));
        if (run && (p == from || !blankKnown(shown, known, static_cast<std::size_t>(p - 2))))
            starts.push_back(p);
    }
    return starts;
}

// The shifts worth trying on a line whose cells a..b changed: k cells inserted or deleted at a,
// alone, or together with the opposite shift at a blank run, which keeps the line's end (a
// scroll bar) where it is. `shown` and `known` are the line as the terminal shows it.
std::vector<std::vector<Shift>> shiftPlans(const std::vector<Look>& shown,
                                           const std::vector<std::uint8_t>& known,
                                           const Look* target, int columns, int a, int b) {
    auto same = [&](int shownColumn, int column) {
        auto i = static_cast<std::size_t>(shownColumn - 1);
        return known[i] && shown[i] == target[column - 1];
    };
    std::vector<std::vector<Shift>> plans;
    for (int k = 1; k <= kMaxShift && k < columns / 2; ++k) {
        int inserted = 0, deleted = 0;
        for (int c = a; c <= b; ++c) {
            if (same(c, c)) continue;
            if (c - k >= a && same(c - k, c)) ++inserted;
            if (c + k <= columns && same(c + k, c)) ++deleted;
        }
        if (inserted >= 3) {
            plans.push_back({{true, a, k}});
            for (int p : blankStarts(shown, known, columns, a + 1, k))
                plans.push_back({{false, p, k}, {true, a, k}});
        }
        if (deleted >= 3) {
            plans.push_back({{false, a, k}});
            // The line after the deletion: the rest moved left, blanks come in at the end.
            std::vector<Look> after(shown);
            std::vector<std::uint8_t> afterKnown(known);
            for (int c = a; c <= columns; ++c) {
                auto i = static_cast<std::size_t>(c - 1);
                bool moved = c + k <= columns;
                after[i] = moved ? shown[i + static_cast<std::size_t>(k)] : Look{};
                afterKnown[i] = moved ? known[i + static_cast<std::size_t>(k)] : 1;
            }
            for (int p : blankStarts(after, afterKnown, columns, a + 1, k))
                plans.push_back({{false, a, k}, {true, p, k}});
        }
    }
    return plans;
}

struct Region {
    int top, bottom, count; // count > 0: the lines move up
};

// The blocks of lines worth scrolling: for each distance, the span of the lines that moved by it
// (at least two), and that span one line larger at either end.
std::vector<Region> scrollRegions(const std::vector<Look>& shown,
                                  const std::vector<std::uint8_t>& known,
                                  const std::vector<Look>& looks, int rows, int columns) {
    // equal[newRow][oldRow]: the new frame's line shows what the terminal's line shows.
    std::vector<std::uint8_t> equal(static_cast<std::size_t>(rows * rows), 0);
    auto eq = [&](int newRow, int oldRow) -> std::uint8_t& {
        return equal[static_cast<std::size_t>((newRow - 1) * rows + (oldRow - 1))];
    };
    auto at = [&](int row, int column) {
        return static_cast<std::size_t>((row - 1) * columns + (column - 1));
    };
    // Lines are compared cell by cell only where their hashes agree; a shown line with a cell
    // the model does not know equals none.
    auto lineHash = [&](const std::vector<Look>& cells, int row) {
        std::uint64_t h = 1469598103934665603ull;
        for (int c = 1; c <= columns; ++c) {
            const Look& look = cells[at(row, c)];
            for (std::uint64_t v : {std::uint64_t(look.glyph), std::uint64_t(look.pen.fg),
                                    std::uint64_t(look.pen.bg), std::uint64_t(look.pen.flags)})
                h = (h ^ v) * 1099511628211ull;
        }
        return h;
    };
    std::vector<std::uint64_t> shownHash(static_cast<std::size_t>(rows) + 1),
        newHash(static_cast<std::size_t>(rows) + 1);
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(rows) + 1, 1);
    for (int r = 1; r <= rows; ++r) {
        auto i = static_cast<std::size_t>(r);
        shownHash[i] = lineHash(shown, r);
        newHash[i] = lineHash(looks, r);
        for (int c = 1; c <= columns && whole[i]; ++c)
            whole[i] = known[at(r, c)];
    }
    for (int r = 1; r <= rows; ++r)
        for (int q = 1; q <= rows; ++q) {
            auto iq = static_cast<std::size_t>(q);
            if (!whole[iq] || shownHash[iq] != newHash[static_cast<std::size_t>(r)]) continue;
            bool same = true;
            for (int c = 1; c <= columns && same; ++c)
                same = shown[at(q, c)] == looks[at(r, c)];
            eq(r, q) = same;
        }
    std::vector<Region> regions;
    for (int n = -std::min(kMaxScroll, rows - 2); n <= std::min(kMaxScroll, rows - 2); ++n) {
        int first = 0, last = 0, moved = 0;
        for (int r = std::max(1, 1 - n); n != 0 && r <= std::min(rows, rows - n); ++r)
            if (eq(r, r + n) && !eq(r, r)) {
                if (!first) first = r;
                last = r, ++moved;
            }
        if (moved < 2) continue;
        int top = n > 0 ? first : first + n, bottom = n > 0 ? last + n : last;
        for (int dt : {0, -1})
            for (int db : {0, 1}) {
                Region region{top + dt, bottom + db, n};
                if (region.top >= 1 && region.bottom <= rows &&
                    region.bottom - region.top + 1 > std::abs(n))
                    regions.push_back(region);
            }
    }
    return regions;
}

} // namespace

// Everything a line's painting changes, to try a way and go back.
struct FramePainter::RowSave {
    std::vector<Look> shown;
    std::vector<std::uint8_t> known;
    int row, column;
    bool placed, pendingWrap;
    std::optional<Pen> pen;
    std::size_t out;
    std::size_t mark;
    std::optional<Pen> markPen;
};

FramePainter::RowSave FramePainter::saveRow(const State& s, const Target& t, int row) const {
    auto from = static_cast<std::ptrdiff_t>(t.at(row, 1));
    auto to = from + t.columns;
    return RowSave{{s.shown.begin() + from, s.shown.begin() + to},
                   {s.known.begin() + from, s.known.begin() + to},
                   s.row,
                   s.column,
                   s.placed,
                   s.pendingWrap,
                   s.pen,
                   s.out.size(),
                   s.mark,
                   s.markPen};
}

void FramePainter::restoreRow(State& s, const Target& t, int row, const RowSave& save) const {
    std::copy(save.shown.begin(), save.shown.end(), s.shown.begin() + t.at(row, 1));
    std::copy(save.known.begin(), save.known.end(), s.known.begin() + t.at(row, 1));
    s.row = save.row, s.column = save.column, s.placed = save.placed;
    s.pendingWrap = save.pendingWrap, s.pen = save.pen;
    s.out.resize(save.out);
    s.mark = save.mark, s.markPen = save.markPen;
}

void FramePainter::insertChars(State& s, const Target& t, int row, int column, int count) const {
    moveTo(s, row, column);
    if (count == 1 && !caps_.ich1.empty())
        s.out += caps_.ich1;
    else
        s.out += TerminalCaps::expandCount(caps_.ich, count);
    for (int c = t.columns; c >= column; --c) {
        std::size_t i = t.at(row, c);
        if (c - count >= column) {
            s.shown[i] = s.shown[i - static_cast<std::size_t>(count)];
            s.known[i] = s.known[i - static_cast<std::size_t>(count)];
        } else {
            s.shown[i] = erasedLook(s);
            s.known[i] = 1;
        }
    }
}

void FramePainter::deleteChars(State& s, const Target& t, int row, int column, int count) const {
    moveTo(s, row, column);
    if (count == 1 && !caps_.dch1.empty())
        s.out += caps_.dch1;
    else
        s.out += TerminalCaps::expandCount(caps_.dch, count);
    for (int c = column; c <= t.columns; ++c) {
        std::size_t i = t.at(row, c);
        if (c + count <= t.columns) {
            s.shown[i] = s.shown[i + static_cast<std::size_t>(count)];
            s.known[i] = s.known[i + static_cast<std::size_t>(count)];
        } else {
            s.shown[i] = erasedLook(s);
            s.known[i] = 1;
        }
    }
}

void FramePainter::paintRow(State& s, const Target& t, int row, int last) const {
    auto same = [&](int column) {
        std::size_t i = t.at(row, column);
        return s.known[i] && s.shown[i] == t.looks[i];
    };
    int a = 1, b = t.columns;
    while (a <= t.columns && same(a))
        ++a;
    bool canShift = (!caps_.ich.empty() || !caps_.ich1.empty()) &&
                    (!caps_.dch.empty() || !caps_.dch1.empty()) && t.columns == terminal_.columns;
    if (a > t.columns || !canShift) {
        if (a <= t.columns) paintRowPlain(s, t, row, 1, last);
        return;
    }
    while (same(b))
        --b;
    RowSave start = saveRow(s, t, row);
    std::vector<std::vector<Shift>> plans =
        shiftPlans(start.shown, start.known, &t.looks[t.at(row, 1)], t.columns, a, b);
    auto apply = [&](const std::vector<Shift>& plan) {
        for (const Shift& shift : plan)
            shift.insert ? insertChars(s, t, row, shift.column, shift.count)
                         : deleteChars(s, t, row, shift.column, shift.count);
        paintRowPlain(s, t, row, 1, last);
    };
    apply({});
    std::size_t best = s.out.size();
    int chosen = -1;
    for (std::size_t n = 0; n < plans.size(); ++n) {
        restoreRow(s, t, row, start);
        apply(plans[n]);
        if (s.out.size() < best) best = s.out.size(), chosen = static_cast<int>(n);
    }
    if (chosen == static_cast<int>(plans.size()) - 1) return; // the last one tried is kept
    restoreRow(s, t, row, start);
    apply(chosen < 0 ? std::vector<Shift>{} : plans[static_cast<std::size_t>(chosen)]);
}

void FramePainter::paintRows(State& s, const Target& t, bool shifts, int firstRow) const {
    // A last column drawn in another pen than the cell before it (a scroll bar) is left for a
    // pass down that column of its own, so that the pen changes once instead of twice a line.
    int c = t.columns;
    bool column = c == terminal_.columns && c >= 2;
    std::vector<std::uint8_t> deferred(static_cast<std::size_t>(t.rows) + 1, 0);
    std::vector<int> order;
    if (firstRow >= 1 && firstRow <= t.rows) order.push_back(firstRow);
    for (int r = 1; r <= t.rows; ++r)
        if (r != firstRow) order.push_back(r);
    for (int r : order) {
        deferred[static_cast<std::size_t>(r)] =
            column && changed(s, t, r, c) && !(t.pens[t.at(r, c)] == t.pens[t.at(r, c - 1)]);
        int last = deferred[static_cast<std::size_t>(r)] ? c - 1 : c;
        if (shifts)
            paintRow(s, t, r, last);
        else
            paintRowPlain(s, t, r, 1, last);
    }
    for (int r = 1; r <= t.rows; ++r)
        if (deferred[static_cast<std::size_t>(r)]) paintRowPlain(s, t, r, c, c);
}

void FramePainter::scrollRegion(State& s, const Target& t, int top, int bottom, int count) const {
    s.out += TerminalCaps::expand(caps_.csr, top - 1, bottom - 1);
    s.placed = s.pendingWrap = false;
    int n = std::abs(count);
    if (count > 0) {
        moveTo(s, bottom, 1);
        if (n > 1 && !caps_.indn.empty())
            s.out += TerminalCaps::expand(caps_.indn, n);
        else
            for (int k = 0; k < n; ++k)
                s.out += caps_.ind.empty() ? std::string("\n") : caps_.ind;
    } else {
        moveTo(s, top, 1);
        if (n > 1 && !caps_.rin.empty())
            s.out += TerminalCaps::expand(caps_.rin, n);
        else
            for (int k = 0; k < n; ++k)
                s.out += caps_.ri;
    }
    auto rowAt = [&](int r) { return static_cast<std::ptrdiff_t>(t.at(r, 1)); };
    auto width = static_cast<std::ptrdiff_t>(t.columns);
    if (count > 0) {
        std::copy(s.shown.begin() + rowAt(top + n), s.shown.begin() + rowAt(bottom) + width,
                  s.shown.begin() + rowAt(top));
        std::copy(s.known.begin() + rowAt(top + n), s.known.begin() + rowAt(bottom) + width,
                  s.known.begin() + rowAt(top));
    } else {
        std::copy_backward(s.shown.begin() + rowAt(top),
                           s.shown.begin() + rowAt(bottom - n) + width,
                           s.shown.begin() + rowAt(bottom) + width);
        std::copy_backward(s.known.begin() + rowAt(top),
                           s.known.begin() + rowAt(bottom - n) + width,
                           s.known.begin() + rowAt(bottom) + width);
    }
    int firstBlank = count > 0 ? bottom - n + 1 : top;
    std::fill(s.shown.begin() + rowAt(firstBlank),
              s.shown.begin() + rowAt(firstBlank + n - 1) + width, erasedLook(s));
    std::fill(s.known.begin() + rowAt(firstBlank),
              s.known.begin() + rowAt(firstBlank + n - 1) + width, std::uint8_t{1});
    s.out += wholeScreenRegion();
    s.placed = s.pendingWrap = false;
}

std::string FramePainter::wholeScreenRegion() const {
    // An ANSI region over the whole screen is also what the escape without numbers sets.
    std::string whole = TerminalCaps::expand(caps_.csr, 0, terminal_.rows - 1);
    return whole == "\x1b[1;" + std::to_string(terminal_.rows) + "r" ? std::string("\x1b[r")
                                                                     : whole;
}

// The changes from the shown frame: lines top to bottom, or the cursor's line first (often the
// only one besides the status line), each with or without a scrolled block, the shortest kept.
void FramePainter::paintChanges(State& s, const Target& t) const {
    if (!s.placed || s.row < 1 || s.row > t.rows) {
        scrollCandidates(s, t);
        return;
    }
    State topDown = s;
    scrollCandidates(topDown, t);
    State cursorFirst = s;
    paintRows(cursorFirst, t, true, s.row);
    s = std::move(cursorFirst.out.size() < topDown.out.size() ? cursorFirst : topDown);
}

void FramePainter::scrollCandidates(State& s, const Target& t) const {
    bool canScroll = !caps_.csr.empty() && !caps_.ri.empty() && t.columns == terminal_.columns;
    if (!canScroll || t.rows < 4) {
        paintRows(s, t);
        return;
    }
    std::vector<Region> regions = scrollRegions(s.shown, s.known, t.looks, t.rows, t.columns);
    if (regions.empty()) {
        paintRows(s, t);
        return;
    }
    State best = s;
    paintRows(best, t);
    // After the scroll the lines go top to bottom, or the cursor's line first: its pen may be
    // the one the scroll set, and the status line's then comes once.
    std::vector<int> orders = {0};
    if (s.targetRow >= 1) orders.push_back(s.targetRow);
    for (const Region& region : regions)
        for (bool newPen : {false, true})
            for (int firstRow : orders) {
                State trial = s;
                // The lines that come in are blank in the pen of the moment, so the pen most
                // of their blanks want may be worth setting first.
                if (newPen) {
                    int first = region.count > 0 ? region.bottom - region.count + 1 : region.top;
                    int last = first + std::abs(region.count) - 1;
                    Pen pen = dominantBlankPen(t, first, last);
                    if (trial.pen && *trial.pen == pen) continue;
                    setPen(trial, pen);
                }
                scrollRegion(trial, t, region.top, region.bottom, region.count);
                paintRows(trial, t, true, firstRow);
                if (trial.out.size() < best.out.size()) best = std::move(trial);
            }
    s = std::move(best);
}

void FramePainter::placeCursor(State& s, CursorState cursor) {
    bool hidden = cursor.kind == CursorKind::Hidden || cursor.row < 1 || cursor.column < 1 ||
                  cursor.row > s.rows || cursor.column > s.columns;
    CursorKind kind = hidden ? CursorKind::Hidden : cursor.kind;
    if (hidden) {
        if (!cursorKnown_ || cursorKind_ != CursorKind::Hidden) s.out += caps_.civis;
        // A terminal that cannot hide the cursor has it parked in the bottom right corner.
        if (caps_.civis.empty()) moveTo(s, s.rows, s.columns);
    } else {
        std::string move = moveBytes(s, cursor.row, cursor.column);
        bool saved = s.mark != std::string::npos && !caps_.sc.empty() && !caps_.rc.empty() &&
                     move.size() > caps_.sc.size() + caps_.rc.size();
        if (saved) {
            s.out.insert(s.mark, caps_.sc);
            s.out += caps_.rc;
            s.row = cursor.row, s.column = cursor.column;
            s.placed = true, s.pendingWrap = false;
            s.pen = s.markPen; // restoring the cursor restores its attributes too
        } else {
            moveTo(s, cursor.row, cursor.column);
        }
        if (!cursorKnown_ || cursorKind_ == CursorKind::Hidden) s.out += caps_.cnorm;
        if (!cursorKnown_ || kind != cursorKind_) s.out += cursorShapeBytes(kind);
    }
    cursorKind_ = kind;
    cursorKnown_ = true;
}

std::string FramePainter::releaseBytes() {
    std::string out = caps_.sgr0 + caps_.cnorm;
    state_.pen = Pen{};
    cursorKnown_ = false;
    return out;
}

} // namespace brask
