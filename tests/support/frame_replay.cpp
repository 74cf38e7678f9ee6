// The terminal model behind the replayed frames.
#include "support/frame_replay.h"

#include <vterm.h>

namespace brask {
namespace {

// Folds three kinds of colour into one int without overlap: -1 for the default, 0 to 255 for a
// palette index, and direct colours with bit 24 set. Direct colour 0,0,5 becomes 0x1000005 and so
// never equals palette entry 5.
int colourOf(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return 0x1000000 | colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

int onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<TerminalModel*>(user)->noteVisible(value->boolean != 0);
    return 1;
}

// The entries are positional: the handler must stay in the fourth slot, which libvterm calls for
// terminal properties.
const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, onSetTermProp,
                                         nullptr, nullptr, nullptr, nullptr};

} // namespace

TerminalModel::TerminalModel(int rows, int columns)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Registers this object's address, so the model must not move; the deleted copy operations see
    // to that. It comes before the reset so that the cursor visibility set by the reset is
    // reported too.
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

TerminalModel::~TerminalModel() {
    // Also releases the screen, which belongs to the terminal and must not be freed separately.
    vterm_free(vt_);
}

void TerminalModel::write(const std::string& bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

ShownCell TerminalModel::cell(int row, int column) const {
    VTermScreenCell c{};
    // Rows and columns count from 1 here and from 0 in libvterm, so cell(1, 1) reads position 0,
    // 0.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    ShownCell shown;
    // A cell never written has no character; showing it as a space makes it equal to a written
    // space of the same look. Only the first code point is kept, so combining marks are not
    // compared.
    shown.glyph = c.chars[0] ? c.chars[0] : U' ';
    shown.fg = colourOf(c.fg, true);
    shown.bg = colourOf(c.bg, false);
    shown.bold = c.attrs.bold;
    shown.blink = c.attrs.blink;
    shown.reverse = c.attrs.reverse;
    shown.underline = c.attrs.underline != 0;
    return shown;
}

int TerminalModel::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int TerminalModel::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

// Walks this model's size, so both models should have the same dimensions. A difference in bold,
// blink, reverse or underline alone is found too, though the message lists only glyphs and
// colours.
std::string TerminalModel::differenceFrom(const TerminalModel& other) const {
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= columns_; ++c) {
            ShownCell a = cell(r, c), b = other.cell(r, c);
            if (a == b) continue;
            return "row " + std::to_string(r) + " column " + std::to_string(c) + ": glyph U+" +
                   std::to_string(static_cast<unsigned>(a.glyph)) + " fg " + std::to_string(a.fg) +
                   " bg " + std::to_string(a.bg) + " against glyph U+" +
                   std::to_string(static_cast<unsigned>(b.glyph)) + " fg " + std::to_string(b.fg) +
                   " bg " + std::to_string(b.bg);
        }
    if (cursorVisible_ != other.cursorVisible_) return "cursor visibility differs";
    // Both cursors have the same visibility by now. The position of a hidden cursor cannot be
    // seen, so it is not compared.
    if (cursorVisible_ &&
        (cursorRow() != other.cursorRow() || cursorColumn() != other.cursorColumn()))
        return "cursor at " + std::to_string(cursorRow()) + "," + std::to_string(cursorColumn()) +
               " against " + std::to_string(other.cursorRow()) + "," +
               std::to_string(other.cursorColumn());
    return {};
}

} // namespace brask
