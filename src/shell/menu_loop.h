// The shell's menu loop: opening the main menu (at an item, with an Enter pressed at once), the
// steps between its processes, the dispatch of a chosen item through a table of actions, and the
// key shortcuts that reach menu items by stuffing the menu's Alt key and the item's hot letter.
#pragma once

#include "ui/command_processor.h"
#include "screen/key_word.h"
#include "shell/menu_main.h"
#include "shell/shell_state.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace brask {

class Screen;

// What an item does once chosen. The shell fills the table; an item without an entry does
// nothing, and the menu closes unless the item is one that keeps the user in the menu.
using MenuItemAction = std::function<void()>;
using MenuItemActions = std::map<std::uint32_t, MenuItemAction>;

// How an item leaves the shell: Stay reopens the menu at the same place afterwards, Leave makes
// the edit loop choose the active window and its place afresh.
enum class MenuItemExit : std::uint8_t { Close, Stay, Leave };
MenuItemExit menuItemExit(std::uint32_t identifier);

struct MenuLoop {
    Screen& screen;
    MainMenu& menu;
    CommandProcessor& processor; // the menu's command processor
    ShellState& state;
    std::function<bool()> activeSmartTabs; // the active window has smart tabs on
    std::function<bool()> mouseEnabled;
    MenuItemActions actions;
};

// The actions that need nothing but the screen and the shell state: Save (F2 stuffed), Last File
// (Alt-F6 stuffed), Quit, Edit, and Screen Lines (recording the mode reached in the options
// record's extendedLines, which must outlive the loop). Other entries are added by the shell as
// their parts are wired.
void addBasicMenuActions(MenuLoop& loop, std::uint8_t& extendedLines);

// runMenu: draws the bar, opens it at preselect (0 = none), stuffs Enter when asked, then runs
// the menu until an item has run that does not keep the user in the menu, and closes it.
void runMenu(MenuLoop& loop, std::uint32_t preselect, bool pressEnter);

// Carries out one chosen item by the table (Stay and Leave applied).
void dispatchMenuItem(MenuLoop& loop, std::uint32_t identifier);

// --- Ways into the menu from the edit loop

// A menu opening: the item to preselect (0 = none) and whether Enter is pressed at once.
struct MenuRequest {
    std::uint32_t preselect = 0;
    bool pressEnter = false;
    friend bool operator==(const MenuRequest&, const MenuRequest&) = default;
};

// The opening an editor command asks for (F10, Alt-F ... Alt-E, F3, Alt-F3, Alt-Z); none for
// other commands.
std::optional<MenuRequest> menuRequestFor(Command command);
// A click on the menu-bar line (row 1) and on the key-help line (the last row), by column.
MenuRequest menuBarClick(int column);
MenuRequest keyHelpLineClick(int column);

// The shortcut keys that run a menu item: the menu's Alt key, then the item's hot letter.
struct MenuShortcut {
    Command command;
    KeyWord menuKey;
    KeyWord letter;
};
const MenuShortcut* findMenuShortcut(Command command);
// Stuffs the two keys of the shortcut for command; false when command has none.
bool stuffMenuShortcut(Screen& screen, Command command);

} // namespace brask
