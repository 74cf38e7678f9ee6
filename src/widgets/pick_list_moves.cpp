// The moves of the pick list's bar in both layouts: the arrows, PgUp and PgDn, Home and End, the
// wrap at the first and last item (or leaving the list there), and the rule that the bar never
// rests on an empty or protected cell.
#include "widgets/pick_list.h"

#include <algorithm>

namespace brask {

bool PickList::selectable(int item) {
    if (item < 1 || item > itemCount_) return false;
    return (ItemText(static_cast<std::uint16_t>(item), ItemPurpose::Kind).kind & 3) !=
           kItemProtected;
}

// Wrapping is on unless the list leaves at its edges, and, with poWrapOnlyWhenAllFit, only when
// every item is shown at once.
bool PickList::wrapping() const {
    if (pickOptions & poLeaveAtEdges) return false;
    return !(pickOptions & poWrapOnlyWhenAllFit) || lastFirst_ == 1;
}

void PickList::apply(const View& view) {
    first_ = view.first;
    barRow_ = view.row;
    barColumn_ = view.column;
    choice_ = cellItem(barRow_, barColumn_);
}

int PickList::itemAt(const View& view) const {
    if (layout_ == PickLayout::Column)
        return view.first + (view.column - 1) * totalRows_ + (view.row - 1);
    return view.first + rows_ * (view.column - 1) + (view.row - 1);
}

// The view that shows the item, scrolling as little as possible from `from`.
PickList::View PickList::viewShowing(int item, const View& from) const {
    if (itemCount_ == 0) return {1, 1, 1};
    if (layout_ == PickLayout::Column) {
        int row = (item - 1) % totalRows_ + 1;
        int column = (item - 1) / totalRows_ + 1;
        int first = from.first;
        if (row < first) first = row;
        if (row > first + rows_ - 1) first = row - rows_ + 1;
        first = std::clamp(first, 1, lastFirst_);
        return {first, row - first + 1, column};
    }
    int index = (item - 1) / rows_; // the item's column counted over the whole list, from 0
    int firstIndex = (from.first - 1) / rows_;
    if (index < firstIndex) firstIndex = index;
    if (index > firstIndex + columns_ - 1) firstIndex = index - columns_ + 1;
    firstIndex = std::min(firstIndex, (lastFirst_ - 1) / rows_);
    return {firstIndex * rows_ + 1, (item - 1) % rows_ + 1, index - firstIndex + 1};
}

// The nearest selectable item from `item` on, in the given direction first; 0 when none.
int PickList::nearestSelectable(int item, bool forward) {
    if (itemCount_ == 0) return 0;
    item = std::clamp(item, 1, itemCount_);
    int step = forward ? 1 : -1;
    for (int pass = 0; pass < 2; ++pass, step = -step)
        for (int i = item; i >= 1 && i <= itemCount_; i += step)
            if (selectable(i)) return i;
    return 0;
}

// Pulls a view whose cell is empty back to the nearest item before it, and one on a protected
// item on to the nearest selectable one in the direction of the move.
PickList::View PickList::settle(View view, bool forward) {
    int item = itemAt(view);
    if (item >= 1 && item <= itemCount_ && selectable(item)) return view;
    int target =
        item > itemCount_ ? nearestSelectable(itemCount_, false) : nearestSelectable(item, forward);
    if (target == 0) return viewShowing(std::clamp(item, 1, std::max(1, itemCount_)), view);
    return viewShowing(target, view);
}

PickList::View PickList::endView() const {
    return {lastFirst_, rows_, columns_};
}

bool PickList::move(Command cmd) {
    bool wrapped = false;
    View next = step(cmd, wrapped);
    bool forward = cmd == CmdDown || cmd == CmdRight || cmd == CmdPageDown || cmd == CmdLineStart;
    if (wrapped && !wrapping()) {
        if (!(pickOptions & poLeaveAtEdges)) return false;
        switch (cmd) {
        case CmdUp:
        case CmdPageUp:
            lastCommand = CmdLeaveUp;
            return true;
        case CmdDown:
        case CmdPageDown:
            lastCommand = CmdLeaveDown;
            return true;
        case CmdLeft:
            lastCommand = CmdLeaveLeft;
            return true;
        case CmdRight:
            lastCommand = CmdLeaveRight;
            return true;
        default:
            return false;
        }
    }
    View before = current();
    int old = choice_;
    apply(settle(next, forward));
    showView(before, old);
    return false;
}

PickList::View PickList::step(Command cmd, bool& wrapped) const {
    switch (cmd) {
    case CmdLineStart:
        return homeView();
    case CmdLineEnd:
        return endView();
    default:
        break;
    }
    return layout_ == PickLayout::Column ? stepColumn(cmd, wrapped) : stepSnaking(cmd, wrapped);
}

PickList::View PickList::stepColumn(Command cmd, bool& wrapped) const {
    View cur = current();
    int row = first_ + barRow_ - 1; // the row of the whole list
    switch (cmd) {
    case CmdUp:
        if (choice_ > 1) return viewShowing(choice_ - 1, cur);
        wrapped = true;
        return viewShowing(itemCount_, cur);
    case CmdDown:
        if (choice_ < itemCount_) return viewShowing(choice_ + 1, cur);
        wrapped = true;
        return homeView();
    case CmdLeft:
        if (barColumn_ > 1) return {first_, barRow_, barColumn_ - 1};
        if (row > 1) {
            // The last item of the row above: the rightmost column that reaches that row.
            int column = std::min(columns_, (itemCount_ - (row - 1)) / totalRows_ + 1);
            return viewShowing((column - 1) * totalRows_ + row - 1, cur);
        }
        wrapped = true;
        return viewShowing(itemCount_, cur);
    case CmdRight:
        if (barColumn_ < columns_ && choice_ + totalRows_ <= itemCount_)
            return {first_, barRow_, barColumn_ + 1};
        if (row < totalRows_) return viewShowing(row + 1, cur);
        wrapped = true;
        return homeView();
    case CmdPageUp:
        return pageColumn(true, wrapped);
    case CmdPageDown:
        return pageColumn(false, wrapped);
    default:
        return cur;
    }
}

PickList::View PickList::pageColumn(bool up, bool& wrapped) const {
    bool toEdgeFirst = pickOptions & poPageToEdgeFirst;
    if (up) {
        if (toEdgeFirst && barRow_ != 1) return {first_, 1, barColumn_};
        if (first_ > 1) return {std::max(1, first_ - rows_), barRow_, barColumn_};
        wrapped = true;
        return endView();
    }
    if (toEdgeFirst && barRow_ != rows_ && cellItem(rows_, barColumn_) <= itemCount_)
        return {first_, rows_, barColumn_};
    if (first_ < lastFirst_) return {std::min(lastFirst_, first_ + rows_), barRow_, barColumn_};
    if (toEdgeFirst && choice_ != itemCount_ && cellItem(rows_, barColumn_) > itemCount_)
        return {first_, rows_, barColumn_}; // pulled back to the last item
    wrapped = true;
    return homeView();
}

PickList::View PickList::stepSnaking(Command cmd, bool& wrapped) const {
    View cur = current();
    switch (cmd) {
    case CmdUp:
        if (choice_ > 1) return viewShowing(choice_ - 1, cur);
        wrapped = true;
        return viewShowing(itemCount_, cur);
    case CmdDown:
        if (choice_ < itemCount_) return viewShowing(choice_ + 1, cur);
        wrapped = true;
        return homeView();
    case CmdLeft:
        if (barColumn_ > 1) return {first_, barRow_, barColumn_ - 1};
        if (first_ > 1) return {first_ - rows_, barRow_, 1};
        wrapped = true;
        return {lastFirst_, barRow_, columns_};
    case CmdRight:
        if (barColumn_ < columns_ && choice_ + rows_ <= itemCount_)
            return {first_, barRow_, barColumn_ + 1};
        if (first_ < lastFirst_) return {first_ + rows_, barRow_, columns_};
        // The last item stands in a column further right: go there.
        if ((itemCount_ - 1) / rows_ > (choice_ - 1) / rows_) return viewShowing(itemCount_, cur);
        wrapped = true;
        return {1, barRow_, 1};
    case CmdPageUp:
        return pageSnaking(true, wrapped);
    case CmdPageDown:
        return pageSnaking(false, wrapped);
    default:
        return cur;
    }
}

PickList::View PickList::pageSnaking(bool up, bool& wrapped) const {
    bool toEdgeFirst = pickOptions & poPageToEdgeFirst;
    int page = columns_ * rows_;
    if (up) {
        if (toEdgeFirst && (barRow_ != 1 || barColumn_ != 1)) return {first_, 1, 1};
        if (first_ > 1) return {std::max(1, first_ - page), barRow_, barColumn_};
        wrapped = true;
        return endView();
    }
    // The last cell of the page is the last item on it when the page is not full.
    int lastOnPage = std::min(itemCount_, cellItem(rows_, columns_));
    if (toEdgeFirst && choice_ != lastOnPage) return viewShowing(lastOnPage, current());
    if (first_ < lastFirst_) return {std::min(lastFirst_, first_ + page), barRow_, barColumn_};
    wrapped = true;
    return homeView();
}

} // namespace brask
