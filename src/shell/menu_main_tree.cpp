// The main menu as data: every bar entry, pull-down, item text, place, hot letter, identifier,
// separator and colour, added to a menu tree in the order the menu shows them.
#include "shell/menu_main.h"

#include <span>
#include <string>

namespace brask {

namespace {

// One row of a pull-down table, read by addPullDownItems and addEditorOptions. The row counts from
// the first interior line, so the screen row is interior.top + row - 1: "Oper. System" with row 13
// in an interior starting at 3 lies on screen row 15.
struct ItemRow {
    int row; // row within the pull-down
    const char* text;
    int hot; // 1-based hot-letter position, 0 = none
    // Must be unique in the whole menu, because a search by identifier stops at the first match. 0
    // is what the navigator reports when nothing is highlighted.
    std::uint32_t id;
};

struct SeparatorRow {
    int row;
    std::uint8_t left, fill, right;
};

constexpr std::uint8_t kTee = 0xC3, kLine = 0xC4, kTeeEnd = 0xB4;    // ├ ─ ┤
constexpr std::uint8_t kTee2 = 0xC6, kLine2 = 0xCD, kTeeEnd2 = 0xB5; // ╞ ═ ╡

constexpr ItemRow kFileItems[] = {
    {1, "Save              F2", 1, 3},
    {2, "Load              F3", 1, 205},
    {3, "Pick          Alt-F3", 1, 4},
    {4, "Last File     Alt-F6", 2, 62},
    {5, "Change Dir", 1, 38},
    {6, "Write To", 1, 5},
    {7, "New", 1, 6},
    {8, "Directory", 1, 7},
    {9, "Close Window      F5", 8, 56},
    {10, "Open Window       F6", 3, 55},
    {11, "Zoom Window       F9", 1, 57},
    {13, "Oper. System  Alt-Z", 1, 8},
    {15, "Quit          Alt-X", 1, 9},
};
// Separators stand on rows that no item uses, here 12 and 14, so a click there finds no item.
constexpr SeparatorRow kFileSeparators[] = {{12, kTee, kLine, kTeeEnd}, {14, kTee, kLine, kTeeEnd}};

constexpr ItemRow kCodeItems[] = {
    {1, "Compile       Alt-F9", 1, 206},
    {3, "Parameters", 1, 13},
    {4, "Swap Screen   Alt-F5", 1, 14},
    {5, "Info on File  Alt-I", 1, 25},
};
// Shared by the Code, Link and Debug pull-downs, so row 2 has to stay free in all three tables.
constexpr SeparatorRow kOneSeparator[] = {{2, kTee, kLine, kTeeEnd}};

constexpr ItemRow kLinkItems[] = {
    {1, "Link         Alt-F2", 1, 207},
    {3, "Parameters", 1, 18},
    {4, "EXE2BIN", 1, 65},
};

constexpr ItemRow kRunItems[] = {
    {1, " Your Code:", 1, kMenuIdYourCode},
    {3, "Run    Alt-F4", 1, 208},
    {4, "Parameters", 1, 31},
    {6, " Other Programs:", 0, kMenuIdOtherPrograms},
    {8, "Program 1", 0, 70},
    {9, "Program 2", 0, 71},
    {10, "Program 3", 0, 72},
    {11, "Edit Programs", 1, 73},
};
constexpr SeparatorRow kRunSeparators[] = {
    {2, kTee, kLine, kTeeEnd}, {5, kTee2, kLine2, kTeeEnd2}, {7, kTee, kLine, kTeeEnd}};

constexpr ItemRow kDebugItems[] = {
    {1, "Run External Debugger", 1, 54}, {3, "Show Errors  Alt-Q", 1, 60},
    {4, "Next Error   Alt-F7", 1, 209},  {5, "Prev. Error  Alt-F8", 1, 23},
    {6, "Clear Errors", 1, 24},
};

// "Editor Options" must stay the last row, because the nested pull-down attaches to whichever item
// was added last.
constexpr ItemRow kOptionsItems[] = {
    {1, "Directories", 1, 210},      {2, "Compiler/Assembler", 1, 28},
    {3, "Load Options File", 1, 29}, {4, "Write Options File", 1, 30},
    {5, "Editor Options   ", 1, 32},
};

constexpr ItemRow kEditorOptionsItems[] = {
    {1, "Tabs:        Fixed ", 1, 50}, {2, "Tab Size:        8 ", 5, kMenuIdTabSize},
    {3, "Word Wrap:         ", 1, 59}, {4, "Right Margin:      ", 1, 58},
    {5, "Screen Lines:   25 ", 8, 52}, {6, "Make Backups:  Yes ", 6, 53},
    {7, "Mouse Enabled:     ", 1, 61},
};

constexpr ItemRow kMacrosItems[] = {
    {1, "Load", 1, 211},
    {2, "Save", 1, 35},
    {3, "Edit", 1, 36},
    {4, "Run       ", 1, 37},
};

// Positions in this array are the indexes passed to addBarEntry. Each `opens` value names an item
// inside that entry's own pull-down, such as 209 for "Next Error" under Debug; Edit has no
// pull-down and names itself with 212.
constexpr MenuBarEntry kBarEntries[] = {
    {"File", 3, 4, kMenuIdFile, 205}, {"Edit", 12, 12, kMenuIdEdit, 212},
    {"Code", 21, 21, 11, 206},        {"Link", 29, 29, 15, 207},
    {"Run", 38, 37, 19, 208},         {"Debug", 45, 44, 21, 209},
    {"Options", 55, 52, 26, 210},     {"Macros", 66, 63, 33, 211},
};

// The bar entry of a pull-down, added with its place from the table.
void addBarEntry(MenuTree& tree, std::size_t index) {
    const MenuBarEntry& entry = kBarEntries[index];
    // The hot position is 1 for every entry, which works because the eight first letters all
    // differ.
    tree.addItem(entry.text, entry.column, 1, entry.id);
}

struct PullDownData {
    MenuRect interior;
    std::span<const ItemRow> items;
    std::span<const SeparatorRow> separators;
};

// Opens a pull-down under the item added last and leaves it open, so the caller can still nest
// another level in it. The caller has to balance it with endItems, or the next bar entry would
// land inside this pull-down.
void addPullDownItems(MenuTree& tree, const PullDownData& data, const MainMenuColours& colours) {
    // Must come before the setters, which act on the level being built and would otherwise
    // recolour the parent.
    tree.addPullDown(data.interior, MenuOrientation::Vertical, kMenuSingleFrame);
    tree.setNormalAttr(colours.pullDownNormal);
    tree.setHighlightAttr(colours.pullDownHighlight);
    tree.setHotLetterAttr(colours.pullDownHotLetter);
    tree.setFrameAttr(colours.pullDownNormal);
    for (const ItemRow& item : data.items)
        tree.addItem(item.text, item.row, item.hot, item.id);
    for (const SeparatorRow& sep : data.separators)
        tree.addSeparator(sep.left, sep.fill, sep.right, sep.row);
}

// The Editor Options pull-down has colours of its own, the same on every configuration.
void addEditorOptions(MenuTree& tree) {
    // The frame's top edge falls on row 8, just under "Editor Options" on screen row 7.
    tree.addPullDown({58, 9, 77, 15}, MenuOrientation::Vertical, kMenuSingleFrame);
    tree.setNormalAttr({0x70, 0x07});
    tree.setHighlightAttr({0x4E, 0x70});
    tree.setHotLetterAttr({0x7E, 0x0F});
    tree.setFrameAttr({0x70, 0x07});
    for (const ItemRow& item : kEditorOptionsItems)
        tree.addItem(item.text, item.row, item.hot, item.id);
    tree.endItems();
}

} // namespace

void addMainMenuItems(MenuTree& tree, const MainMenuColours& colours) {
    // No pull-down is open yet, so these colours and the markers go to the bar alone.
    tree.setNormalAttr(colours.barNormal);
    tree.setHighlightAttr(colours.barHighlight);
    tree.setHotLetterAttr(colours.barHotLetter);
    tree.setFrameAttr(colours.barNormal);
    tree.setMarkers("\x10", "\x11");

    addBarEntry(tree, 0);
    // The interior height has to match the table: rows 3 to 17 give 15 lines, and the last item is
    // on row 15. The frame lies one cell outside, so its left edge is column 3, the same column as
    // the bar entry. The other pull-downs below follow both rules.
    addPullDownItems(tree, {{4, 3, 25, 17}, kFileItems, kFileSeparators}, colours);
    tree.endItems();
    // There is no endItems here: with the bar as the level being built it would fail the build,
    // and every later item would be dropped.
    addBarEntry(tree, 1); // Edit has no pull-down
    addBarEntry(tree, 2);
    addPullDownItems(tree, {{22, 3, 43, 7}, kCodeItems, kOneSeparator}, colours);
    tree.endItems();
    addBarEntry(tree, 3);
    addPullDownItems(tree, {{30, 3, 50, 6}, kLinkItems, kOneSeparator}, colours);
    tree.endItems();
    addBarEntry(tree, 4);
    addPullDownItems(tree, {{39, 3, 57, 13}, kRunItems, kRunSeparators}, colours);
    tree.endItems();
    addBarEntry(tree, 5);
    addPullDownItems(tree, {{46, 3, 69, 8}, kDebugItems, kOneSeparator}, colours);
    tree.endItems();
    addBarEntry(tree, 6);
    addPullDownItems(tree, {{56, 3, 75, 7}, kOptionsItems, {}}, colours);
    addEditorOptions(tree); // opened by "Editor Options", the item added last
    tree.endItems();
    addBarEntry(tree, 7);
    addPullDownItems(tree, {{67, 3, 78, 6}, kMacrosItems, {}}, colours);
    tree.endItems();
}

std::span<const MenuBarEntry> menuBarEntries() {
    return kBarEntries;
}

} // namespace brask
