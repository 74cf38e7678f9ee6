// Menu navigation: moving the highlight, hot letters, opening and closing pull-downs, the mouse
// rules and the commands that end a menu's process.
#include "shell/menu_navigation.h"

#include <cassert>

namespace brask {

namespace {

// Changes only a to z, so bytes of other alphabets match only themselves.
std::uint8_t upper(std::uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

MenuItem& itemOf(MenuLevel& level, int index) {
    return level.items[static_cast<std::size_t>(index)];
}

MenuStep endWith(Command command) {
    return MenuStep{MenuStep::End, command, 0};
}

} // namespace

// The root is pushed once and closeLevel refuses to remove it, so open_ is never empty and
// open_.back() is always valid.
MenuNavigator::MenuNavigator(MenuTree& tree, MenuView& view) : tree_(tree), view_(view) {
    open_.push_back(&tree_.root());
}

// Accepts the -1 that the searches for an enabled item return and does nothing with it, so callers
// pass results on unchecked. It doesn't test whether the item is disabled.
void MenuNavigator::highlight(MenuLevel& level, int index) {
    if (index < 0 || index == level.current) return;
    const int old = level.current;
    // Set before the redraws, so both items are redrawn with the new highlight already in place.
    level.current = index;
    if (old >= 0 && old < static_cast<int>(level.items.size())) view_.redrawItem(level, old);
    view_.redrawItem(level, index);
}

void MenuNavigator::moveHighlight(MenuLevel& level, int step) {
    highlight(level, level.stepEnabled(level.current, step));
}

// Brings an out-of-range highlight back to 0, then moves it forward to the next enabled item. If
// all items are disabled it stays where it is, which is why choose and the others test for that
// themselves.
void MenuNavigator::settleLevel(MenuLevel& level) {
    const int count = static_cast<int>(level.items.size());
    if (count == 0) return;
    if (level.current < 0 || level.current >= count) level.current = 0;
    if (!itemOf(level, level.current).disabled) return;
    const int next = level.stepEnabled(level.current, +1);
    if (next >= 0) highlight(level, next);
}

void MenuNavigator::settle() {
    for (MenuLevel* level : open_)
        settleLevel(*level);
}

// Returns false when the highlighted item has no pull-down, which choose takes to mean that the
// item is a final choice. The level must be one of the open ones, since the loop closes levels
// until it reaches it.
bool MenuNavigator::openPullDown(MenuLevel& level) {
    if (level.items.empty()) return false;
    MenuItem& item = itemOf(level, level.current);
    if (!item.pullDown) return false;
    // Only the innermost level opens a pull-down; the levels below it are closed first.
    while (open_.back() != &level)
        closeLevel();
    // The pull-down keeps its highlight from the last time it was open; it only moves if that item
    // is now disabled.
    settleLevel(*item.pullDown);
    open_.push_back(item.pullDown.get());
    view_.openLevel(*item.pullDown);
    openPending_ = false;
    return true;
}

bool MenuNavigator::closeLevel() {
    if (open_.size() <= 1) return false;
    MenuLevel* level = open_.back();
    open_.pop_back();
    view_.closeLevel(*level);
    return true;
}

void MenuNavigator::closeAllPullDowns() {
    while (closeLevel()) {}
}

// Keeps the part of the open chain that the path shares and rebuilds the rest. With Options and
// Editor Options open, asking for 28 closes only Editor Options and moves the highlight in
// Options.
bool MenuNavigator::preselect(std::uint32_t identifier) {
    auto path = tree_.pathTo(identifier);
    if (path.empty()) return false;
    // The levels that must be open: the root and every pull-down on the way to the item.
    std::size_t common = 1;
    while (common < open_.size() && common < path.size() && open_[common] == path[common].level)
        ++common;
    while (open_.size() > common)
        closeLevel();
    for (std::size_t i = 0; i < path.size(); ++i) {
        MenuLevel& level = *path[i].level;
        highlight(level, path[i].index);
        // Only the innermost level may open its child. On a shared level further out the child is
        // open already, and this test skips it.
        if (i + 1 < path.size() && open_.back() == &level) {
            MenuLevel* next = itemOf(level, path[i].index).pullDown.get();
            assert(next == path[i + 1].level);
            open_.push_back(next);
            // Set directly rather than through highlight, so that the level is first drawn with
            // the wanted item highlighted.
            next->current = path[i + 1].index;
            view_.openLevel(*next);
        }
    }
    openPending_ = false;
    return true;
}

std::uint32_t MenuNavigator::highlightedIdentifier() const {
    const MenuLevel& level = *open_.back();
    if (level.current < 0 || level.current >= static_cast<int>(level.items.size())) return 0;
    return level.items[static_cast<std::size_t>(level.current)].identifier;
}

// Either opens the highlighted item's pull-down and continues, or ends the process with the item
// as the choice. Empty levels and disabled items are ignored.
MenuStep MenuNavigator::choose() {
    MenuLevel& level = currentLevel();
    if (level.items.empty() || itemOf(level, level.current).disabled) return {};
    if (openPullDown(level)) return {};
    // The choice is recorded before the pull-down closes, so the caller still learns it.
    chosen_ = highlightedIdentifier();
    if ((options_ & moCloseAfterChoice) != 0) closeLevel();
    return endWith(CmdMenuChoose);
}

MenuStep MenuNavigator::sideways(int step) {
    MenuLevel& level = currentLevel();
    if (level.horizontal()) {
        moveHighlight(level, step);
        // The request stays pending until a pull-down opens. Going left from Code's pull-down
        // reaches Edit, which has none; the next Left reaches File and opens it.
        if (openPending_ && (options_ & moOpenAtNextMove) != 0) openPullDown(level);
        return {};
    }
    MenuLevel& root = tree_.root();
    if ((options_ & moSideways) == 0 || &level == &root || !root.horizontal()) return {};
    // From a nested level such as Editor Options, this also closes the levels between it and the
    // bar.
    closeAllPullDowns();
    moveHighlight(root, step);
    if (!openPullDown(root) && (options_ & moOpenAtNextMove) != 0) openPending_ = true;
    return {};
}

// On a bar, both directions do the same thing: they open the highlighted pull-down.
MenuStep MenuNavigator::upDown(int step) {
    MenuLevel& level = currentLevel();
    if (!level.horizontal()) {
        moveHighlight(level, step);
    } else if ((options_ & moSideways) != 0 && !level.items.empty() &&
               !itemOf(level, level.current).disabled) {
        openPullDown(level);
    }
    return {};
}

MenuStep MenuNavigator::character(KeyWord key) {
    if ((options_ & moHotLetters) == 0) return {};
    MenuLevel& level = currentLevel();
    // The search begins after the highlighted item, so items sharing a letter take turns. If the
    // match is disabled the key is ignored, and no later match is tried.
    const int index = level.findHotLetter(upper(charCode(key)));
    if (index < 0 || itemOf(level, index).disabled) return {};
    highlight(level, index);
    if ((options_ & moHotLetterChooses) != 0) return choose();
    return {};
}

MenuStep MenuNavigator::click(int column, int row) {
    const bool anyLevel = (options_ & moClickAnyLevel) != 0;
    // Goes from the innermost level outwards, because a pull-down can cover part of the level that
    // opened it.
    for (std::size_t k = open_.size(); k-- > 0;) {
        MenuLevel& level = *open_[k];
        if (level.frameRect().contains(column, row)) {
            const int index = level.itemAt(column, row);
            // A click on a frame, separator or gap is inside the level but has no effect, whereas
            // one outside the searched levels ends the process.
            if (index < 0 || itemOf(level, index).disabled) return {};
            while (open_.back() != &level)
                closeLevel();
            // Read before highlight changes it, so that a second click on the same item chooses it
            // even without moClickChooses.
            const bool wasHighlighted = level.current == index;
            highlight(level, index);
            if (wasHighlighted || (options_ & moClickChooses) != 0) return choose();
            return {};
        }
        if (!anyLevel) break;
    }
    return endWith(CmdMenuClick);
}

MenuStep MenuNavigator::handle(Command command, KeyWord key, int column, int row) {
    MenuStep step = dispatch(command, key, column, row);
    // A choice is left out because choose has recorded it already. With moCloseAfterChoice,
    // choosing Load (205) closes File's pull-down, and reading the highlight here would give the
    // bar entry's 1 instead.
    if (step.kind == MenuStep::End && step.command != CmdMenuChoose)
        chosen_ = highlightedIdentifier();
    return step;
}

MenuStep MenuNavigator::dispatch(Command command, KeyWord key, int column, int row) {
    // Commands from this code upwards belong to the caller: they end the process unchanged, with
    // the highlight recorded by handle.
    if (command >= CmdUserFirst) return endWith(command);
    switch (command) {
    case CmdMenuLeft:
        return sideways(-1);
    case CmdMenuRight:
        return sideways(+1);
    case CmdMenuUp:
        return upDown(-1);
    case CmdMenuDown:
        return upDown(+1);
    case CmdMenuFirst:
        highlight(currentLevel(), currentLevel().firstEnabled());
        return {};
    case CmdMenuLast:
        highlight(currentLevel(), currentLevel().lastEnabled());
        return {};
    case CmdMenuCharacter:
        return character(key);
    case CmdMenuChoose:
        return choose();
    case CmdMenuEscape:
        // Each Escape closes one pull-down; only with the bar alone does it end the process.
        if (closeLevel()) return {};
        return endWith(CmdMenuEscape);
    case CmdMenuClick:
        return click(column, row);
    case CmdMenuHelp: {
        // Help doesn't end the process, and the open levels stay as they are.
        std::uint32_t number = helpNumber_;
        if ((options_ & moItemHelp) != 0) number = highlightedIdentifier();
        return MenuStep{MenuStep::Help, CmdNone, number};
    }
    default:
        return {};
    }
}

} // namespace brask
