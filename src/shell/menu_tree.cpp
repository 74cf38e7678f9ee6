// The menu tree: building levels and items, and the pure questions the engine asks of a level
// (next enabled item, hot-letter search, which item lies under a screen cell).
#include "shell/menu_tree.h"

#include <algorithm>

namespace brask {

namespace {

std::uint8_t upper(std::uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

// Frame rectangles must lie on a screen of 80 columns and at most 50 rows.
bool rectFits(const MenuRect& r) {
    return r.left >= 1 && r.top >= 1 && r.right <= 80 && r.bottom <= 50 && r.left <= r.right &&
           r.top <= r.bottom;
}

// Text that is too long is shortened silently and doesn't fail the build.
std::string cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

} // namespace

// A position outside the text counts as no hot letter. For "Close Window" with position 8 the
// result is 'I'.
std::uint8_t MenuItem::hotLetter() const {
    if (hotPosition < 1 || static_cast<std::size_t>(hotPosition) > text.size()) return 0;
    return upper(static_cast<std::uint8_t>(text[static_cast<std::size_t>(hotPosition - 1)]));
}

bool MenuLevel::framed() const {
    return std::any_of(frameChars.begin(), frameChars.end(), [](auto c) { return c != 255; });
}

// A single frame around the interior {4, 3, 25, 17} gives {3, 2, 26, 18}; with kMenuNoFrame the
// interior comes back unchanged.
MenuRect MenuLevel::frameRect() const {
    MenuRect r = interior;
    // Corners count with the side they close: a frame with only a left side is one column wider.
    if (frameChars[0] != 255 || frameChars[2] != 255 || frameChars[4] != 255) --r.top;
    if (frameChars[1] != 255 || frameChars[3] != 255 || frameChars[5] != 255) ++r.bottom;
    if (frameChars[0] != 255 || frameChars[1] != 255 || frameChars[6] != 255) --r.left;
    if (frameChars[2] != 255 || frameChars[3] != 255 || frameChars[7] != 255) ++r.right;
    return r;
}

int MenuLevel::stepEnabled(int from, int step) const {
    const int count = static_cast<int>(items.size());
    if (count == 0) return -1;
    int index = from;
    // As many tries as there are items bring the search back to its start, so a start that is the
    // only enabled item is returned itself.
    for (int tries = 0; tries < count; ++tries) {
        // The second remainder keeps the index from going negative: from 0 with step -1 and 13
        // items, -1 becomes 12.
        index = ((index + step) % count + count) % count;
        if (!items[static_cast<std::size_t>(index)].disabled) return index;
    }
    return -1;
}

int MenuLevel::firstEnabled() const {
    // Starts on the last item so that the first one tried is index 0. An empty level gives -1.
    return stepEnabled(static_cast<int>(items.size()) - 1, +1);
}

int MenuLevel::lastEnabled() const {
    // Stepping back from 0 wraps round, so the last item is tried first.
    return stepEnabled(0, -1);
}

// Disabled items are matched too; the caller has to check for them. The highlighted item itself is
// tried last.
int MenuLevel::findHotLetter(std::uint8_t letter) const {
    const int count = static_cast<int>(items.size());
    for (int k = 1; k <= count; ++k) {
        const int index = (current + k) % count;
        if (items[static_cast<std::size_t>(index)].hotLetter() == letter) return index;
    }
    return -1;
}

// Marker room counts for every item, highlighted or not, so the click range doesn't shift as the
// highlight moves. With one-character markers, "File" covers 6 columns.
int MenuLevel::barItemWidth(const MenuItem& item) const {
    return static_cast<int>(beforeMarker.size() + item.text.size() + afterMarker.size());
}

int MenuLevel::itemAt(int column, int row) const {
    if (!interior.contains(column, row)) return -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (horizontal()) {
            // "File" at column 3 with those markers answers for columns 3 to 8; column 9 is a gap.
            if (column >= item.place && column < item.place + barItemWidth(item))
                return static_cast<int>(i);
        } else if (row == interior.top + item.place - 1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// building_ is initialised from root_, which works because root_ is declared first in the class. A
// bad bar rectangle doesn't throw; it sets the status, and the add calls then do nothing.
MenuTree::MenuTree(MenuRect bar, MenuOrientation orientation, MenuColours colours)
    : root_(std::make_unique<MenuLevel>()), building_(root_.get()), defaults_(colours) {
    root_->interior = bar;
    root_->orientation = orientation;
    root_->colours = colours;
    if (!rectFits(bar)) fail(kMenuErrBadRect);
}

// Keeps the first error, since later ones would often just follow from it.
bool MenuTree::fail(std::uint16_t code) {
    if (status_ == 0) status_ = code;
    return false;
}

// Counts the parents above the level being built, so the root has depth 0.
int MenuTree::depth() const {
    int d = 0;
    for (const MenuLevel* l = building_; l->parent != nullptr; l = l->parent)
        ++d;
    return d;
}

void MenuTree::addItem(std::string_view text, int place, int hotPosition, std::uint32_t identifier,
                       std::string_view helpLine) {
    if (status_ != 0) return;
    if (building_->items.size() >= kMenuMaxItemsPerLevel) {
        fail(kMenuErrNoMemory);
        return;
    }
    MenuItem item;
    item.text = cut(text, kMenuMaxText);
    item.place = place;
    item.hotPosition = hotPosition;
    item.identifier = identifier;
    item.helpLine = cut(helpLine, kMenuMaxText);
    // Growing the vector may move the items, but each level is allocated separately, so the
    // pointers in building_ and parent stay valid. That is also why a level refers to its parent's
    // item by index.
    building_->items.push_back(std::move(item));
}

void MenuTree::addPullDown(MenuRect interior, MenuOrientation orientation, MenuFrameChars frame) {
    if (status_ != 0) return;
    // An item can own one pull-down only; a second for the same item is an ordering error.
    if (building_->items.empty() || building_->items.back().pullDown) {
        fail(kMenuErrOutOfOrder);
        return;
    }
    // The limit counts the root: a level at depth 7 is the deepest allowed, making eight levels in
    // all.
    if (depth() + 1 >= kMenuMaxDepth) {
        fail(kMenuErrNoMemory);
        return;
    }
    auto level = std::make_unique<MenuLevel>();
    level->interior = interior;
    level->orientation = orientation;
    level->frameChars = frame;
    // Colours come from the defaults rather than from the parent level, and the markers start
    // empty.
    level->colours = defaults_;
    // Checks the rectangle with its frame, so a framed interior starting at column 1 is refused.
    // As nothing is attached yet, the tree keeps its shape on failure.
    if (!rectFits(level->frameRect())) {
        fail(kMenuErrBadRect);
        return;
    }
    level->parent = building_;
    level->parentItem = static_cast<int>(building_->items.size()) - 1;
    // Taken before the move, which leaves `level` empty.
    MenuLevel* raw = level.get();
    building_->items.back().pullDown = std::move(level);
    building_ = raw;
}

void MenuTree::addSeparator(std::uint8_t left, std::uint8_t fill, std::uint8_t right, int row) {
    if (status_ != 0) return;
    if (building_->separators.size() >= kMenuMaxSeparatorsPerLevel) {
        fail(kMenuErrNoMemory);
        return;
    }
    building_->separators.push_back(MenuSeparator{row, left, fill, right});
}

void MenuTree::endItems() {
    if (status_ != 0) return;
    // The root has no parent to return to, so one endItems too many is an error.
    if (building_->parent == nullptr) {
        fail(kMenuErrOutOfOrder);
        return;
    }
    building_ = building_->parent;
}

void MenuTree::setMarkers(std::string_view before, std::string_view after) {
    building_->beforeMarker = cut(before, kMenuMaxMarker);
    building_->afterMarker = cut(after, kMenuMaxMarker);
}

const char* MenuTree::statusMessage() const {
    switch (status_) {
    case 0:
        return "";
    case kMenuErrNoMemory:
        return "Insufficient memory";
    case kMenuErrBadRect:
        return "Invalid menu coordinates";
    default:
        return "Menu built out of order";
    }
}

namespace {

// Searches depth first, using path as a stack: each item is pushed before it is tested and popped
// if neither it nor its pull-down matches. In the main menu, 52 gives the indexes 6, 4, 4:
// Options, Editor Options, Screen Lines.
bool searchPath(MenuLevel& level, std::uint32_t id, std::vector<MenuTree::Step>& path) {
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        path.push_back({&level, static_cast<int>(i)});
        MenuItem& item = level.items[i];
        if (item.identifier == id) return true;
        if (item.pullDown && searchPath(*item.pullDown, id, path)) return true;
        path.pop_back();
    }
    return false;
}

} // namespace

std::vector<MenuTree::Step> MenuTree::pathTo(std::uint32_t identifier) {
    std::vector<Step> path;
    if (!searchPath(*root_, identifier, path)) path.clear();
    return path;
}

// The pointer refers into the level's item vector, so adding items to that level can invalidate
// it.
MenuItem* MenuTree::find(std::uint32_t identifier) {
    auto path = pathTo(identifier);
    if (path.empty()) return nullptr;
    return &path.back().level->items[static_cast<std::size_t>(path.back().index)];
}

} // namespace brask
