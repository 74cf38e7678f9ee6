// Every pull-down of the main menu as drawn, frame included: its place, item texts and rows,
// separators, and the cell of each item's hot letter (highlighted items and disabled labels
// have none in their colour).
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brask {
namespace {

// Draws the main menu once for each row of a table and compares the screen with a picture of the
// expected pull-down. A case preselects an item, draws the menu, reads the box row by row as text,
// then checks the colour of the cells inside the frame against a list of hot-letter positions. The
// cases share the fixture's menu, so each one closes it before the next is drawn.
class MainMenuPullDowns : public MenuFixture {};

struct PullDownCase {
    std::uint32_t open;                        // the item preselected, which opens its pull-down
    int left;                                  // first column of the frame
    std::vector<const char*> box;              // the frame rows from row 2 on
    std::vector<std::pair<int, int>> hotCells; // (row, column) shown in the hot-letter colour
};

TEST_F(MainMenuPullDowns, AreDrawnAtTheirPlacesWithTheirItems) {
    // Item texts start two columns right of the frame, so in the first box most hot letters are in
    // column 5. Others sit further in where the first letter serves another item: L is Load's, so
    // Last File uses its a at (6, 6), and Close Window its i at (11, 12). The preselected item is
    // highlighted and has no entry: Save at row 3 here, the last row in the box for 61.
    const PullDownCase cases[] = {
        {kMenuIdSave,
         3,
         {"┌──────────────────────┐", "│ Save              F2 │", "│ Load              F3 │",
          "│ Pick          Alt-F3 │", "│ Last File     Alt-F6 │", "│ Change Dir           │",
          "│ Write To             │", "│ New                  │", "│ Directory            │",
          "│ Close Window      F5 │", "│ Open Window       F6 │", "│ Zoom Window       F9 │",
          "├──────────────────────┤", "│ Oper. System  Alt-Z  │", "├──────────────────────┤",
          "│ Quit          Alt-X  │", "└──────────────────────┘"},
         {{4, 5},
          {5, 5},
          {6, 6},
          {7, 5},
          {8, 5},
          {9, 5},
          {10, 5},
          {11, 12},
          {12, 7},
          {13, 5},
          {15, 5},
          {17, 5}}},
        {206,
         21,
         {"┌──────────────────────┐", "│ Compile       Alt-F9 │", "├──────────────────────┤",
          "│ Parameters           │", "│ Swap Screen   Alt-F5 │", "│ Info on File  Alt-I  │",
          "└──────────────────────┘"},
         {{5, 23}, {6, 23}, {7, 23}}},
        {207,
         29,
         {"┌─────────────────────┐", "│ Link         Alt-F2 │", "├─────────────────────┤",
          "│ Parameters          │", "│ EXE2BIN             │", "└─────────────────────┘"},
         {{5, 31}, {6, 31}}},
        {208,
         38,
         {"┌───────────────────┐", "│  Your Code:       │", "├───────────────────┤",
          "│ Run    Alt-F4     │", "│ Parameters        │", "╞═══════════════════╡",
          "│  Other Programs:  │", "├───────────────────┤", "│ DIR               │",
          "│ FORMAT A:         │", "│ FORMAT B:         │", "│ Edit Programs     │",
          "└───────────────────┘"},
         {{6, 40}, {13, 40}}},
        {54,
         45,
         {"┌────────────────────────┐", "│ Run External Debugger  │", "├────────────────────────┤",
          "│ Show Errors  Alt-Q     │", "│ Next Error   Alt-F7    │", "│ Prev. Error  Alt-F8    │",
          "│ Clear Errors           │", "└────────────────────────┘"},
         {{5, 47}, {6, 47}, {7, 47}, {8, 47}}},
        {210,
         55,
         {"┌────────────────────┐", "│ Directories        │", "│ Compiler/Assembler │",
          "│ Load Options File  │", "│ Write Options File │", "│ Editor Options     │",
          "└────────────────────┘"},
         {{4, 57}, {5, 57}, {6, 57}, {7, 57}}},
        {211,
         66,
         {"┌────────────┐", "│ Load       │", "│ Save       │", "│ Edit       │", "│ Run        │",
          "└────────────┘"},
         {{4, 68}, {5, 68}, {6, 68}}},
        {61,
         57,
         {"┌────────────────────┐", "│ Tabs:        Fixed │", "│ Tab Size:        8 │",
          "│ Word Wrap:      No │", "│ Right Margin:   70 │", "│ Screen Lines:   25 │",
          "│ Make Backups:  Yes │", "│ Mouse Enabled: Yes │", "└────────────────────┘"},
         {{9, 59}, {10, 63}, {11, 59}, {12, 59}, {13, 66}, {14, 64}}},
    };
    for (const PullDownCase& c : cases) {
        SCOPED_TRACE(c.open);
        menu.preselect(c.open);
        menu.drawMenu();
        // Editor Options is an item at row 7 of the pull-down at column 55, and its own box opens
        // one row below it, at row 8.
        const int top = c.open == 61 ? 8 : 2;
        for (std::size_t i = 0; i < c.box.size(); ++i) {
            const std::string expected = c.box[i];
            // Counts glyphs, not bytes: a box-drawing character takes three bytes in UTF-8 but
            // fills one screen cell.
            const int width = static_cast<int>(utf8Glyphs(expected).size());
            EXPECT_EQ(cells(top + static_cast<int>(i), c.left, width), expected) << i;
        }
        // Last column of the frame: the first box is 24 glyphs wide from column 3, so 3 + 24 - 1 =
        // 26.
        const int right = c.left + static_cast<int>(utf8Glyphs(c.box[0]).size()) - 1;
        constexpr std::uint8_t hot = 0x7E; // the same in Editor Options as in the others
        // Leaves out the border rows and side columns, whose text was compared above and which
        // hold no item letters.
        for (int r = top + 1; r < top + static_cast<int>(c.box.size()) - 1; ++r)
            for (int col = c.left + 1; col < right; ++col) {
                const bool expectHot = std::find(c.hotCells.begin(), c.hotCells.end(),
                                                 std::pair{r, col}) != c.hotCells.end();
                // Checks both ways: a listed cell must have the hot colour, and a cell not listed,
                // such as those of DIR or a separator, must not.
                EXPECT_EQ(attrAt(r, col) == hot, expectHot) << r << "," << col;
            }
        menu.closeMenu();
    }
}

} // namespace
} // namespace brask
