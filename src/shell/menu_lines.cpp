// The menu-bar line and the key-help line.
#include "shell/menu_lines.h"

#include "screen/screen.h"
#include "shell/menu_main.h"

#include <string>

namespace brask {

namespace {

using namespace std::string_view_literals;

// The bar's words at their closed places, first letters in the hot-letter colour, padded to 80
// columns.
std::string barText() {
    std::string text;
    // Counts screen columns from 1, not characters, since the switch bytes take no column. An
    // entry "File" with closedColumn 3 gets two blanks, then adds six characters but only four
    // columns, leaving column at 7.
    int column = 1;
    for (const MenuBarEntry& entry : menuBarEntries()) {
        for (; column < entry.closedColumn; ++column)
            text += ' ';
        text += '\1';
        text += entry.text.front();
        text += '\3';
        text += entry.text.substr(1);
        column += static_cast<int>(entry.text.size());
    }
    for (; column <= 80; ++column)
        text += ' ';
    return text;
}

// Comes to 80 columns without the switch bytes. keyHelpLineClick tests fixed column ranges, so
// moving a word here means changing them too.
constexpr std::string_view kKeyHelp = " \1F1\3-Help  \1F2\3-Save  \1F3\3-Load  \1F6\3-Switch  "
                                      "\1F10\3-Menu  \xC4  Hold \1<CTRL>\3/\1<ALT>\3 for list  "sv;

} // namespace

const std::string& menuBarLineText() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string text = barText();
    return text;
}
const std::string_view kKeyHelpLineText = kKeyHelp;

void drawMenuBarLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono) {
    const std::uint8_t text = screen.pickAttr(menuElementPair(elementColours, elementMono, 2));
    const std::uint8_t letters = screen.pickAttr(menuElementPair(elementColours, elementMono, 4));
    const std::uint8_t second = screen.pickAttr(menuElementPair(elementColours, elementMono, 3));
    // The starting attribute comes first, then those for bytes 1, 2 and 3; byte 3 goes back to the
    // text colour after each first letter.
    screen.writeFlexText(menuBarLineText(), 1, 1, FlexAttrs{text, letters, second, text});
}

void drawKeyHelpLine(Screen& screen, std::span<const std::uint8_t> elementColours,
                     std::span<const std::uint8_t> elementMono) {
    const std::uint8_t text = screen.pickAttr(menuElementPair(elementColours, elementMono, 15));
    const std::uint8_t keys = screen.pickAttr(menuElementPair(elementColours, elementMono, 16));
    // rows() is read at each draw, so the line lands on the last row after a Screen Lines switch.
    screen.writeFlexText(kKeyHelp, screen.rows(), 1, FlexAttrs{text, keys, keys, text});
}

} // namespace brask
