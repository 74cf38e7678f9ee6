// ncursesw renderer of the cell buffer.
#include "screen/renderer.h"

#include "screen/cp437.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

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

bool utf8Codeset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

} // namespace

bool ensureUtf8Locale() {
    if (std::setlocale(LC_CTYPE, "") && utf8Codeset()) return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && utf8Codeset()) return true;
    return std::setlocale(LC_CTYPE, "en_US.UTF-8") && utf8Codeset();
}

ColourDepth chooseColourDepth(int colours, bool noColour, bool trueColour) {
    if (noColour || colours < 8) return ColourDepth::Monochrome;
    if (colours >= 0x1000000) return ColourDepth::VgaDirect;
    if (colours >= 256 && trueColour) return ColourDepth::Vga256;
    if (colours >= 16) return ColourDepth::Ansi16;
    return ColourDepth::Ansi8;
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

std::unique_ptr<Renderer> Renderer::create(const std::string& term, std::FILE* out, std::FILE* in,
                                           bool noColour, bool trueColour) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->screen_ = newterm(term.c_str(), out, in);
    if (!r->screen_) return nullptr;
    r->out_ = out;
    set_term(r->screen_);
    // Without cursor addressing every frame would come out as one garbled line.
    if (capability("cup").empty() || tigetflag(const_cast<char*>("hc")) > 0) {
        r->showsScreen_ = false;
        r->ended_ = true; // nothing was started on the terminal, so nothing is ended there
        return r;
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    typeahead(-1); // never postpone drawing because input waits: the input is not ncurses'
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    int colours = has_colors() ? tigetnum(const_cast<char*>("colors")) : 0;
    r->depth_ = chooseColourDepth(colours, noColour, trueColour);
    if (r->depth_ != ColourDepth::Monochrome) {
        if (start_color() != OK) r->depth_ = ColourDepth::Monochrome;
        // Blank space beyond the frame, and the reset after each update, use the terminal's own
        // colours: shorter output, and the edges look like the rest of the terminal.
        else
            use_default_colors();
    }
    r->pairs_.fill(-1);
    return r;
}

Renderer::~Renderer() {
    end();
    if (screen_) delscreen(screen_);
}

void Renderer::end() {
    if (ended_ || !screen_) return;
    set_term(screen_);
    ended_ = true;
    endwin();
    writeRaw(ownCursor_); // the terminal's own cursor shape
}

ScreenSize Renderer::size() const {
    set_term(screen_);
    return {COLS, LINES};
}

std::string Renderer::capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

void Renderer::writeRaw(const std::string& bytes) {
    std::fflush(out_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fileno(out_), bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void Renderer::adoptTtyModes() {
    set_term(screen_);
    def_prog_mode();
}

void Renderer::resize(ScreenSize size) {
    set_term(screen_);
    resizeterm(std::max(size.rows, 1), std::max(size.columns, 1));
    invalidate();
}

void Renderer::invalidate() {
    valid_ = false;
}

void Renderer::showNormalScreen() {
    if (onNormalScreen_ || ended_) return;
    set_term(screen_);
    writeRaw(capability("rmcup") + ownCursor_ + capability("cnorm"));
    onNormalScreen_ = true;
}

int Renderer::pairFor(std::uint8_t attr) {
    int& pair = pairs_[attr & 0x7F];
    if (pair >= 0) return pair;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    int f = 0, b = 0;
    switch (depth_) {
    case ColourDepth::VgaDirect:
        f = kVgaRgb[fg], b = kVgaRgb[bg];
        break;
    case ColourDepth::Vga256:
        f = kVga256[fg], b = kVga256[bg];
        break;
    case ColourDepth::Ansi16:
        f = kPcToAnsi[fg & 7] + (fg & 8), b = kPcToAnsi[bg];
        break;
    default:
        f = kPcToAnsi[fg & 7], b = kPcToAnsi[bg];
        break;
    }
    pair = alloc_pair(f, b);
    if (pair < 0) pair = 0;
    return pair;
}

void Renderer::drawCell(int row, int column, Cell cell) {
    attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
    int pair = 0;
    std::uint8_t ch = cell.ch;
    if (depth_ == ColourDepth::Monochrome) {
        // As a monochrome adapter shows attributes: 70 reverse, foreground 1 underlined,
        // bit 3 bright, 00 and 08 invisible.
        std::uint8_t a = cell.attr & 0x7F;
        if ((a & 0x70) == 0x70 && (a & 0x07) == 0)
            attrs |= A_REVERSE;
        else if ((a & 0x07) == 0)
            ch = ' ';
        else if ((a & 0x07) == 0x01)
            attrs |= A_UNDERLINE;
        if ((a & 0x08) && !(attrs & A_REVERSE)) attrs |= A_BOLD;
    } else {
        pair = pairFor(cell.attr);
        if (depth_ == ColourDepth::Ansi8 && (cell.attr & 0x08)) attrs |= A_BOLD;
    }
    wchar_t text[2] = {static_cast<wchar_t>(cp437Glyph(ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, 0, &pair);
    mvwadd_wch(stdscr, row - 1, column - 1, &cc);
}

void Renderer::draw(const CellBuffer& frame, CursorState cursor) {
    if (ended_) return;
    set_term(screen_);
    if (onNormalScreen_) {
        writeRaw(capability("smcup"));
        onNormalScreen_ = false;
        cursorKnown_ = false;
        clearok(curscr, TRUE);
        valid_ = false;
    }
    bool full = !valid_ || last_.rows() != frame.rows() || last_.columns() != frame.columns();
    if (full) werase(stdscr); // blanks the columns right of the buffer and the rows below
    int rows = std::min(frame.rows(), LINES);
    int columns = std::min(frame.columns(), COLS);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            if (full || last_.at(r, c) != frame.at(r, c)) drawCell(r, c, frame.at(r, c));
    last_ = frame;
    valid_ = true;
    placeCursor(frame, cursor);
}

void Renderer::placeCursor(const CellBuffer& frame, CursorState cursor) {
    bool hidden = cursor.kind == CursorKind::Hidden || !frame.contains(cursor.row, cursor.column);
    int row = std::clamp(cursor.row, 1, std::max(1, std::min(frame.rows(), LINES)));
    int column = std::clamp(cursor.column, 1, std::max(1, std::min(frame.columns(), COLS)));
    wmove(stdscr, row - 1, column - 1);
    CursorKind kind = hidden ? CursorKind::Hidden : cursor.kind;
    if (!cursorKnown_ || kind != cursorKind_) curs_set(hidden ? 0 : 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (!cursorKnown_ || kind != cursorKind_) {
        if (!hidden) writeRaw(cursorShapeBytes(kind));
        cursorKind_ = kind;
        cursorKnown_ = true;
    }
}

} // namespace brask

// ncurses keeps its pre-screen data for the whole run without a pointer the leak checker can
// see; it is not a leak of ours.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:new_prescr\n";
}
