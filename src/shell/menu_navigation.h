// The behaviour of an open menu without the screen: which levels are open, which item each one
// highlights, and what every menu command does to them. The engine feeds it commands and draws
// what it reports through MenuView; tests drive it directly.
#pragma once

#include "editor/editor_types.h"
#include "screen/key_word.h"
#include "shell/menu_tree.h"

#include <cstdint>
#include <vector>

namespace brask {

// Menu options (a 16-bit set).
using MenuOptions = std::uint16_t;
constexpr MenuOptions moHotLetters = 0x01;       // typed characters are matched with hot letters
constexpr MenuOptions moHotLetterChooses = 0x02; // a matching hot letter chooses its item at once
constexpr MenuOptions moOpenAtNextMove = 0x04;   // a sideways move that found no pull-down to
                                                 // open opens the next one it meets
constexpr MenuOptions moSideways = 0x08; // Left/Right in a pull-down move along the bar, Up/Down on
                                         // the bar open the highlighted entry's pull-down
constexpr MenuOptions moCloseAfterChoice = 0x10; // after a choice the innermost pull-down closes
constexpr MenuOptions moClickAnyLevel = 0x20;    // a click on any open level counts
constexpr MenuOptions moItemHelp = 0x40;         // help asks for the highlighted item's identifier
constexpr MenuOptions moClickChooses = 0x80;     // one click on an enabled item chooses it
constexpr MenuOptions kMenuInitialOptions = 0x2B;

// The menu's commands (shared codes of the engine's command set).
constexpr Command CmdMenuCharacter = CmdInsertChar; // 1
constexpr Command CmdMenuChoose = CmdNewLine;       // 3, Enter
constexpr Command CmdMenuEscape = CmdQuit;          // 4, Esc and the right button
constexpr Command CmdMenuClick = CmdMouse;          // 6, the left button
constexpr Command CmdMenuFirst = CmdLineStart;      // 8
constexpr Command CmdMenuLast = CmdLineEnd;         // 9
constexpr Command CmdMenuLeft = CmdLeft;            // 10
constexpr Command CmdMenuRight = CmdRight;          // 11
constexpr Command CmdMenuUp = CmdUp;                // 12
constexpr Command CmdMenuDown = CmdDown;            // 13
constexpr Command CmdMenuHelp = CmdHelp;            // 31

// What the navigator asks to be shown. The engine draws only while the menu is on screen.
class MenuView {
public:
    virtual ~MenuView() = default;
    virtual void openLevel(MenuLevel& level) = 0;  // draw a pull-down, saving what it covers
    virtual void closeLevel(MenuLevel& level) = 0; // give back the screen under it
    virtual void redrawItem(MenuLevel& level, int index) = 0;
};

// The result of handling one command.
struct MenuStep {
    enum Kind : std::uint8_t { Continue, End, Help };
    Kind kind = Continue;
    Command command = CmdNone;    // with End: the command the process ends with
    std::uint32_t helpNumber = 0; // with Help
};

class MenuNavigator {
public:
    MenuNavigator(MenuTree& tree, MenuView& view);

    MenuOptions options() const { return options_; }
    void optionsOn(MenuOptions mask) { options_ = static_cast<MenuOptions>(options_ | mask); }
    void optionsOff(MenuOptions mask) { options_ = static_cast<MenuOptions>(options_ & ~mask); }
    void setHelpNumber(std::uint32_t number) { helpNumber_ = number; }

    // The open levels, the root first; the last one is the current level.
    const std::vector<MenuLevel*>& openLevels() const { return open_; }
    MenuLevel& currentLevel() { return *open_.back(); }

    // Highlights the item with that identifier and opens the pull-downs on the way to it,
    // closing the open ones that are not on that way. False (nothing changed) when no item has
    // the identifier.
    bool preselect(std::uint32_t identifier);
    // Moves the highlight of every open level off disabled items (used before drawing).
    void settle();

    // Handles one command; key is the key word read with it, column and row the pointer cell.
    MenuStep handle(Command command, KeyWord key, int column, int row);

    // The identifier of the innermost open level's highlighted item (0 when it has no items),
    // and the one that was highlighted when the last handled command ended the process.
    std::uint32_t highlightedIdentifier() const;
    std::uint32_t chosenIdentifier() const { return chosen_; }

    // Closes the innermost open pull-down; false when only the root is open.
    bool closeLevel();
    void closeAllPullDowns();

private:
    void highlight(MenuLevel& level, int index);
    void moveHighlight(MenuLevel& level, int step);
    bool openPullDown(MenuLevel& level);
    void settleLevel(MenuLevel& level);
    MenuStep dispatch(Command command, KeyWord key, int column, int row);
    MenuStep choose();
    MenuStep sideways(int step);
    MenuStep upDown(int step);
    MenuStep character(KeyWord key);
    MenuStep click(int column, int row);

    MenuTree& tree_;
    MenuView& view_;
    std::vector<MenuLevel*> open_;
    MenuOptions options_ = kMenuInitialOptions;
    std::uint32_t helpNumber_ = 0;
    std::uint32_t chosen_ = 0;
    bool openPending_ = false; // a sideways move met a bar entry without pull-down
};

} // namespace brask
