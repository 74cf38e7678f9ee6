// The pull-down menu engine: a command window whose bar (or single list) and open pull-downs are
// drawn on the screen, that reads menu commands through its command processor and hands them to
// the navigator, and ends with the command its caller reads. The main menu, the pick-list menu
// and the macro list are all built on it.
#pragma once

#include "ui/command_processor.h"
#include "ui/command_window.h"
#include "ui/key_table.h"
#include "shell/menu_navigation.h"
#include "shell/menu_tree.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brask {

// Error source number of a menu, passed to the error and help procedures.
constexpr std::uint8_t kSourceMenu = 12;

// The menu key table as stored: cursor keys, WordStar keys, F1, Esc, Enter and the mouse
// buttons, with room for the keys callers add (Alt-X for the main menu).
constexpr std::size_t kMenuKeyTableCapacity = 80;
KeyTable makeMenuKeyTable();

// The key procedures of the screen: the keyboard alone, and keys and clicks together.
KeyProcs screenKeyboardProcs(Screen& screen);
KeyProcs screenMouseProcs(Screen& screen);

// The menus' key table and the command processor that reads it, set up once at start-up.
struct MenuCommands {
    explicit MenuCommands(Screen& screen);
    KeyTable table;
    CommandProcessor processor;
};

// The item-text routine: the identifier of the item being drawn and its text as prepared for
// drawing, which it may replace.
using ItemTextRoutine = std::function<void(std::uint32_t identifier, std::string& text)>;

class Menu : public CommandWindow, private MenuView {
public:
    // createMenu: the bar's (or list's) interior, the colour set the levels start with (kept by
    // reference), the orientation and frame characters of the top level. The options start at
    // 0x2B.
    Menu(Screen& screen, const MenuRect& rect, const ColourSet& colours,
         MenuOrientation orientation, const MenuFrameChars& frame = kMenuNoFrame);
    ~Menu() override;

    // --- Building (see MenuTree); a failed step reports to the error routine once.
    void addItem(std::string_view text, int place, int hotPosition, std::uint32_t identifier,
                 std::string_view helpLine = {});
    void addPullDown(const MenuRect& interior, MenuOrientation orientation,
                     const MenuFrameChars& frame);
    void addSeparator(std::uint8_t left, std::uint8_t fill, std::uint8_t right, int row);
    void endItems();
    // The colour and marker setters act on the level being built.
    void setNormalAttr(AttrPair pair) { tree_.setNormalAttr(pair); }
    void setHighlightAttr(AttrPair pair) { tree_.setHighlightAttr(pair); }
    void setHotLetterAttr(AttrPair pair) { tree_.setHotLetterAttr(pair); }
    void setFrameAttr(AttrPair pair) { tree_.setFrameAttr(pair); }
    void setMarkers(std::string_view before, std::string_view after) {
        tree_.setMarkers(before, after);
    }
    // Fits a vertical top level to its items: as many rows as its last item's row, as wide as
    // the longest text with a blank on either side.
    void fitToItems();
    MenuTree& tree() { return tree_; }
    // The build status: 0, or the first error (8 no memory, 8100 bad rectangle, 18400 order).
    std::uint16_t buildStatus();

    void optionsOn(MenuOptions mask) { navigator_.optionsOn(mask); }
    void optionsOff(MenuOptions mask) { navigator_.optionsOff(mask); }
    MenuOptions options() const { return navigator_.options(); }
    void setItemTextRoutine(ItemTextRoutine routine) { itemText_ = std::move(routine); }

    // --- Running
    // Highlights the item and opens the pull-downs on the way to it (on screen when drawn).
    bool preselect(std::uint32_t identifier);
    // Draws the bar and every open pull-down (again, with fresh item texts, when on screen).
    void drawMenu();
    // runMenuProcess: draws, then handles commands until one ends the process.
    void Process() override;
    // The identifier of the item highlighted when the process ended.
    std::uint32_t chosenIdentifier() const { return navigator_.chosenIdentifier(); }
    // Closes the innermost open pull-down, giving back the screen under it.
    void closeLevel() { navigator_.closeLevel(); }
    // Closes every pull-down and erases the menu, giving back the screen under it.
    void closeMenu();
    bool menuOnScreen() const { return onScreen_; }

    void disableItem(std::uint32_t identifier) { setDisabled(identifier, true); }
    void enableItem(std::uint32_t identifier) { setDisabled(identifier, false); }
    bool itemDisabled(std::uint32_t identifier);

    const MenuNavigator& navigator() const { return navigator_; }
    // The text of an item as drawn now (markers, blanks and the item-text routine applied).
    std::string shownText(const MenuLevel& level, int index) const;

private:
    void openLevel(MenuLevel& level) override;
    void closeLevel(MenuLevel& level) override;
    void redrawItem(MenuLevel& level, int index) override;
    bool levelShown(const MenuLevel& level) const;
    void drawLevel(MenuLevel& level);
    void paintItem(const MenuLevel& level, int index);
    void setDisabled(std::uint32_t identifier, bool disabled);
    void reportBuildError();

    MenuTree tree_;
    MenuNavigator navigator_;
    ItemTextRoutine itemText_;
    std::map<const MenuLevel*, std::unique_ptr<ScreenWindow>> pullDowns_;
    bool onScreen_ = false;
    bool buildErrorReported_ = false;
};

} // namespace brask
