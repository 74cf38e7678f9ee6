// PC attribute bytes of libvterm cells: the colours a program drew on a terminal, mapped back to
// the background x 16 + foreground bytes it started from, so that tests read a child's screen in
// the same attributes the program's own cell buffer holds.
#pragma once

#include <cstdint>

#include <vterm.h>

namespace brask {

// The PC colour (0-15) of a libvterm colour; defaultColour is used for the terminal's default.
int pcColourOf(const VTermColor& colour, int defaultColour);

// The attribute byte of a cell: background x 16 + foreground, reverse applied, bit 7 for blink.
// An underlined cell in default colours reads as 01h, as a monochrome screen shows underline.
std::uint8_t pcAttrOf(const VTermScreenCell& cell);

} // namespace brask
