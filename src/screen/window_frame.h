// The frame of a screen window: its rectangle, the eight frame characters, the headers written into
// it, the shadows beside it, the mouse hot spots on it and a scroll bar on each side. The frame
// draws itself into the Screen's cells; the window decides when.
#pragma once

#include "screen/attributes.h"
#include "screen/screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

using ErrorCode = std::uint16_t;

// Error codes of windows and frames.
constexpr ErrorCode kWinErrNoMemory = 8;
constexpr ErrorCode kWinErrBadCoords = 8100;
constexpr ErrorCode kWinErrBarTooShort = 18100;
constexpr ErrorCode kWinErrNotOnScreen = 18101;
constexpr ErrorCode kWinErrNoSuchHeader = 18106;
constexpr ErrorCode kWinErrNotResizable = 18107;

// Position classes of a cell relative to a frame; 0 to 7 also name the corners and sides that
// hot spots are anchored at, 4 to 7 the sides that carry scroll bars, span headers and shadows.
enum PositionClass : std::uint8_t {
    posTopLeft = 0,
    posBottomLeft = 1,
    posTopRight = 2,
    posBottomRight = 3,
    posTopSide = 4,
    posBottomSide = 5,
    posLeftSide = 6,
    posRightSide = 7,
    posInterior = 8,
    posInFrame = 9,
    posOutside = 10,
};

// Hot-spot region codes (0 = none).
enum HotSpotRegion : std::uint8_t {
    regionNone = 0,
    regionUpArrow = 1,
    regionDownArrow = 2,
    regionLeftArrow = 3,
    regionRightArrow = 4,
    regionTrack = 5,
};

// Header placements: left, centred and right on the top row (2 to 4) and bottom row (5 to 7).
// Placement 0 is a header at a column and row offset given by the caller.
enum HeaderPlacement : std::uint8_t {
    headerCustom = 0,
    headerTopLeft = 2,
    headerTopCentre = 3,
    headerTopRight = 4,
    headerBottomLeft = 5,
    headerBottomCentre = 6,
    headerBottomRight = 7,
};

