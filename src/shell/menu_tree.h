// The tree behind a pull-down menu: levels (the bar and its pull-downs), their items, separators
// and colours, and the builder that fills it. The tree knows nothing of the screen or the keys;
// the engine walks it and the painter draws it.
#pragma once

#include "screen/attributes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// A rectangle of 1-based screen columns and rows, edges included.
struct MenuRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
    friend bool operator==(const MenuRect&, const MenuRect&) = default;
};

enum class MenuOrientation : std::uint8_t { Horizontal, Vertical };

// Top-left, bottom-left, top-right, bottom-right corner, top, bottom, left, right side; 255 = that
// part is not drawn.
using MenuFrameChars = std::array<std::uint8_t, 8>;
constexpr MenuFrameChars kMenuNoFrame = {255, 255, 255, 255, 255, 255, 255, 255};
constexpr MenuFrameChars kMenuSingleFrame = {0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3};

// The five attribute pairs of a level.
struct MenuColours {
    AttrPair normal;
    AttrPair highlighted;
    AttrPair hotLetter;
    AttrPair disabled;
    AttrPair frame;
};

// A line drawn across a pull-down on one of its rows; such a row cannot be highlighted.
struct MenuSeparator {
    int row = 0;
    std::uint8_t left = 0xC3;
    std::uint8_t fill = 0xC4;
    std::uint8_t right = 0xB4;
};

struct MenuLevel;

struct MenuItem {
    std::string text;
    int place = 0;       // column within a bar, row within a pull-down (1 = first interior row)
    int hotPosition = 0; // 1-based position of the hot letter within text; 0 = none
    std::uint32_t identifier = 0;
    std::string helpLine;
    bool disabled = false;
    std::unique_ptr<MenuLevel> pullDown; // the level this item opens, if any

    // The hot letter upper-cased, or 0 when the item has none.
    std::uint8_t hotLetter() const;
};

struct MenuLevel {
    MenuRect interior;
    MenuOrientation orientation = MenuOrientation::Vertical;
    MenuFrameChars frameChars = kMenuNoFrame;
    MenuColours colours;
    std::string beforeMarker; // put before the highlighted item (up to 5 characters)
    std::string afterMarker;  // put after it (up to 5 characters)
    std::vector<MenuSeparator> separators;
    std::vector<MenuItem> items;
    int current = 0; // index of the item highlighted last
    MenuLevel* parent = nullptr;
    int parentItem = -1; // index of the item in parent that opens this level

    bool horizontal() const { return orientation == MenuOrientation::Horizontal; }
    bool framed() const;
    // The interior plus one cell on every side whose frame character is drawn.
    MenuRect frameRect() const;

    // The next enabled item from index going by step (+1 or -1) round the level, not counting
    // the start; -1 when every item is disabled.
    int stepEnabled(int from, int step) const;
    int firstEnabled() const;
    int lastEnabled() const;
    // The first item after the highlighted one, going round back to it, whose hot letter is
    // letter (already upper-cased); -1 when none matches.
    int findHotLetter(std::uint8_t letter) const;
    // The item shown at a screen cell, -1 when the cell shows none (frame, separator, gap).
    int itemAt(int column, int row) const;
    // Columns an item covers on a bar: its place, the marker room and the text.
    int barItemWidth(const MenuItem& item) const;
};

// Build status codes: 0 is a good build.
constexpr std::uint16_t kMenuErrNoMemory = 8;       // an item, level or separator would not fit
constexpr std::uint16_t kMenuErrBadRect = 8100;     // a rectangle off the screen or with a 0
constexpr std::uint16_t kMenuErrOutOfOrder = 18400; // pull-down without item, endItems at the top

// Limits of the store a menu is built in; a build beyond them fails with kMenuErrNoMemory.
constexpr std::size_t kMenuMaxItemsPerLevel = 64;
constexpr std::size_t kMenuMaxSeparatorsPerLevel = 16;
constexpr int kMenuMaxDepth = 8;
constexpr std::size_t kMenuMaxMarker = 5;
constexpr std::size_t kMenuMaxText = 255;

// Fills a menu tree level by level. The first error is kept; later calls then do nothing, so a
// caller may build the whole tree and look at status() once.
class MenuTree {
public:
    MenuTree(MenuRect bar, MenuOrientation orientation, MenuColours colours);

    MenuLevel& root() { return *root_; }
    const MenuLevel& root() const { return *root_; }

    void addItem(std::string_view text, int place, int hotPosition, std::uint32_t identifier,
                 std::string_view helpLine = {});
    // Opens the level of the item added last; the items that follow belong to it.
    void addPullDown(MenuRect interior, MenuOrientation orientation, MenuFrameChars frame);
    void addSeparator(std::uint8_t left, std::uint8_t fill, std::uint8_t right, int row);
    // Closes the level being built and goes back to its parent.
    void endItems();

    // Setters for the level being built; the disabled pair is never replaced.
    void setNormalAttr(AttrPair pair) { building_->colours.normal = pair; }
    void setHighlightAttr(AttrPair pair) { building_->colours.highlighted = pair; }
    void setHotLetterAttr(AttrPair pair) { building_->colours.hotLetter = pair; }
    void setFrameAttr(AttrPair pair) { building_->colours.frame = pair; }
    void setMarkers(std::string_view before, std::string_view after);

    // The status of the build so far, and the message of its first error ("" when none).
    std::uint16_t status() const { return status_; }
    const char* statusMessage() const;

    // The path from the root to the item with that identifier: each level and the index of the
    // item taken in it. Empty when no item has the identifier.
    struct Step {
        MenuLevel* level;
        int index;
    };
    std::vector<Step> pathTo(std::uint32_t identifier);
    MenuItem* find(std::uint32_t identifier);

    // Colours every new pull-down starts with (the menu's colour set).
    void setPullDownDefaults(MenuColours colours) { defaults_ = colours; }

private:
    bool fail(std::uint16_t code);
    int depth() const;

    std::unique_ptr<MenuLevel> root_;
    MenuLevel* building_;
    MenuColours defaults_;
    std::uint16_t status_ = 0;
};

} // namespace brask
