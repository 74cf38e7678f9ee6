// The Screen object: screen state, tall screen, writing and reading cells, saving and restoring
// rectangles, the text window and the cursor. Input and ticks are in screen_input.cpp.
#include "screen/screen.h"

#include <algorithm>
#include <thread>

namespace brask {

namespace {

// Every drawing call here changes only state in memory: the cell buffer, the cursor, the text
// window and the pointer record. The constructor asks the terminal for its colour and size, and
// applySize turns that size into a row count. setTallScreen goes through applySize too, so the
// buffer and the positions that depend on its height are adjusted in one place. Cell access is
// clipped to the buffer, which lets callers pass text or rectangles that are partly off the
// screen. saveRect and restoreRect work as a pair through the width and height kept in the
// SavedRect.
class SystemTime : public TimeSource {
public:
    // Only differences between two results mean anything; the steady clock does not jump when the
    // system date is set.
    std::chrono::milliseconds now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

// Rows of the tall screen on a terminal of that many rows, 0 when it has too few.
int tallRowsFor(int terminalRows) {
    if (terminalRows >= 50) return 50;
    if (terminalRows >= 43) return 43;
    return 0;
}

// Screen coordinates are bytes: a rectangle beyond them is a caller's mistake, refused rather
// than allocated. Cells beyond the current screen inside it are saved as blanks.
bool savableRect(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && left <= right && top <= bottom && right <= 255 && bottom <= 255;
}

} // namespace

TimeSource& systemTime() {
    // Built at the first call, so it is ready even for a Screen made during static initialisation.
    static SystemTime time;
    return time;
}

Screen::Screen(Terminal& terminal, TimeSource& time)
    : terminal_(terminal), time_(time), cells_(kNormalRows), shown_(kNormalRows) {
    detectScreen();
    detectMouse();
    nextTick_ = time_.now(); // the first tick runs at the first wait
}

Screen::~Screen() = default;

bool Screen::detectScreen() {
    colour_ = terminal_.colour();
    applySize(terminal_.size());
    return !tooSmall_;
}

void Screen::applySize(ScreenSize size) {
    terminalSize_ = size;
    tooSmall_ = size.columns < kColumns || size.rows < kNormalRows;
    if (tooSmall_) return; // the rows stay; a message shows until the terminal is large again
    int wanted = kNormalRows;
    if (tall_) {
        // Chosen anew at each size change: a terminal that shrinks from 60 to 45 rows takes the
        // tall screen from 50 rows to 43.
        wanted = tallRowsFor(size.rows);
        if (wanted == 0) { // the terminal no longer holds a tall screen
            tall_ = false;
            wanted = kNormalRows;
        }
    }
    int oldRows = rows();
    if (wanted == oldRows) return;
    cells_.resize(wanted);
    // Runs only when the screen grows: from 25 to 43 rows it blanks rows 26 to 43. When the screen
    // shrinks the loop is empty.
    for (int row = oldRows + 1; row <= wanted; ++row)
        for (int column = 1; column <= kColumns; ++column)
            cells_.at(row, column) = Cell{' ', textAttr_};
    // The bottom comes first because the top is then held to it: a window on rows 30 to 40 becomes
    // row 25 alone when 25 rows remain. Growing never widens the window.
    textWindow_.bottom = std::min(textWindow_.bottom, wanted);
    textWindow_.top = std::min(textWindow_.top, textWindow_.bottom);
    cursor_.row = std::min(cursor_.row, wanted);
    mouse_.pointer().bottom = std::min(mouse_.pointer().bottom, wanted);
    mouse_.pointer().row = std::min(mouse_.pointer().row, wanted);
}

bool Screen::setTallScreen(bool on) {
    if (on) {
        // The row count alone is not enough: a terminal of 70 columns and 60 rows is too small and
        // gets no tall screen.
        int tallRows = tooSmall_ ? 0 : tallRowsFor(terminalSize_.rows);
        if (tallRows == 0) return tall_; // no room: nothing changes
        tall_ = true;
    } else {
        tall_ = false;
    }
    cursor_.kind = CursorKind::Normal;
    applySize(terminalSize_);
    return tall_;
}

void Screen::writeCell(int row, int column, Cell cell) {
    if (cells_.contains(row, column)) cells_.at(row, column) = cell;
}

void Screen::writeText(std::string_view text, int row, int column, std::uint8_t attr) {
    if (row < 1 || row > rows()) return;
    for (unsigned char ch : text) {
        if (column > kColumns) break;
        // Columns left of the screen still use up characters: "abcdef" written at column -1 loses
        // "a" and "b" and puts "c" in column 1.
        if (column >= 1) cells_.at(row, column) = Cell{ch, attr};
        ++column;
    }
}

// The text a, 1, b, 2, c, 2, d, 1, e is drawn with attributes 0, 1, 2, 1, 0: the second 2 pops
// back to 1, the second 1 to 0.
void Screen::writeFlexText(std::string_view text, int row, int column, const FlexAttrs& attrs) {
    // The attributes switched to, innermost last; switching back pops one.
    std::array<std::uint8_t, 16> stack{};
    int depth = 0;
    std::uint8_t current = 0;
    for (unsigned char ch : text) {
        if (ch >= 1 && ch <= 3) {
            // The same switch at depth 0 can occur only after the oldest entry was forgotten; it
            // then has no effect, and still takes no column.
            if (ch == current && depth > 0) {
                current = stack[--depth];
            } else if (ch != current) {
                if (depth == static_cast<int>(stack.size())) { // very deep: forget the oldest
                    std::move(stack.begin() + 1, stack.end(), stack.begin());
                    --depth;
                }
                stack[depth++] = current;
                current = ch;
            }
            continue;
        }
        writeCell(row, column, Cell{ch, attrs[current]});
        ++column;
    }
}

void Screen::writeAttr(int row, int column, int count, std::uint8_t attr) {
    if (row < 1 || row > rows()) return;
    // Five cells from column 78 end at 80. From column -1, four cells reach column 2, so only
    // columns 1 and 2 change. A count of 0 gives an empty loop.
    int last = std::min(column + count - 1, kColumns);
    for (int c = std::max(column, 1); c <= last; ++c)
        cells_.at(row, c).attr = attr;
}

void Screen::fillRect(int left, int top, int right, int bottom, std::uint8_t ch,
                      std::uint8_t attr) {
    // A rectangle wholly off the screen ends up with its left past its right, or its top past its
    // bottom, and fills nothing.
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, kColumns);
    bottom = std::min(bottom, rows());
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells_.at(row, column) = Cell{ch, attr};
}

void Screen::clearScreen() {
    fillRect(1, 1, kColumns, rows(), ' ', textAttr_);
}

Cell Screen::cellAt(int row, int column) const {
    if (!cells_.contains(row, column)) return Cell{' ', textAttr_};
    return cells_.at(row, column);
}

// The result has exactly count characters, since cells off the screen add blanks; columns
// therefore keep their place in the string.
std::string Screen::readRow(int count, int row, int column) const {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>(cellAt(row, column + i).ch);
    return text;
}

bool Screen::saveRect(int left, int top, int right, int bottom, bool allocate,
                      SavedRect& buffer) const {
    if (!savableRect(left, top, right, bottom)) return false;
    std::size_t size = static_cast<std::size_t>(right - left + 1) * (bottom - top + 1);
    if (allocate)
        buffer.cells.assign(size, Cell{});
    else if (buffer.cells.size() < size)
        return false;
    // Without allocate a larger buffer may be reused, so its cell count does not tell the shape;
    // restoreRect checks these two fields instead.
    buffer.width = right - left + 1;
    buffer.height = bottom - top + 1;
    std::size_t i = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            buffer.cells[i++] = cellAt(row, column);
    return true;
}

void Screen::restoreRect(int left, int top, int right, int bottom, bool release,
                         SavedRect& buffer) {
    // Only the shape must match, not the place: cells saved from one position can be put back at
    // another of the same width and height.
    bool fits = savableRect(left, top, right, bottom) && buffer.width == right - left + 1 &&
                buffer.height == bottom - top + 1 &&
                buffer.cells.size() >= static_cast<std::size_t>(buffer.width) * buffer.height;
    if (fits) {
        std::size_t i = 0;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                writeCell(row, column, buffer.cells[i++]);
    }
    // Done even when the rectangle did not fit and nothing was written, so the saved cells are
    // gone either way.
    if (release) buffer.release();
}

// Takes the column first, unlike writeCell, and stores both values without limiting them to the
// screen.
void Screen::moveCursor(int column, int row) {
    cursor_.column = column;
    cursor_.row = row;
}

ScreenStateSave Screen::saveState() const {
    return ScreenStateSave{cursor_, textWindow_, textAttr_, mouse_.pointer()};
}

void Screen::restoreState(const ScreenStateSave& state) {
    cursor_ = state.cursor;
    textWindow_ = state.textWindow;
    textAttr_ = state.textAttr;
    mouse_.pointer() = state.pointer;
}

void Screen::limitPointer(const WindowRect& limits) {
    // Records the limits only; the pointer's position is not moved into them.
    PointerState& pointer = mouse_.pointer();
    pointer.left = limits.left;
    pointer.top = limits.top;
    pointer.right = limits.right;
    pointer.bottom = limits.bottom;
}

WindowRect Screen::pointerLimits() const {
    const PointerState& pointer = mouse_.pointer();
    return WindowRect{pointer.left, pointer.top, pointer.right, pointer.bottom};
}

void Screen::movePointer(int column, int row) {
    mouse_.pointer().column = std::clamp(column, 1, kColumns);
    mouse_.pointer().row = std::clamp(row, 1, rows());
}

void Screen::registerWindow(ScreenWindow* window) {
    // The list holds plain pointers and owns no window, so a window must be unregistered before it
    // is destroyed.
    windows_.push_back(window);
}

void Screen::unregisterWindow(ScreenWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    // No other window takes its place here; a caller that wants an earlier one current sets it
    // with setCurrentWindow.
    if (current_ == window) current_ = nullptr;
}

} // namespace brask
