// PC attribute bytes of the child's screen cells: the colours a child drew on its terminal
// (the 16 ANSI colours, the 256-colour palette, true colour, bold, reverse, blink) mapped to the
// background x 16 + foreground bytes of the editor's screen.
#pragma once

#include <cstdint>

#include <vterm.h>

namespace brask {

// The PC colour (0-15) of a model colour; defaultColour stands for the terminal's default.
int childColour(const VTermColor& colour, int defaultColour);

// The attribute byte of a cell: reverse applied, bit 7 for blink; default colours are light
// grey (white when bold) on black.
std::uint8_t childCellAttr(const VTermScreenCell& cell);

} // namespace brask
