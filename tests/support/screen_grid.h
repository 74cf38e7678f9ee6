// Screens as text for tests: the glyph grid ('|' ends each row so trailing blanks show), the grid
// of attribute letters with its legend, reading both back, and cell-level differences between an
// expected grid and a screen.
#pragma once

#include "screen/cell_buffer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// One row's glyphs as UTF-8, without the '|'.
std::string rowGlyphs(const CellBuffer& screen, int row);
// The whole screen: every row's glyphs followed by "|\n".
std::string screenText(const CellBuffer& screen);

// The attribute grid: a legend line "legend: a=07 b=1F" and one row of letters per screen row,
// each ended by '|'. Letters are given in order of first appearance.
std::string attrText(const CellBuffer& screen);

// An expected screen read from a file. A '.' in an attribute grid accepts any attribute.
struct ExpectedGrid {
    std::vector<std::vector<char32_t>> rows;            // glyphs of each row
    std::vector<std::vector<std::optional<int>>> attrs; // attribute grids only; nullopt = any
};

// Reads a glyph grid; on a malformed file gives nullopt and says why in error.
std::optional<ExpectedGrid> parseScreenText(std::string_view text, int columns, std::string& error);
std::optional<ExpectedGrid> parseAttrText(std::string_view text, int columns, std::string& error);

// Empty when the screen matches; else a report of the differing rows and cells.
std::string diffScreenText(const ExpectedGrid& expected, const CellBuffer& actual);
std::string diffAttrText(const ExpectedGrid& expected, const CellBuffer& actual);

} // namespace brask
