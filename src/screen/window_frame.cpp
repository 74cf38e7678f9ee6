// Frames: rectangle and characters, drawing, headers and their placement, span headers, hot spots,
// position classes and the status word. Shadows and scroll bars are in frame_shadow.cpp and
// scroll_bar.cpp.
#include "screen/window_frame.h"

#include <algorithm>

namespace brask {

// Draws a rectangle's border, headers, scroll bars and shadows into a screen, and tells which part
// of the frame a screen position falls on. Text headers keep offsets from the top-left corner,
// which are worked out again when the rectangle, the frame characters or the text change, so
// drawing only adds the corner. Headers go by the number, counted from 1, that adding them
// returned; changing or drawing one with a bad number leaves an error in the status word. The
// screen and the colours are held by pointer and must outlive the frame's use of them.
WindowFrame::WindowFrame(Screen& screen, const ColourSet& colours, const WindowRect& rect,
                         const FrameChars& chars)
    : frameColour(colours[kPairFrame]), headerColour(colours[kPairHeader]),
      shadowColour(colours[kPairShadow]), screen_(&screen), colours_(&colours), rect_(rect) {
    SetFrameChars(chars);
}

// The new rectangle is stored first because the header offsets are measured against it. Span
// headers and hot spots need no step here: their cells are worked out from the rectangle at each
// use. Nothing is drawn.
void WindowFrame::SetRect(const WindowRect& rect) {
    rect_ = rect;
    for (FrameHeader& header : headers_)
        placeHeader(header);
    for (FrameShadow& shadow : shadows_)
        layoutShadow(shadow);
    for (std::uint8_t side = posTopSide; side <= posRightSide; ++side)
        if (bar(side).present) layoutScrollBar(side);
}

void WindowFrame::SetFrameChars(const FrameChars& chars) {
    chars_ = chars;
    // One character anywhere makes the frame bordered: with only a top line, headers still start
    // one column in. The headers are placed again because their offsets depend on this flag.
    bordered_ = std::any_of(chars.begin(), chars.end(), [](auto c) { return c != kNoFrameChar; });
    for (FrameHeader& header : headers_)
        placeHeader(header);
}

// Each side that has a character takes one row or column; corner characters do not count. Columns
// 10..20 with both vertical sides give 11..19.
WindowRect WindowFrame::interior() const {
    WindowRect inner = rect_;
    if (chars_[posLeftSide] != kNoFrameChar) ++inner.left;
    if (chars_[posRightSide] != kNoFrameChar) --inner.right;
    if (chars_[posTopSide] != kNoFrameChar) ++inner.top;
    if (chars_[posBottomSide] != kNoFrameChar) --inner.bottom;
    return inner;
}

// Reading clears the status, so a second call returns 0 unless another error came in between.
ErrorCode WindowFrame::GetStatus() {
    ErrorCode status = status_;
    status_ = 0;
    return status;
}

// The sides stop one cell short of the corners, which are written last. A position without a
// character leaves the screen's cell as it is.
void WindowFrame::DrawBorder(const WindowRect& r) const {
    std::uint8_t a = attr(frameColour);
    auto put = [&](int row, int column, std::uint8_t ch) {
        if (ch != kNoFrameChar) screen_->writeCell(row, column, Cell{ch, a});
    };
    for (int column = r.left + 1; column <= r.right - 1; ++column) {
        put(r.top, column, chars_[posTopSide]);
        put(r.bottom, column, chars_[posBottomSide]);
    }
    for (int row = r.top + 1; row <= r.bottom - 1; ++row) {
        put(row, r.left, chars_[posLeftSide]);
        put(row, r.right, chars_[posRightSide]);
    }
    put(r.top, r.left, chars_[posTopLeft]);
    put(r.bottom, r.left, chars_[posBottomLeft]);
    put(r.top, r.right, chars_[posTopRight]);
    put(r.bottom, r.right, chars_[posBottomRight]);
}

// The order decides what stays visible: headers overwrite the border, and where two headers
// overlap the higher number wins. Scroll bars follow, then the shadows.
void WindowFrame::Draw() {
    DrawBorder(rect_);
    for (int number = 1; number <= headerCount(); ++number)
        if (!headers_[number - 1].disabled) DrawHeader(number);
    for (std::uint8_t side = posTopSide; side <= posRightSide; ++side)
        if (bar(side).present) drawScrollBar(side);
    DrawShadows();
}

// --- Headers

int WindowFrame::headerOffset(const FrameHeader& header) const {
    int b = bordered_ ? 1 : 0;
    int width = rect_.width();
    int length = static_cast<int>(header.text.size());
    switch (header.placement) {
    case headerTopCentre:
    case headerBottomCentre:
        // With a border, width 20 and 6 characters of text, (18 - 6) / 2 + 1 gives offset 7, so
        // the text covers offsets 7..12. Text too long for the frame would give a smaller or
        // negative offset; it starts at b instead and is cut when drawn.
        return std::max(b, ((bordered_ ? width - 2 : width) - length) / 2 + 1);
    case headerTopRight:
    case headerBottomRight:
        // Leaves the last column free with or without a border: width 20 and 6 characters give
        // offset 13, covering 13..18.
        return std::max(b, width - length - 1);
    default:
        return b;
    }
}

// Custom headers keep the offsets their caller gave, and span headers use offsets of their own.
void WindowFrame::placeHeader(FrameHeader& header) const {
    if (header.span || header.placement == headerCustom) return;
    header.columnOffset = headerOffset(header);
    // Relies on the bottom placements having values from headerBottomLeft upwards and the top ones
    // lying below it.
    header.rowOffset = header.placement >= headerBottomLeft ? rect_.height() - 1 : 0;
}

int WindowFrame::AddHeader(std::string_view text, std::uint8_t placement) {
    // 0 is never a header's number, so it tells the caller that the placement was refused.
    if (placement < headerTopLeft || placement > headerBottomRight) return 0;
    FrameHeader header;
    header.text = std::string(text.substr(0, 255));
    header.colour = headerColour;
    header.placement = placement;
    // Must follow the text and the placement, as the offset is computed from both.
    placeHeader(header);
    headers_.push_back(std::move(header));
    return headerCount();
}

// The offsets count from the top-left corner and may lie outside the rectangle; such text is
// limited by the screen's width instead of the frame.
int WindowFrame::AddCustomHeader(std::string_view text, int columnOffset, int rowOffset) {
    FrameHeader header;
    header.text = std::string(text.substr(0, 255));
    header.colour = headerColour;
    header.placement = headerCustom;
    header.columnOffset = columnOffset;
    header.rowOffset = rowOffset;
    headers_.push_back(std::move(header));
    return headerCount();
}

// The offset counts inwards from the given side: 0 lies on the side itself, a negative value
// outside the rectangle.
int WindowFrame::AddSpanHeader(std::uint8_t side, int offset, std::uint8_t first, std::uint8_t fill,
                               std::uint8_t last, AttrPair colour) {
    if (!validSide(side)) return 0;
    FrameHeader header;
    header.span = true;
    header.side = side;
    header.spanOffset = offset;
    header.first = first;
    header.fill = fill;
    header.last = last;
    header.colour = colour;
    headers_.push_back(std::move(header));
    return headerCount();
}

// The pointer leads into the header vector, so adding another header can invalidate it. A bad
// number gives nullptr and leaves the status alone.
const FrameHeader* WindowFrame::header(int number) const {
    if (number < 1 || number > headerCount()) return nullptr;
    return &headers_[number - 1];
}

// The last column a header written from (row, column) may use.
int WindowFrame::headerCutColumn(const FrameHeader&, int row, int column) const {
    bool inside =
        row >= rect_.top && row <= rect_.bottom && column >= rect_.left && column <= rect_.right;
    if (!inside) return kScreenColumns;
    // In a bordered frame over columns 10..30, text starting at column 12 may run to column 29,
    // which spares the right border.
    return bordered_ ? rect_.right - 1 : rect_.right;
}

bool WindowFrame::ChangeHeaderText(int number, std::string_view text) {
    if (number < 1 || number > headerCount()) {
        status_ = kWinErrNoSuchHeader;
        return false;
    }
    FrameHeader& header = headers_[number - 1];
    if (header.span) return false; // a span header has no text
    int row = rect_.top + header.rowOffset;
    auto visible = [&](const FrameHeader& h) {
        int start = rect_.left + h.columnOffset;
        int end =
            std::min(start + static_cast<int>(h.text.size()) - 1, headerCutColumn(h, row, start));
        return std::pair{start, end};
    };
    // Taken before the text is replaced, since both the text's length and its offset are about to
    // change.
    auto [oldStart, oldEnd] = visible(header);
    header.text = std::string(text.substr(0, 255));
    placeHeader(header);
    auto [newStart, newEnd] = visible(header);
    if (oldEnd < oldStart) return false; // the old text covered nothing
    if (newEnd < newStart) return true;
    return oldStart < newStart || oldEnd > newEnd;
}

bool WindowFrame::SetHeaderColour(int number, AttrPair colour) {
    if (number < 1 || number > headerCount()) {
        status_ = kWinErrNoSuchHeader;
        return false;
    }
    headers_[number - 1].colour = colour;
    return true;
}

// A disabled header keeps its number, so the others stay valid. Only Draw skips it; DrawHeader
// still draws it when asked by number.
bool WindowFrame::DisableHeader(int number, bool disabled) {
    if (number < 1 || number > headerCount()) {
        status_ = kWinErrNoSuchHeader;
        return false;
    }
    headers_[number - 1].disabled = disabled;
    return true;
}

void WindowFrame::drawSpan(const FrameHeader& header) const {
    std::uint8_t a = attr(header.colour);
    bool vertical = header.side == posLeftSide || header.side == posRightSide;
    int length = vertical ? rect_.height() : rect_.width();
    for (int i = 0; i < length; ++i) {
        // The first character is tested before the last, so a span of length 1 shows only the
        // first. Length 5 gives first, three fills, last.
        std::uint8_t ch = i == 0 ? header.first : i == length - 1 ? header.last : header.fill;
        switch (header.side) {
        case posTopSide:
            screen_->writeCell(rect_.top + header.spanOffset, rect_.left + i, Cell{ch, a});
            break;
        case posBottomSide:
            screen_->writeCell(rect_.bottom - header.spanOffset, rect_.left + i, Cell{ch, a});
            break;
        case posLeftSide:
            screen_->writeCell(rect_.top + i, rect_.left + header.spanOffset, Cell{ch, a});
            break;
        default:
            screen_->writeCell(rect_.top + i, rect_.right - header.spanOffset, Cell{ch, a});
            break;
        }
    }
}

bool WindowFrame::DrawHeader(int number) {
    if (number < 1 || number > headerCount()) {
        status_ = kWinErrNoSuchHeader;
        return false;
    }
    const FrameHeader& header = headers_[number - 1];
    if (header.span) {
        drawSpan(header);
        return true;
    }
    int row = rect_.top + header.rowOffset;
    int column = rect_.left + header.columnOffset;
    int cut = headerCutColumn(header, row, column);
    // Starting at column 12 with the cut at 29 leaves room for 18 characters. A start beyond the
    // cut gives zero or less: nothing is written, and the call still succeeds.
    int length = std::min(static_cast<int>(header.text.size()), cut - column + 1);
    if (length > 0)
        screen_->writeText(std::string_view(header.text).substr(0, length), row, column,
                           attr(header.colour));
    return true;
}

// --- Hot spots and position classes

int WindowFrame::AddHotSpot(std::uint8_t anchor, int columnOffset, int rowOffset, int width,
                            int height, std::uint8_t region) {
    // The anchor is reduced to 0..7, and sizes below 1 become 1, so a spot covers at least one
    // cell.
    hotSpots_.push_back(HotSpot{static_cast<std::uint8_t>(anchor & 7), columnOffset, rowOffset,
                                std::max(width, 1), std::max(height, 1), region, 0});
    return static_cast<int>(hotSpots_.size());
}

WindowRect WindowFrame::hotSpotRect(const HotSpot& spot) const {
    // Anchors: corners at their cells; the top and left sides from the top-left corner, the
    // bottom side from the bottom-left and the right side from the top-right corner.
    bool right =
        spot.anchor == posTopRight || spot.anchor == posBottomRight || spot.anchor == posRightSide;
    bool bottom = spot.anchor == posBottomLeft || spot.anchor == posBottomRight ||
                  spot.anchor == posBottomSide;
    // Offsets grow to the right and downwards from every anchor, so a spot inside the right edge
    // needs a negative one: right edge 30, offset -3 and width 2 give columns 27..28.
    int column = (right ? rect_.right : rect_.left) + spot.columnOffset;
    int row = (bottom ? rect_.bottom : rect_.top) + spot.rowOffset;
    return WindowRect{column, row, column + spot.width - 1, row + spot.height - 1};
}

std::uint8_t WindowFrame::PositionClassOf(int column, int row,
                                          const WindowRect& windowInterior) const {
    // The interior is tested first and wins even where it overlaps the border or reaches outside
    // the rectangle.
    if (windowInterior.contains(column, row)) return posInterior;
    if (!rect_.contains(column, row)) return posOutside;
    if (column == rect_.left)
        return row == rect_.top ? posTopLeft : row == rect_.bottom ? posBottomLeft : posLeftSide;
    if (column == rect_.right)
        return row == rect_.top ? posTopRight : row == rect_.bottom ? posBottomRight : posRightSide;
    if (row == rect_.top) return posTopSide;
    if (row == rect_.bottom) return posBottomSide;
    // Within the rectangle, but neither on its edge nor in the interior the caller passed.
    return posInFrame;
}

MouseClass WindowFrame::Classify(int column, int row, const WindowRect& windowInterior) const {
    MouseClass result;
    result.posClass = PositionClassOf(column, row, windowInterior);
    // The first spot that contains the position wins, so spots added earlier take precedence.
    // Without a hit only the position class is set.
    for (const HotSpot& spot : hotSpots_) {
        if (!hotSpotRect(spot).contains(column, row)) continue;
        result.region = spot.region;
        result.side = spot.barSide;
        // The side is checked against 0 before it is used to look up a bar. Only a hit on a track
        // gets a value, measured along the bar: by row when vertical, else by column.
        if (spot.region == regionTrack && spot.barSide != 0 && bar(spot.barSide).present) {
            const ScrollBar& b = bar(spot.barSide);
            result.value = trackValue(b, b.vertical ? row : column);
        }
        break;
    }
    return result;
}

} // namespace brask
