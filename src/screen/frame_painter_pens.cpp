// The painter's pens and cursor moves: PC attributes as terminal pens, the SGR escape from one
// pen to another, and the shortest string that takes the cursor from where it is to a cell.
#include "screen/cp437.h"
#include "screen/frame_painter.h"

#include <algorithm>

namespace brask {
namespace {

// PC colour numbers (blue 1, red 4, brown 6) to ANSI numbers (red 1, blue 4, yellow 3).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 16> kVgaRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The VGA colours in the xterm 256-colour cube and grey ramp (AA is near 175, 55 near 95).
constexpr std::array<int, 16> kVga256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

Pen colourPen(std::uint8_t attr, ColourDepth depth) {
    Pen pen;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    switch (depth) {
    case ColourDepth::VgaDirect:
        pen.fg = kVgaRgb[fg], pen.bg = kVgaRgb[bg];
        break;
    case ColourDepth::Vga256:
        pen.fg = kVga256[fg], pen.bg = kVga256[bg];
        break;
    case ColourDepth::Ansi16:
        pen.fg = kPcToAnsi[fg & 7] + (fg & 8), pen.bg = kPcToAnsi[bg];
        break;
    default:
        pen.fg = kPcToAnsi[fg & 7], pen.bg = kPcToAnsi[bg];
        if (fg & 8) pen.flags |= kPenBold;
        break;
    }
    return pen;
}

// As a monochrome adapter shows attributes: 70 reverse, foreground 1 underlined, bit 3 bright,
// 00 and 08 invisible.
Pen monochromePen(std::uint8_t attr) {
    Pen pen;
    std::uint8_t a = attr & 0x7F;
    if ((a & 0x70) == 0x70 && (a & 0x07) == 0)
        pen.flags |= kPenReverse;
    else if ((a & 0x07) == 0x01)
        pen.flags |= kPenUnderline;
    if ((a & 0x08) && !(pen.flags & kPenReverse)) pen.flags |= kPenBold;
    return pen;
}

// The parameters of an SGR escape ("\e[93m" gives "93"), or nullopt for another form.
std::optional<std::string> sgrParams(const std::string& s) {
    if (s.size() < 3 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return std::nullopt;
    std::string inner = s.substr(2, s.size() - 3);
    if (inner.find_first_not_of("0123456789;:") != std::string::npos) return std::nullopt;
    return inner;
}

} // namespace

CellStyle::CellStyle(ColourDepth depth) : depth_(depth) {
    for (int a = 0; a < 256; ++a) {
        auto attr = static_cast<std::uint8_t>(a);
        Pen pen = depth == ColourDepth::Monochrome ? monochromePen(attr) : colourPen(attr, depth);
        if (attr & 0x80) pen.flags |= kPenBlink;
        pens_[attr] = pen;
    }
}

char32_t CellStyle::glyph(Cell cell) const {
    if (depth_ == ColourDepth::Monochrome) {
        std::uint8_t a = cell.attr & 0x7F;
        if ((a & 0x07) == 0 && (a & 0x70) != 0x70) return U' ';
    }
    return cp437Glyph(cell.ch);
}

Look CellStyle::blankLook(Pen pen) {
    // A blank keeps its whole pen: its foreground shows nowhere, but what the terminal holds for
    // the cell stays the cell's own attribute, as a program reading the screen back expects.
    return Look{U' ', pen};
}

Look CellStyle::look(Cell cell) const {
    char32_t g = glyph(cell);
    Pen pen = pens_[cell.attr];
    return g == U' ' ? blankLook(pen) : Look{g, pen};
}

FramePainter::FramePainter(const TerminalCaps& caps, ColourDepth depth)
    : caps_(caps), style_(depth) {
    auto flagOf = [](const std::string& s) { return sgrParams(s).value_or(""); };
    flagParams_ = {flagOf(caps_.bold), flagOf(caps_.blink), flagOf(caps_.rev), flagOf(caps_.smul)};
    bool csiReset = caps_.sgr0.ends_with("\x1b[m") || caps_.sgr0.ends_with("\x1b[0m");
    bool colours =
        depth == ColourDepth::Monochrome || (sgrParams(TerminalCaps::expand(caps_.setaf, 1)) &&
                                             sgrParams(TerminalCaps::expand(caps_.setab, 1)));
    combineSgr_ = csiReset && colours;
    for (const std::string* s : {&caps_.bold, &caps_.blink, &caps_.rev, &caps_.smul})
        if (!s->empty() && !sgrParams(*s)) combineSgr_ = false;
    caps_.cuf1 = caps_.cuf1.empty() ? TerminalCaps::expandCount(caps_.cuf, 1) : caps_.cuf1;
    for (int a = 0; a < 256; ++a) {
        Pen pen = style_.pen(static_cast<std::uint8_t>(a));
        if (pen.fg >= 0) colourCode(true, pen.fg);
        if (pen.bg >= 0) colourCode(false, pen.bg);
    }
}

const FramePainter::ColourCode& FramePainter::colourCode(bool foreground, int value) const {
    std::vector<ColourCode>& codes = foreground ? foregrounds_ : backgrounds_;
    for (const ColourCode& code : codes)
        if (code.value == value) return code;
    std::string escape = TerminalCaps::expand(foreground ? caps_.setaf : caps_.setab, value);
    std::string params = sgrParams(escape).value_or("");
    codes.push_back(ColourCode{value, std::move(escape), std::move(params)});
    return codes.back();
}

std::string FramePainter::penBytes(const std::optional<Pen>& from, Pen to) const {
    if (from && *from == to) return {};
    static constexpr std::uint8_t kFlags[] = {kPenBold, kPenBlink, kPenReverse, kPenUnderline};
    const std::string* flagCaps[] = {&caps_.bold, &caps_.blink, &caps_.rev, &caps_.smul};
    bool reset = !from || (from->flags & ~to.flags) || (from->fg >= 0 && to.fg < 0) ||
                 (from->bg >= 0 && to.bg < 0);
    Pen base = reset ? Pen{} : *from;
    if (!combineSgr_) {
        std::string out = reset ? caps_.sgr0 : std::string();
        for (int i = 0; i < 4; ++i)
            if ((to.flags & kFlags[i]) && !(base.flags & kFlags[i])) out += *flagCaps[i];
        if (to.fg >= 0 && to.fg != base.fg) out += colourCode(true, to.fg).escape;
        if (to.bg >= 0 && to.bg != base.bg) out += colourCode(false, to.bg).escape;
        return out;
    }
    std::string params = reset ? "0" : "";
    auto add = [&](const std::string& p) {
        if (p.empty()) return;
        if (!params.empty()) params += ';';
        params += p;
    };
    for (int i = 0; i < 4; ++i)
        if ((to.flags & kFlags[i]) && !(base.flags & kFlags[i]))
            add(flagParams_[static_cast<std::size_t>(i)]);
    if (to.fg >= 0 && to.fg != base.fg) add(colourCode(true, to.fg).params);
    if (to.bg >= 0 && to.bg != base.bg) add(colourCode(false, to.bg).params);
    if (params == "0") params.clear();
    return "\x1b[" + params + "m";
}

void FramePainter::setPen(State& s, Pen pen) const {
    s.out += penBytes(s.pen, pen);
    s.pen = pen;
}

std::string FramePainter::moveBytes(const State& s, int row, int column) const {
    return moveBytes(s.row, s.column, s.placed, s.pendingWrap, row, column);
}

std::string FramePainter::moveBytes(int fromRow, int fromColumn, bool placed, bool pendingWrap,
                                    int row, int column) const {
    struct {
        int row, column;
        bool placed, pendingWrap;
    } s{fromRow, fromColumn, placed, pendingWrap};
    if (s.placed && s.row == row && s.column == column && !s.pendingWrap) return {};
    std::string best = TerminalCaps::expand(caps_.cup, row - 1, column - 1);
    auto consider = [&](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    auto forward = [&](int n) {
        if (n <= 0) return std::string();
        if (n == 1) return caps_.cuf1;
        return TerminalCaps::expandCount(caps_.cuf, n);
    };
    if (!s.placed) return best;
    if (!caps_.cr.empty() && s.row == row) consider(caps_.cr + forward(column - 1));
    // A line feed below the last row would scroll the screen.
    if (!caps_.cr.empty() && s.row + 1 == row && s.row < terminal_.rows)
        consider(caps_.cr + "\n" + forward(column - 1));
    if (!caps_.hpa.empty() && s.row == row) consider(TerminalCaps::expand(caps_.hpa, column - 1));
    // From the wrap position (just after the last column) moving up or down keeps the column
    // and ends the wrap in every terminal tried; moving sideways, or to a line by number (tmux
    // keeps the wrap pending then, so the next glyph goes to the line below), differs.
    if (s.column == column) {
        if (row < s.row && !caps_.cuu.empty())
            consider(TerminalCaps::expandCount(caps_.cuu, s.row - row));
        if (row > s.row && !caps_.cud.empty())
            consider(TerminalCaps::expandCount(caps_.cud, row - s.row));
    }
    if (s.pendingWrap) return best;
    if (s.row == row) {
        if (column > s.column && !caps_.cuf.empty()) consider(forward(column - s.column));
        if (column < s.column) {
            int n = s.column - column;
            if (!caps_.cub1.empty() && n <= 4) {
                std::string back;
                for (int i = 0; i < n; ++i)
                    back += caps_.cub1;
                consider(back);
            }
            if (!caps_.cub.empty()) consider(TerminalCaps::expandCount(caps_.cub, n));
        }
    }
    if (s.column == column && !caps_.vpa.empty())
        consider(TerminalCaps::expand(caps_.vpa, row - 1));
    return best;
}

void FramePainter::moveTo(State& s, int row, int column) const {
    s.out += moveBytes(s, row, column);
    s.row = row;
    s.column = column;
    s.placed = true;
    s.pendingWrap = false;
    noteCursor(s);
}

void FramePainter::noteCursor(State& s) const {
    if (s.placed && !s.pendingWrap && s.row == s.targetRow && s.column == s.targetColumn) {
        s.mark = s.out.size();
        s.markPen = s.pen;
    }
}

std::string cursorShapeBytes(CursorKind kind) {
    switch (kind) {
    case CursorKind::Normal:
        return "\x1b[3 q";
    case CursorKind::Insert:
        return "\x1b[1 q";
    case CursorKind::Block:
        return "\x1b[2 q";
    case CursorKind::Hidden:
        break;
    }
    return "\x1b[0 q";
}

} // namespace brask
