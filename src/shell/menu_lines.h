// The two fixed lines the shell shows while the menu is closed: the menu-bar line on row 1 and
// the key-help line on the last row, each exactly 80 columns, written with attribute switches.
#pragma once

#include "screen/attributes.h"

#include <span>
#include <string>
#include <string_view>

namespace brask {

class Screen;

// The texts as written: bytes 1, 2 and 3 switch attributes and take no column. The menu-bar
// line is made from the bar entries of the main menu (their closed places).
const std::string& menuBarLineText();
extern const std::string_view kKeyHelpLineText;

// Draws the menu-bar line on row 1: text in element pair 2, first letters in element pair 4.
void drawMenuBarLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono);

// Draws the key-help line on the last screen row: text in element pair 15, key names in 16.
void drawKeyHelpLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono);

} // namespace brask
