// Mapping of the model's indexed and RGB colours to the 16 PC text colours.
#include "tools/child_colours.h"

#include <array>
#include <climits>
#include <utility>

namespace brask {

namespace {

struct Rgb {
    int r, g, b;
};

// ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to PC order (black, blue,
// green, cyan, red, magenta, brown, grey): bits 0 and 2 swap, so yellow shows as brown.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// xterm's default colours for indices 0-15, the reference for the nearest-colour search.
constexpr std::array<Rgb, 16> kXterm16 = {{{0, 0, 0},
                                           {205, 0, 0},
                                           {0, 205, 0},
                                           {205, 205, 0},
                                           {0, 0, 238},
                                           {205, 0, 205},
                                           {0, 205, 205},
                                           {229, 229, 229},
                                           {127, 127, 127},
                                           {255, 0, 0},
                                           {0, 255, 0},
                                           {255, 255, 0},
                                           {92, 92, 255},
                                           {255, 0, 255},
                                           {0, 255, 255},
                                           {255, 255, 255}}};

int ansiToPc(int index) {
    return kAnsiToPc[static_cast<std::size_t>(index & 7)] | (index & 8);
}

Rgb paletteRgb(int index) {
    if (index < 16) return kXterm16[static_cast<std::size_t>(index)];
    if (index < 232) {
        constexpr std::array<int, 6> levels = {0, 95, 135, 175, 215, 255};
        int cube = index - 16;
        return {levels[static_cast<std::size_t>(cube / 36)],
                levels[static_cast<std::size_t>(cube / 6 % 6)],
                levels[static_cast<std::size_t>(cube % 6)]};
    }
    int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

int nearestAnsi(Rgb rgb) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = kXterm16[static_cast<std::size_t>(i)];
        int distance = (c.r - rgb.r) * (c.r - rgb.r) + (c.g - rgb.g) * (c.g - rgb.g) +
                       (c.b - rgb.b) * (c.b - rgb.b);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int childColour(const VTermColor& colour, int defaultColour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return defaultColour;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int index = colour.indexed.idx;
        return ansiToPc(index < 16 ? index : nearestAnsi(paletteRgb(index)));
    }
    return ansiToPc(nearestAnsi({colour.rgb.red, colour.rgb.green, colour.rgb.blue}));
}

std::uint8_t childCellAttr(const VTermScreenCell& cell) {
    int fg = childColour(cell.fg, cell.attrs.bold ? 15 : 7);
    int bg = childColour(cell.bg, 0);
    if (cell.attrs.reverse) std::swap(fg, bg);
    // Bit 7 of a PC attribute is blink: bright backgrounds show as their dark colour.
    int attr = (bg & 0x07) << 4 | (fg & 0x0F);
    if (cell.attrs.blink) attr |= 0x80;
    return static_cast<std::uint8_t>(attr);
}

} // namespace brask
