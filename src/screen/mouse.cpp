// Mouse holds and clicks: the combination rule for buttons pressed together.
#include "screen/mouse.h"

#include <bit>

namespace brask {

KeyWord mouseKeyForButtons(std::uint8_t buttons) {
    switch (buttons & 7) {
    case 1:
        return kMouseLeft;
    case 2:
        return kMouseRight;
    case 3:
        return kMouseLeftRight;
    case 4:
        return kMouseMiddle;
    case 5:
        return kMouseLeftMiddle;
    case 6:
        return kMouseRightMiddle;
    case 7:
        return kMouseAll;
    default:
        return kNoKey;
    }
}

namespace {

// True when combination a beats b: more buttons, or as many and earlier in the pseudo-key table
// (whose codes fall from left to all three).
bool betterCombination(std::uint8_t a, std::uint8_t b) {
    int ca = std::popcount(static_cast<unsigned>(a));
    int cb = std::popcount(static_cast<unsigned>(b));
    if (ca != cb) return ca > cb;
    return mouseKeyForButtons(a) > mouseKeyForButtons(b);
}

} // namespace

void MouseState::onEvent(const MouseEvent& event) {
    pointer_.column = event.column;
    pointer_.row = event.row;
    std::uint8_t buttons = event.buttons & 7;
    if (held_ == 0 && buttons != 0) {
        best_ = buttons; // a hold begins where the first button went down
        holdColumn_ = event.column;
        holdRow_ = event.row;
    } else if (buttons != 0 && betterCombination(buttons, best_)) {
        best_ = buttons;
    }
    if (held_ != 0 && buttons == 0) {
        if (clicks_.size() >= kMaxClicks) clicks_.pop_front();
        clicks_.push_back(MouseClick{mouseKeyForButtons(best_), holdColumn_, holdRow_});
        best_ = 0;
    }
    held_ = buttons;
}

MouseClick MouseState::takeClick() {
    MouseClick click = clicks_.front();
    clicks_.pop_front();
    pointer_.column = click.column;
    pointer_.row = click.row;
    return click;
}

} // namespace brask
