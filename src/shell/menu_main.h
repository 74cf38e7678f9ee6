// The main menu: the bar on row 1 with its pull-downs, its colours, the item-text routine that
// shows current settings, and the Screen Lines switch.
#pragma once

#include "screen/attributes.h"
#include "shell/menu_engine.h"
#include "shell/menu_item_text.h"
#include "shell/menu_tree.h"

#include <cstdint>
#include <functional>
#include <span>

namespace brask {

// Item identifiers the shell refers to by name (the others are listed with the menu's data).
constexpr std::uint32_t kMenuIdFile = 1;
constexpr std::uint32_t kMenuIdSave = 3;
constexpr std::uint32_t kMenuIdPick = 4;
constexpr std::uint32_t kMenuIdOperSystem = 8;
constexpr std::uint32_t kMenuIdTabSize = 51;
constexpr std::uint32_t kMenuIdScreenLines = 52;
constexpr std::uint32_t kMenuIdOpenWindow = 55;
constexpr std::uint32_t kMenuIdYourCode = 63;
constexpr std::uint32_t kMenuIdOtherPrograms = 64;
constexpr std::uint32_t kMenuIdLoad = 205;
constexpr std::uint32_t kMenuIdEdit = 212;

// Element pair k of the editor's own colours: colour entry k; monochrome entry k, from pair 14 on
// entry k + 2 (the monochrome table holds two more entries in front of those).
AttrPair menuElementPair(std::span<const std::uint8_t> elementColours,
                         std::span<const std::uint8_t> elementMono, int k);

// The colours the main menu is built with (element pairs 2, 3, 4 for the bar, 6, 7, 8 for the
// pull-downs).
struct MainMenuColours {
    AttrPair barNormal;
    AttrPair barHighlight;
    AttrPair barHotLetter;
    AttrPair pullDownNormal;
    AttrPair pullDownHighlight;
    AttrPair pullDownHotLetter;
};
MainMenuColours mainMenuColours(std::span<const std::uint8_t> elementColours,
                                std::span<const std::uint8_t> elementMono);

// One entry of the menu bar. The open menu writes its marker (or a blank) at `column` and the
// text one column further right. The menu-bar line shown while the menu is closed is tighter, to
// leave the clock its place at the right end: there the text begins at `closedColumn`, and a
// click on it (or on the cell either side of it) opens the menu at `opens`, the command of the
// entry's Alt key. This one table gives the open bar, the closed line and the click ranges, so
// that a click on a word as shown always opens that word's pull-down.
struct MenuBarEntry {
    std::string_view text;
    int column;
    int closedColumn;
    std::uint32_t id;    // the bar entry's item identifier
    std::uint32_t opens; // the item the menu opens at when the entry is clicked
};
std::span<const MenuBarEntry> menuBarEntries();

// Adds every bar entry, pull-down, item and separator of the main menu to a tree whose bar is
// being built.
void addMainMenuItems(MenuTree& tree, const MainMenuColours& colours);

// What the main menu is built with besides its own data.
struct MainMenuSetup {
    MainMenuColours colours;
    MenuCommands* commands = nullptr; // the menus' key table and command processor
    KeyTable* shellKeys = nullptr;    // the shell's key table, searched after the menu's own
    // The help routine, called with the highlighted item's identifier (the help viewer's topic).
    std::function<void(std::uint16_t helpNumber)> showHelp;
    MainMenuValuesProvider values; // the settings the setting items show
};

// The menu bar on row 1, columns 1 to 80.
class MainMenu : public Menu {
public:
    // widgetColours is kept by reference and must outlive the menu.
    MainMenu(Screen& screen, const ColourSet& widgetColours);
    // buildMainMenu: the whole tree, options 0xEF, markers, routines and the command processor's
    // keys (Alt-X gives 202; the shell keys come after the menu's own). 0 when built, else the
    // status of the failed step, which the error routine has already been told.
    std::uint16_t build(const MainMenuSetup& setup);
};

// The Screen Lines item: with one window, switches to the other line mode than the one active
// now and records in extendedLines the mode really reached (a terminal too small for 43 rows
// stays at 25). With two windows nothing happens and false is returned; true otherwise.
bool toggleScreenLines(Screen& screen, int windowCount, bool& extendedLines, bool mouseEnabled);

} // namespace brask
