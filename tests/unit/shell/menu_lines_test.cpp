// The menu-bar line and the key-help line, character for character and in their colours, on a
// colour and on a monochrome screen.
#include "config/exe_config_block.h"
#include "screen/headless_terminal.h"
#include "screen/screen.h"
#include "shell/menu_lines.h"
#include "support/screen_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace brask {
namespace {

// One letter per cell: 'n' for the normal attribute, 'h' for the highlighted letters.
std::string attrLetters(const Screen& screen, int row, std::uint8_t normal, std::uint8_t high) {
    std::string letters;
    // Screen columns start at 1, so column c lands at index c - 1 of the result: the F of File, in
    // column 4, is the letter at index 3.
    for (int c = 1; c <= 80; ++c) {
        const std::uint8_t a = screen.cells().at(row, c).attr;
        // An attribute that is neither of the two becomes '?', which neither expected string
        // contains, so a stray colour fails at its own column.
        letters += a == normal ? 'n' : a == high ? 'h' : '?';
    }
    return letters;
}

struct LinesCase {
    bool colour;
    std::uint8_t barText, barLetters, helpText, helpKeys;
};

class FixedLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(FixedLines, AreExactInTextAndColour) {
    const LinesCase& c = GetParam();
    HeadlessTerminal terminal;
    // The draw calls below get both colour tables in either case, so this setting, reaching them
    // through the screen, is what makes the expected attributes differ.
    terminal.setColour(c.colour);
    ManualTime time;
    Screen screen(terminal, time);
    screen.detectScreen();
    const ExeConfigBlock& block = liveExeConfigBlock();

    drawMenuBarLine(screen, block.elementColours, block.elementMono);
    EXPECT_EQ(rowGlyphs(screen.cells(), 1),
              "   File    Edit     Code    Link    Run    Debug   Options    Macros            ");
    EXPECT_EQ(attrLetters(screen, 1, c.barText, c.barLetters),
              "nnnhnnnnnnnhnnnnnnnnhnnnnnnnhnnnnnnnhnnnnnnhnnnnnnnhnnnnnnnnnnhnnnnnnnnnnnnnnnnn");

    drawKeyHelpLine(screen, block.elementColours, block.elementMono);
    EXPECT_EQ(rowGlyphs(screen.cells(), 25),
              " F1-Help  F2-Save  F3-Load  F6-Switch  F10-Menu  ─  Hold <CTRL>/<ALT> for list  ");
    // One letter per cell, whereas the ─ in the text above takes several bytes in UTF-8. Past it,
    // match the two strings by column, not by byte. The slash between <CTRL> and <ALT> stays
    // normal.
    EXPECT_EQ(attrLetters(screen, 25, c.helpText, c.helpKeys),
              "nhhnnnnnnnhhnnnnnnnhhnnnnnnnhhnnnnnnnnnhhhnnnnnnnnnnnnnnnhhhhhhnhhhhhnnnnnnnnnnn");
}

// In monochrome both lines use the same pair, 0x07 and 0x70, so only the colour case can catch a
// mix-up of bar and help attributes.
INSTANTIATE_TEST_SUITE_P(ColourAndMono, FixedLines,
                         ::testing::Values(LinesCase{true, 0x1F, 0x5E, 0x6F, 0x1F},
                                           LinesCase{false, 0x07, 0x70, 0x07, 0x70}));

} // namespace
} // namespace brask
