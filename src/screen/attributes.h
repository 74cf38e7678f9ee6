// Attribute pairs: every colour the program uses is a (colour screen, monochrome screen) pair of PC
// text attribute bytes. The widget colour set holds the 31 pairs that windows, dialogs and lists
// draw with; its delivered values are the defaults below.
#pragma once

#include <array>
#include <cstdint>

namespace brask {

struct AttrPair {
    std::uint8_t colour = 0x07;
    std::uint8_t mono = 0x07;
    friend bool operator==(const AttrPair&, const AttrPair&) = default;
};

using ColourSet = std::array<AttrPair, 31>;

// The attribute of plain writes and screen clears when nothing else is chosen (light grey on
// black).
constexpr std::uint8_t kNormalAttr = 0x07;

// Pairs of the widget colour set that the screen windows themselves use.
constexpr int kPairText = 0;          // interior text and blank fills
constexpr int kPairFrame = 2;         // frame characters
constexpr int kPairHeader = 3;        // frame headers
constexpr int kPairShadow = 4;        // shadows
constexpr int kPairScrollTrack = 12;  // scroll bar track
constexpr int kPairScrollSlider = 13; // scroll bar slider
constexpr int kPairScrollArrow = 14;  // scroll bar arrows

// The delivered widget colours (colour attribute, monochrome attribute) for pairs 0 to 30.
constexpr ColourSet defaultWidgetColours() {
    return ColourSet{{
        {0x0E, 0x07}, {0x20, 0x0F}, {0x0E, 0x07}, {0x3F, 0x70}, {0x08, 0x07}, {0x4F, 0x70},
        {0x71, 0x70}, {0x71, 0x70}, {0x70, 0x07}, {0x4F, 0x70}, {0x4E, 0x0F}, {0x17, 0x07},
        {0x07, 0x07}, {0x07, 0x0F}, {0x30, 0x70}, {0x4F, 0x0F}, {0x5F, 0x70}, {0x31, 0x0F},
        {0x31, 0x0F}, {0x31, 0x0F}, {0x4E, 0x0F}, {0x78, 0x07}, {0x1F, 0x0F}, {0x1E, 0x0F},
        {0x3F, 0x0F}, {0x1F, 0x70}, {0x1E, 0x0F}, {0x0C, 0x0F}, {0x0F, 0x0F}, {0x5F, 0x70},
        {0x4F, 0x70},
    }};
}

// The attribute of a pair for the screen in use.
constexpr std::uint8_t pickAttr(bool colourInUse, AttrPair pair) {
    return colourInUse ? pair.colour : pair.mono;
}

} // namespace brask