// Frame characters in this order: top-left, bottom-left, top-right, bottom-right corner, top,
// bottom, left, right side. 255 means that part is not drawn.
using FrameChars = std::array<std::uint8_t, 8>;
constexpr std::uint8_t kNoFrameChar = 255;
constexpr FrameChars kFrameCharsDefault{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};
constexpr FrameChars kFrameCharsDouble{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
constexpr FrameChars kFrameCharsNone{255, 255, 255, 255, 255, 255, 255, 255};

struct FrameHeader {
    std::string text; // at most 255 characters
    AttrPair colour;
    int columnOffset = 0; // from the frame's left column
    int rowOffset = 0;    // from the frame's top row
    std::uint8_t placement = headerTopLeft;
    bool disabled = false;
    // Span headers: a line along a whole side made of the fill character between a first and a
    // last character, at an offset from that side.
    bool span = false;
    std::uint8_t side = posTopSide;
    int spanOffset = 0;
    std::uint8_t first = 0, fill = 0, last = 0;
};

struct FrameShadow {
    std::uint8_t ch = kNoFrameChar; // 255 keeps the characters and changes their attributes
    AttrPair colour;
    std::uint8_t anchor = posRightSide; // 4 to 7
    int columnOffset = 0;
    int rowOffset = 0;
    int width = 0;
    int height = 0;
    // The standard shadow's strips follow the frame's size: 1 right strip, 2 bottom strip.
    std::uint8_t standardStrip = 0;
    SavedRect saved;
    WindowRect savedAt; // where the saved cells came from
    bool shown = false;
};

struct HotSpot {
    std::uint8_t anchor = posTopLeft; // 0 to 7
    int columnOffset = 0;
    int rowOffset = 0;
    int width = 1;
    int height = 1;
    std::uint8_t region = regionNone;
    std::uint8_t barSide = 0; // the side of the scroll bar that owns it, 0 for none
};

struct ScrollBar {
    bool present = false;
    bool vertical = true;
    int fixed = 0; // column of a vertical bar, row of a horizontal one
    int first = 0; // first and last position along the bar (the arrows)
    int last = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
    int sliderPos = 0;
    bool sliderShown = false;
    bool valueSet = false;
    std::uint8_t sliderChar = 0xB2;
    std::uint8_t trackChar = 0xB0;
    std::uint8_t firstArrow = 0x18;
    std::uint8_t lastArrow = 0x19;
    AttrPair sliderColour, trackColour, arrowColour;
};

// What a position means to a frame: its class, the hot-spot region and, on a scroll-bar track,
// the user value of that position.
struct MouseClass {
    std::uint8_t posClass = posOutside;
    std::uint8_t region = regionNone;
    std::uint8_t side = 0; // side of the hot spot found, 0 for none
    std::int32_t value = 0;
};

// Slider position and track value of a bar, as pure arithmetic on its numbers.
int sliderPosition(const ScrollBar& bar, std::int32_t value);
std::int32_t trackValue(const ScrollBar& bar, int position);

class WindowFrame {
public:
    WindowFrame(Screen& screen, const ColourSet& colours, const WindowRect& rect,
                const FrameChars& chars);

    void SetRect(const WindowRect& rect);
    const WindowRect& rect() const { return rect_; }
    void SetFrameChars(const FrameChars& chars);
    const FrameChars& frameChars() const { return chars_; }
    bool bordered() const { return bordered_; }
    // The frame rectangle less one cell on each side whose side character is drawn.
    WindowRect interior() const;

    AttrPair frameColour, headerColour, shadowColour;

    // --- Headers; numbers are 1-based in the order added.
    // Gives the new header's number, 0 when the placement is not 2 to 7.
    int AddHeader(std::string_view text, std::uint8_t placement);
    int AddCustomHeader(std::string_view text, int columnOffset, int rowOffset);
    // Side 4 to 7; gives the number, 0 for another side.
    int AddSpanHeader(std::uint8_t side, int offset, std::uint8_t first, std::uint8_t fill,
                      std::uint8_t last, AttrPair colour);
    // Keeps the placement and recomputes the offset; true when the old text covered cells that
    // the new one does not (the caller then redraws the frame). 18106 for a bad number.
    bool ChangeHeaderText(int number, std::string_view text);
    bool SetHeaderColour(int number, AttrPair colour);
    bool DisableHeader(int number, bool disabled);
    bool DrawHeader(int number);
    int headerCount() const { return static_cast<int>(headers_.size()); }
    const FrameHeader* header(int number) const;
    void ClearHeaders() { headers_.clear(); }

    // --- Shadows
    // The standard shadow (side 0, style 0): a strip 2 columns wide right of the frame and a strip
    // 1 row high below it, in the shadow colour, keeping the characters.
    bool AddShadow(std::uint8_t side = 0, std::uint8_t style = 0);
    bool AddCustomShadow(std::uint8_t anchor, int columnOffset, int rowOffset, int width,
                         int height, std::uint8_t ch, AttrPair colour);
    void DrawShadows();
    // Puts back the cells under the shadows, in reverse order.
    void EraseShadows();
    void ClearShadows();
    int shadowCount() const { return static_cast<int>(shadows_.size()); }

    // --- Hot spots; gives the number (1-based).
    int AddHotSpot(std::uint8_t anchor, int columnOffset, int rowOffset, int width, int height,
                   std::uint8_t region);
    const std::vector<HotSpot>& hotSpots() const { return hotSpots_; }

    // --- Scroll bars on sides 4 to 7
    // Replaces a bar on that side; 18100 when the side is too short. Adds its three hot spots.
    bool AddScrollBar(std::uint8_t side, std::int32_t minimum, std::int32_t maximum);
    void RemoveScrollBar(std::uint8_t side);
    // Records the value; draws the slider at once while the frame is shown.
    bool SetScrollValue(std::uint8_t side, std::int32_t value);
    // Records the value and draws the slider now (only when its position changes or it is not
    // shown; the track character goes back at the old position first).
    bool DrawScrollSlider(std::uint8_t side, std::int32_t value);
    bool ChangeScrollRange(std::uint8_t side, std::int32_t minimum, std::int32_t maximum,
                           bool eraseFirst);
    void ClearScrollSliders();
    bool hasScrollBar(std::uint8_t side) const;
    const ScrollBar* scrollBar(std::uint8_t side) const;

    // --- Drawing
    // Sides, corners, then headers, scroll bars and shadows.
    void Draw();
    // Only the eight frame characters, on any rectangle (the window animation).
    void DrawBorder(const WindowRect& rect) const;
    // Marks the frame drawn or not (sliders are drawn at once only while shown). A frame taken
    // off the screen no longer owns the slider cells it drew: another frame may be drawn there.
    void setShown(bool shown);
    bool shown() const { return shown_; }

    // Class, region and track value of a cell, with the window's interior for class 8.
    MouseClass Classify(int column, int row, const WindowRect& windowInterior) const;
    std::uint8_t PositionClassOf(int column, int row, const WindowRect& windowInterior) const;

    // The error of the last failed operation, 0 when none; reading it clears it.
    ErrorCode GetStatus();
    ErrorCode PeekStatus() const { return status_; }

private:
    int headerOffset(const FrameHeader& header) const;
    void placeHeader(FrameHeader& header) const;
    int headerCutColumn(const FrameHeader& header, int row, int column) const;
    void drawSpan(const FrameHeader& header) const;
    void layoutScrollBar(std::uint8_t side);
    void addBarHotSpots(std::uint8_t side);
    void drawScrollBar(std::uint8_t side);
    void putSlider(ScrollBar& bar, int position);
    void barCell(const ScrollBar& bar, int position, std::uint8_t ch, AttrPair colour) const;
    void layoutShadow(FrameShadow& shadow) const;
    WindowRect shadowRect(const FrameShadow& shadow) const;
    WindowRect hotSpotRect(const HotSpot& spot) const;
    bool validSide(std::uint8_t side) const { return side >= posTopSide && side <= posRightSide; }
    ScrollBar& bar(std::uint8_t side) { return bars_[side - posTopSide]; }
    const ScrollBar& bar(std::uint8_t side) const { return bars_[side - posTopSide]; }
    std::uint8_t attr(AttrPair pair) const { return screen_->pickAttr(pair); }

    Screen* screen_;
    const ColourSet* colours_;
    WindowRect rect_;
    FrameChars chars_;
    bool bordered_ = false;
    bool shown_ = false;
    std::vector<FrameHeader> headers_;
    std::vector<FrameShadow> shadows_;
    std::vector<HotSpot> hotSpots_;
    std::array<ScrollBar, 4> bars_{};
    ErrorCode status_ = 0;
};

} // namespace brask
