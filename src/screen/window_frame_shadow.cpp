// Frame shadows: the standard shadow's two strips, custom shadows, and the saving and giving back
// of the cells they cover. Strips that fall off the screen are cut.
#include "screen/window_frame.h"

#include <algorithm>

namespace brask {

void WindowFrame::layoutShadow(FrameShadow& shadow) const {
    if (shadow.standardStrip == 1) { // 2 columns right of the frame, second row to bottom row
        shadow.columnOffset = 1;
        shadow.rowOffset = 1;
        shadow.width = 2;
        shadow.height = rect_.height() - 1;
    } else if (shadow.standardStrip == 2) { // 1 row below, from 2 columns right of the left
        shadow.columnOffset = 2;
        shadow.rowOffset = 1;
        shadow.width = rect_.width();
        shadow.height = 1;
    }
}

WindowRect WindowFrame::shadowRect(const FrameShadow& shadow) const {
    int column = (shadow.anchor == posRightSide ? rect_.right : rect_.left) + shadow.columnOffset;
    int row = (shadow.anchor == posBottomSide ? rect_.bottom : rect_.top) + shadow.rowOffset;
    WindowRect r{column, row, column + shadow.width - 1, row + shadow.height - 1};
    r.left = std::max(r.left, 1);
    r.top = std::max(r.top, 1);
    r.right = std::min(r.right, kScreenColumns);
    r.bottom = std::min(r.bottom, screen_->rows());
    return r;
}

bool WindowFrame::AddShadow(std::uint8_t, std::uint8_t) {
    FrameShadow right;
    right.anchor = posRightSide;
    right.colour = shadowColour;
    right.standardStrip = 1;
    layoutShadow(right);
    FrameShadow below;
    below.anchor = posBottomSide;
    below.colour = shadowColour;
    below.standardStrip = 2;
    layoutShadow(below);
    shadows_.push_back(std::move(right));
    shadows_.push_back(std::move(below));
    return true;
}

bool WindowFrame::AddCustomShadow(std::uint8_t anchor, int columnOffset, int rowOffset, int width,
                                  int height, std::uint8_t ch, AttrPair colour) {
    if (!validSide(anchor) || width < 1 || height < 1) return false;
    FrameShadow shadow;
    shadow.anchor = anchor;
    shadow.columnOffset = columnOffset;
    shadow.rowOffset = rowOffset;
    shadow.width = width;
    shadow.height = height;
    shadow.ch = ch;
    shadow.colour = colour;
    shadows_.push_back(std::move(shadow));
    return true;
}

void WindowFrame::DrawShadows() {
    for (FrameShadow& shadow : shadows_) {
        WindowRect r = shadowRect(shadow);
        if (r.left > r.right || r.top > r.bottom) continue; // wholly off the screen
        // Cells already under a shown shadow are not saved again: they hold the shadow now.
        if (!shadow.shown) {
            if (!screen_->saveRect(r.left, r.top, r.right, r.bottom, true, shadow.saved)) continue;
            shadow.savedAt = r;
            shadow.shown = true;
        }
        std::uint8_t a = attr(shadow.colour);
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column) {
                Cell cell = screen_->cellAt(row, column);
                if (shadow.ch != kNoFrameChar) cell.ch = shadow.ch;
                cell.attr = a;
                screen_->writeCell(row, column, cell);
            }
    }
}

void WindowFrame::EraseShadows() {
    for (auto it = shadows_.rbegin(); it != shadows_.rend(); ++it) {
        if (!it->shown) continue;
        const WindowRect& r = it->savedAt;
        screen_->restoreRect(r.left, r.top, r.right, r.bottom, true, it->saved);
        it->shown = false;
    }
}

void WindowFrame::ClearShadows() {
    EraseShadows();
    shadows_.clear();
}

} // namespace brask
