// Scroll bars on the sides of a frame: their place, the arrows and track, the slider and the
// arithmetic between user values and positions along the bar.
#include "screen/window_frame.h"

#include <algorithm>

namespace brask {

// Converts between values and cells of a bar and keeps a slider drawn on the track between its two
// arrows. AddScrollBar sets a bar up, layoutScrollBar derives its cells and hot spots from the
// frame rectangle, and drawScrollBar paints it. Later value and range changes go through
// putSlider, which relies on sliderShown and sliderPos to know what is on screen, so code that
// overwrites or hides the bar must reset sliderShown. Drawing needs first + 1 < last, which means
// two arrows and at least one track cell.
int sliderPosition(const ScrollBar& bar, std::int32_t value) {
    int low = bar.first + 1;
    if (bar.maximum <= bar.minimum) return low;
    // The return above guarantees minimum < maximum, which clamp relies on. The sums are 64-bit
    // because the range of two 32-bit values, and its product with the span, can overflow an int.
    std::int64_t v = std::clamp(value, bar.minimum, bar.maximum);
    std::int64_t span = static_cast<std::int64_t>(bar.last - 1) - low;
    std::int64_t range = static_cast<std::int64_t>(bar.maximum) - bar.minimum;
    // Division rounds down, so the last track cell is reached at the maximum alone. With first 2,
    // last 12 and range 0 to 100, the track is 3 to 11 and the span 8: value 50 gives 3 + 400 /
    // 100 = 7, value 99 gives 10.
    return low + static_cast<int>((v - bar.minimum) * span / range);
}

// The reverse of sliderPosition, with positions on or beyond the arrows clamped to the track.
// Rounding makes the round trip inexact: on the track 3 to 11 with range 0 to 100, value 49 sits
// at 6, and 6 gives back 37.
std::int32_t trackValue(const ScrollBar& bar, int position) {
    int low = bar.first + 1;
    int high = bar.last - 1;
    // A track of one cell or none cannot tell values apart, and high - low would be a zero or
    // negative divisor.
    if (low >= high) return bar.minimum;
    std::int64_t x = std::clamp(position, low, high);
    std::int64_t range = static_cast<std::int64_t>(bar.maximum) - bar.minimum;
    return static_cast<std::int32_t>(bar.minimum + range * (x - low) / (high - low));
}

void WindowFrame::layoutScrollBar(std::uint8_t side) {
    ScrollBar& b = bar(side);
    b.vertical = side == posLeftSide || side == posRightSide;
    if (b.vertical) {
        b.fixed = side == posLeftSide ? rect_.left : rect_.right;
        b.first = rect_.top + 1;
        b.last = rect_.bottom - 1;
    } else {
        b.fixed = side == posTopSide ? rect_.top : rect_.bottom;
        b.first = rect_.left + 1;
        b.last = rect_.right - 1;
    }
    // The remembered slider position belongs to the old place; kept, it would make putSlider write
    // a track cell there.
    b.sliderShown = false;
    // This bar's old hot spots go first, so that repeated layouts do not pile up duplicates. A bar
    // that has become too short ends up with none.
    std::erase_if(hotSpots_, [side](const HotSpot& spot) { return spot.barSide == side; });
    if (b.first + 1 < b.last) addBarHotSpots(side);
}

void WindowFrame::addBarHotSpots(std::uint8_t side) {
    const ScrollBar& b = bar(side);
    // The cells strictly between the arrows: first 2 and last 12 leave 9. The arrows lie one cell
    // from a corner of the frame, hence the offsets of 1 and -1, and the track starts one cell
    // further on.
    int track = b.last - b.first - 1;
    auto add = [&](std::uint8_t anchor, int dc, int dr, int w, int h, std::uint8_t region) {
        hotSpots_.push_back(HotSpot{anchor, dc, dr, w, h, region, side});
    };
    switch (side) {
    case posLeftSide:
        add(posTopLeft, 0, 1, 1, 1, regionUpArrow);
        add(posBottomLeft, 0, -1, 1, 1, regionDownArrow);
        add(posLeftSide, 0, 2, 1, track, regionTrack);
        break;
    case posRightSide:
        add(posTopRight, 0, 1, 1, 1, regionUpArrow);
        add(posBottomRight, 0, -1, 1, 1, regionDownArrow);
        add(posRightSide, 0, 2, 1, track, regionTrack);
        break;
    case posTopSide:
        add(posTopLeft, 1, 0, 1, 1, regionLeftArrow);
        add(posTopRight, -1, 0, 1, 1, regionRightArrow);
        add(posTopSide, 2, 0, track, 1, regionTrack);
        break;
    default:
        add(posBottomLeft, 1, 0, 1, 1, regionLeftArrow);
        add(posBottomRight, -1, 0, 1, 1, regionRightArrow);
        add(posBottomSide, 2, 0, track, 1, regionTrack);
        break;
    }
}

bool WindowFrame::AddScrollBar(std::uint8_t side, std::int32_t minimum, std::int32_t maximum) {
    if (!validSide(side)) {
        status_ = kWinErrBarTooShort;
        return false;
    }
    bool vertical = side == posLeftSide || side == posRightSide;
    int first = vertical ? rect_.top + 1 : rect_.left + 1;
    int last = vertical ? rect_.bottom - 1 : rect_.right - 1;
    // Checked before the bar is touched. A vertical bar on a frame from row 1 to 4 has first 2 and
    // last 3 and is refused; with bottom row 5 it has one track cell and is accepted.
    if (first + 1 >= last) {
        status_ = kWinErrBarTooShort; // the bar stays as it was
        return false;
    }
    ScrollBar& b = bar(side);
    // Starting from a fresh bar drops the value, colours and slider state of an earlier one on
    // this side.
    b = ScrollBar{};
    b.present = true;
    b.minimum = minimum;
    b.maximum = maximum;
    b.value = minimum;
    b.sliderColour = (*colours_)[kPairScrollSlider];
    b.trackColour = (*colours_)[kPairScrollTrack];
    b.arrowColour = (*colours_)[kPairScrollArrow];
    b.firstArrow = vertical ? 0x18 : 0x1B;
    b.lastArrow = vertical ? 0x19 : 0x1A;
    layoutScrollBar(side);
    return true;
}

// Drops the settings and hot spots but writes nothing to the screen, so the bar's cells stay until
// something else draws over them.
void WindowFrame::RemoveScrollBar(std::uint8_t side) {
    if (!validSide(side)) return;
    bar(side) = ScrollBar{};
    std::erase_if(hotSpots_, [side](const HotSpot& spot) { return spot.barSide == side; });
}

bool WindowFrame::hasScrollBar(std::uint8_t side) const {
    return validSide(side) && bar(side).present;
}

const ScrollBar* WindowFrame::scrollBar(std::uint8_t side) const {
    return hasScrollBar(side) ? &bar(side) : nullptr;
}

void WindowFrame::barCell(const ScrollBar& b, int position, std::uint8_t ch,
                          AttrPair colour) const {
    if (b.vertical)
        screen_->writeCell(position, b.fixed, Cell{ch, attr(colour)});
    else
        screen_->writeCell(b.fixed, position, Cell{ch, attr(colour)});
}

void WindowFrame::drawScrollBar(std::uint8_t side) {
    ScrollBar& b = bar(side);
    if (b.first + 1 >= b.last) return; // the frame shrank below a usable bar
    barCell(b, b.first, b.firstArrow, b.arrowColour);
    barCell(b, b.last, b.lastArrow, b.arrowColour);
    for (int position = b.first + 1; position < b.last; ++position)
        barCell(b, position, b.trackChar, b.trackColour);
    // The loop has just painted over the slider. Without this reset putSlider would take an
    // unchanged position as already drawn and leave the bar without one.
    b.sliderShown = false;
    if (b.valueSet) putSlider(b, sliderPosition(b, b.value));
}

void WindowFrame::putSlider(ScrollBar& b, int position) {
    if (b.sliderShown && b.sliderPos == position) return;
    // The old cell turns back into track before the new one is drawn, so a move costs two cell
    // writes.
    if (b.sliderShown) barCell(b, b.sliderPos, b.trackChar, b.trackColour);
    barCell(b, position, b.sliderChar, b.sliderColour);
    b.sliderPos = position;
    b.sliderShown = true;
}

bool WindowFrame::SetScrollValue(std::uint8_t side, std::int32_t value) {
    if (!hasScrollBar(side)) return false;
    ScrollBar& b = bar(side);
    // The value is stored unclamped and sliderPosition limits it on each use, so a value beyond
    // the maximum finds its proper place once ChangeScrollRange widens the range.
    b.value = value;
    b.valueSet = true;
    // While the frame is not shown the value is just remembered, and drawScrollBar places the
    // slider later.
    if (shown_ && b.first + 1 < b.last) putSlider(b, sliderPosition(b, value));
    return true;
}

// Differs from SetScrollValue in drawing without looking at shown_.
bool WindowFrame::DrawScrollSlider(std::uint8_t side, std::int32_t value) {
    if (!hasScrollBar(side)) return false;
    ScrollBar& b = bar(side);
    b.value = value;
    b.valueSet = true;
    if (b.first + 1 < b.last) putSlider(b, sliderPosition(b, value));
    return true;
}

void WindowFrame::setShown(bool shown) {
    shown_ = shown;
    // A hidden frame has no slider cells on screen, so the next drawing must not try to move one.
    if (!shown)
        for (ScrollBar& b : bars_)
            b.sliderShown = false;
}

bool WindowFrame::ChangeScrollRange(std::uint8_t side, std::int32_t minimum, std::int32_t maximum,
                                    bool eraseFirst) {
    if (!hasScrollBar(side)) return false;
    ScrollBar& b = bar(side);
    // Erasing first forces the slider to be written again even if its position stays the same;
    // otherwise putSlider moves it, or leaves it alone.
    if (eraseFirst && b.sliderShown && shown_) {
        barCell(b, b.sliderPos, b.trackChar, b.trackColour);
        b.sliderShown = false;
    }
    b.minimum = minimum;
    b.maximum = maximum;
    if (shown_ && b.valueSet && b.first + 1 < b.last) putSlider(b, sliderPosition(b, b.value));
    return true;
}

// Takes the sliders off but keeps value and valueSet, so the next drawScrollBar brings them back.
void WindowFrame::ClearScrollSliders() {
    for (ScrollBar& b : bars_) {
        if (!b.present || !b.sliderShown) continue;
        if (shown_) barCell(b, b.sliderPos, b.trackChar, b.trackColour);
        b.sliderShown = false;
    }
}

} // namespace brask
