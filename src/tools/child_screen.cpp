// The child's terminal model on libvterm: set-up in the order the library needs (the screen reset
// before the first input, UTF-8 on, the alternate screen as xterm has it), cells read back as
// code page 437 characters and PC attributes, and the child's terminal properties followed.
#include "tools/child_screen.h"

#include "screen/cp437.h"
#include "tools/child_colours.h"

#include <vterm.h>

#include <algorithm>

namespace brask {

namespace {

int onDamage(VTermRect, void* user) {
    static_cast<ChildScreen*>(user)->noteDamage();
    return 1;
}

int onMoveCursor(VTermPos, VTermPos, int, void* user) {
    static_cast<ChildScreen*>(user)->noteDamage();
    return 1;
}

int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_ALTSCREEN || prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<ChildScreen*>(user)->noteProperty(prop, value->boolean);
    return 1;
}

void onOutput(const char* bytes, size_t length, void* user) {
    static_cast<ChildScreen*>(user)->queueOutput(bytes, length);
}

// The callbacks must outlive the model: one static table for every screen.
const VTermScreenCallbacks kCallbacks = {
    onDamage, nullptr, onMoveCursor, onTermProp, nullptr, nullptr, nullptr, nullptr,
};

// Typographic characters that compilers print in a UTF-8 locale, and what an ASCII screen shows.
struct Lookalike {
    char32_t cp;
    char ascii;
};
constexpr Lookalike kLookalikes[] = {
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x201B, '\''}, {0x2032, '\''}, {0x201C, '"'},
    {0x201D, '"'},  {0x201E, '"'},  {0x201F, '"'},  {0x2033, '"'},  {0x00AB, '"'},  {0x00BB, '"'},
    {0x2039, '<'},  {0x203A, '>'},  {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},  {0x2013, '-'},
    {0x2014, '-'},  {0x2015, '-'},  {0x2212, '-'},  {0x2026, '.'},  {0x2022, '*'},  {0x00A0, ' '},
    {0x2002, ' '},  {0x2003, ' '},  {0x2009, ' '},  {0x200A, ' '},  {0x202F, ' '},
};

} // namespace

std::uint8_t childCharToCp437(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
    for (const Lookalike& l : kLookalikes)
        if (l.cp == cp) return static_cast<std::uint8_t>(l.ascii);
    if (cp >= 0x80) {
        if (std::optional<std::uint8_t> b = cp437FromUnicode(cp); b && *b >= 0x80) return *b;
    }
    return '?';
}

ChildScreen::ChildScreen(int rows) {
    create(rows);
}

ChildScreen::~ChildScreen() {
    destroy();
}

void ChildScreen::create(int rows) {
    rows_ = std::max(1, rows);
    vt_ = vterm_new(rows_, kColumns);
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_state_set_bold_highbright(state_, 1);
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    // The library reads uninitialised state on its first input unless the screen is reset.
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, onOutput, this);
    output_.clear();
    damaged_ = true;
    altScreen_ = false;
    cursorVisible_ = true;
}

void ChildScreen::destroy() {
    if (vt_) vterm_free(vt_);
    vt_ = nullptr;
    screen_ = nullptr;
    state_ = nullptr;
}

void ChildScreen::reset(int rows) {
    destroy();
    create(rows);
}

void ChildScreen::feed(const char* bytes, std::size_t length) {
    while (length > 0) {
        std::size_t n = vterm_input_write(vt_, bytes, length);
        if (n == 0) break;
        bytes += n;
        length -= n;
    }
}

std::string ChildScreen::takeOutput() {
    std::string out;
    out.swap(output_);
    return out;
}

bool ChildScreen::takeDamage() {
    vterm_screen_flush_damage(screen_);
    bool was = damaged_;
    damaged_ = false;
    return was;
}

void ChildScreen::noteProperty(int prop, int value) {
    if (prop == VTERM_PROP_ALTSCREEN) altScreen_ = value != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value != 0;
    damaged_ = true;
}

Cell ChildScreen::cellAt(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > kColumns) return Cell{};
    VTermScreenCell cell;
    if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return Cell{};
    Cell out;
    out.attr = childCellAttr(cell);
    // An empty cell (erased, a tab gap) and the right half of a wide character show as blanks.
    char32_t cp = cell.chars[0];
    out.ch = (cp == 0 || cp == 0xFFFFFFFF) ? ' ' : childCharToCp437(cp);
    return out;
}

void ChildScreen::paintInto(CellBuffer& cells) const {
    int rows = std::min(rows_, cells.rows());
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= std::min(kColumns, cells.columns()); ++c)
            cells.at(r, c) = cellAt(r, c);
}

CellBuffer ChildScreen::cells() const {
    CellBuffer buffer(rows_, kColumns);
    paintInto(buffer);
    return buffer;
}

std::string ChildScreen::rowText(int row, int column, int count) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        text.push_back(static_cast<char>(cellAt(row, column + i).ch));
    return text;
}

CursorState ChildScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    CursorState c;
    c.row = pos.row + 1;
    c.column = std::min(pos.col + 1, kColumns);
    c.kind = cursorVisible_ ? CursorKind::Normal : CursorKind::Hidden;
    return c;
}

} // namespace brask
