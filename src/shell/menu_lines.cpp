// The menu-bar line and the key-help line.
#include "shell/menu_lines.h"

#include "screen/screen.h"
#include "shell/menu_main.h"

#include <string>

namespace brask {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBar = "   \1F\3ile    \1E\3dit     \1C\3ode    \1L\3ink    "
                                  "\1R\3un    \1D\3ebug   \1O\3ptions    \1M\3acros"
                                  "            "sv;

constexpr std::string_view kKeyHelp = " \1F1\3-Help  \1F2\3-Save  \1F3\3-Load  \1F6\3-Switch  "
                                      "\1F10\3-Menu  \xC4  Hold \1<CTRL>\3/\1<ALT>\3 for list  "sv;

} // namespace

const std::string_view kMenuBarLineText = kBar;
const std::string_view kKeyHelpLineText = kKeyHelp;

void drawMenuBarLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono) {
    const std::uint8_t text = screen.pickAttr(menuElementPair(elementColours, elementMono, 2));
    const std::uint8_t letters = screen.pickAttr(menuElementPair(elementColours, elementMono, 4));
    const std::uint8_t second = screen.pickAttr(menuElementPair(elementColours, elementMono, 3));
    screen.writeFlexText(kBar, 1, 1, FlexAttrs{text, letters, second, text});
}

void drawKeyHelpLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono) {
    const std::uint8_t text = screen.pickAttr(menuElementPair(elementColours, elementMono, 15));
    const std::uint8_t keys = screen.pickAttr(menuElementPair(elementColours, elementMono, 16));
    screen.writeFlexText(kKeyHelp, screen.rows(), 1, FlexAttrs{text, keys, keys, text});
}

} // namespace brask
