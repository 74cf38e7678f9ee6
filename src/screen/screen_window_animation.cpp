// The exploding and imploding animation of a window: a rectangle that grows from the middle of the
// frame to its full size when the window is drawn, and shrinks back when it is erased. Each step
// is shown and followed by the window's delay on the Screen's clock; the animation is silent.
#include "screen/screen_window.h"

#include <algorithm>
#include <chrono>

namespace brask {

// The number of steps S, and how far (in hundredths of a cell) each edge moves per step.
int ScreenWindow::animationSteps(int& stepX, int& stepY) const {
    const WindowRect& r = frame_.rect();
    int dx = (r.right - r.left) * 100;
    int dy = (r.bottom - r.top) * 100;
    int larger = std::max(dx, dy);
    int smaller = std::min(dx, dy);
    if (larger == 0) return 0;
    int steps = (larger + 100) / 200;
    int small = (smaller < 200 ? 200 / (steps + 1) : smaller) * 200 / larger;
    stepX = dx >= dy ? 200 : small;
    stepY = dx >= dy ? small : 200;
    return steps;
}

// The frame shrunk by i steps on each side.
WindowRect ScreenWindow::shrunk(int stepX, int stepY, int i) const {
    const WindowRect& r = frame_.rect();
    return WindowRect{(r.left * 200 + stepX * i) / 200, (r.top * 200 + stepY * i) / 200,
                      (r.right * 200 - stepX * i + 100) / 200,
                      (r.bottom * 200 - stepY * i + 100) / 200};
}

// Fills the inside of an animation rectangle: the matching part of the contents image when there
// is one and the rectangle is at least 3 x 3, else blanks in the text colour.
void ScreenWindow::fillAnimated(const WindowRect& r) {
    WindowRect inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    bool useImage =
        hasOption(kWinContentsImage) && imageValid_ && r.width() >= 3 && r.height() >= 3;
    std::uint8_t blank = screen_.pickAttr(textColour);
    for (int row = inside.top; row <= inside.bottom; ++row)
        for (int column = inside.left; column <= inside.right; ++column) {
            Cell cell{fillChar, blank};
            if (useImage && interior_.contains(column, row))
                cell = image_.cells[static_cast<std::size_t>((row - interior_.top) * image_.width +
                                                             (column - interior_.left))];
            screen_.writeCell(row, column, cell);
        }
}

// Gives back the cells of the under buffer that lie outside the rectangle.
void ScreenWindow::restoreOutside(const WindowRect& r) {
    if (!under_.allocated()) return;
    for (int row = underRect_.top; row <= underRect_.bottom; ++row)
        for (int column = underRect_.left; column <= underRect_.right; ++column) {
            if (r.contains(column, row)) continue;
            screen_.writeCell(
                row, column,
                under_.cells[static_cast<std::size_t>((row - underRect_.top) * under_.width +
                                                      (column - underRect_.left))]);
        }
}

void ScreenWindow::explode() {
    int stepX = 0, stepY = 0;
    int steps = animationSteps(stepX, stepY);
    for (int i = steps - 1; i >= 0; --i) {
        WindowRect r = shrunk(stepX, stepY, i);
        fillAnimated(r);
        frame_.DrawBorder(r);
        if (steps > 10 && i > 1) --i; // large windows take every other step
        screen_.flush();
        screen_.time().sleep(std::chrono::milliseconds{explodeDelay_});
    }
}

void ScreenWindow::implode() {
    int stepX = 0, stepY = 0;
    int steps = animationSteps(stepX, stepY);
    for (int i = 1; i < steps; ++i) {
        WindowRect r = shrunk(stepX, stepY, i);
        restoreOutside(r);
        frame_.DrawBorder(r);
        if (steps > 10 && i < steps - 2) ++i;
        screen_.flush();
        screen_.time().sleep(std::chrono::milliseconds{explodeDelay_});
    }
}

} // namespace brask
