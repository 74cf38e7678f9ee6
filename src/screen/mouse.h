// Mouse state: pointer position, the buttons held, and the clicks that completed. A press starts a
// hold; buttons added before all are released widen it; when the last button is released the hold
// becomes one click whose pseudo key is the largest combination seen during the hold (left before
// right before middle among combinations of equal size). The pointer itself is the terminal's, so
// showing, hiding and limiting it only record the request.
#pragma once

#include "screen/key_word.h"
#include "screen/terminal.h"

#include <cstdint>
#include <deque>

namespace brask {

// Button mask bits as MouseEvent reports them.
constexpr std::uint8_t kButtonLeft = 1;
constexpr std::uint8_t kButtonRight = 2;
constexpr std::uint8_t kButtonMiddle = 4;

// The pseudo key of a button combination (mask 1..7); kNoKey for an empty mask.
KeyWord mouseKeyForButtons(std::uint8_t buttons);

struct MouseClick {
    KeyWord key = kMouseLeft;
    int column = 1; // where the hold began
    int row = 1;
};

// The pointer state that windows save and restore: limits, position, visibility.
struct PointerState {
    int left = 1, top = 1, right = 80, bottom = 25; // limits
    int column = 1;
    int row = 1;
    bool visible = false;
    friend bool operator==(const PointerState&, const PointerState&) = default;
};

class MouseState {
public:
    // At most this many completed clicks wait; older ones are dropped first.
    static constexpr std::size_t kMaxClicks = 8;

    // Takes one terminal mouse event; columns and rows are already limited to the screen.
    void onEvent(const MouseEvent& event);

    int column() const { return pointer_.column; }
    int row() const { return pointer_.row; }
    std::uint8_t held() const { return held_; }
    // A click completed or a hold in progress.
    bool clickPending() const { return !clicks_.empty() || held_ != 0; }
    bool clickReady() const { return !clicks_.empty(); }
    // Takes the oldest completed click and moves the pointer to where it happened.
    MouseClick takeClick();
    // Forgets the completed clicks; a hold in progress stays.
    void dropCompletedClicks() { clicks_.clear(); }
    void clearClicks() {
        clicks_.clear();
        held_ = 0;
    }

    PointerState& pointer() { return pointer_; }
    const PointerState& pointer() const { return pointer_; }

private:
    PointerState pointer_;
    std::uint8_t held_ = 0;
    std::uint8_t best_ = 0;
    int holdColumn_ = 1;
    int holdRow_ = 1;
    std::deque<MouseClick> clicks_;
};

} // namespace brask
