// The pick list: creation and layout, drawing the cells, the scroll bars and the more-indicator,
// the run loop with its exit commands, the mouse and the letter search. The bar's moves are in
// pick_list_moves.cpp.
#include "widgets/pick_list.h"

#include <algorithm>
#include <cctype>

namespace brask {

namespace {

// Pairs of the widget colour set the items are drawn in.
constexpr int kPairItem = 0;
// The colour-set pairs chosen here are fetched once, in the constructor, into itemAttrs; changing
// an index moves that kind of item to another pair of the set in every pick list.
constexpr int kPairItemBar = 20;
constexpr int kPairProtected = 21;
constexpr int kPairAlternate = 23;
constexpr int kPairAlternateBar = 24;

constexpr std::uint8_t kArrowUp = 0x18;
constexpr std::uint8_t kArrowDown = 0x19;

// Picks out the commands that go to the letter handler. command() tests this before its moves and
// before HandleCommand, so a derived list never sees these commands there.
bool isLetterCommand(Command command) {
    switch (command) {
    case CmdInsertChar:
    case CmdToggleInsert:
    case CmdDeleteChar:
    case CmdPickMark:
    case CmdBlockHide:
    case CmdBlockBegin:
    case CmdBlockEnd:
    case CmdRestoreLine:
        return true;
    default:
        return false;
    }
}

// The text compared by the letter search: leading blanks and control characters removed.
std::string_view searchable(const std::string& text) {
    // The cast to unsigned keeps characters above 127 from counting as negative and being skipped
    // as blanks. The result points into the caller's string, which must outlive it; a text of
    // blanks alone gives an empty view.
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    return std::string_view(text).substr(i);
}

} // namespace

// The lambdas hold the screen by reference, so it must outlive the procedures returned.
KeyProcs widgetKeyboardProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyWord(); }, [&screen] { return screen.keyWaiting(); }};
}

// The waiting test asks about both sources because the read procedure can return either a key or a
// click.
KeyProcs widgetMouseProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyOrClick(); },
            [&screen] { return screen.keyWaiting() || screen.mouse().clickReady(); }};
}

// The table is declared before the processor in PickCommands and is therefore built first, ready
// to be handed on.
PickCommands::PickCommands(Screen& screen)
    : table(makePickKeyTable()),
      processor(table, widgetKeyboardProcs(screen), widgetMouseProcs(screen)) {}

// Builds the window first, then colours, commands and layout. An item width below 1 is raised to
// 1, since LayoutItems divides by the cell width.
PickList::PickList(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                   std::uint32_t windowOptions, PickOptions options, int itemWidth,
                   std::uint16_t itemCount, PickLayout layout, PickItemText itemText)
    : CommandWindow(screen, interior, colours, windowOptions, kSourcePickList),
      pickOptions(options), itemWidth_(std::max(1, itemWidth)), itemCount_(itemCount),
      layout_(layout), itemText_(std::move(itemText)) {
    // Leaving here keeps ownCommands_ null and the layout at its defaults; Process checks
    // createStatus_ before it uses either.
    if (createError() != 0) {
        createStatus_ = kErrPickWindow;
        return;
    }
    const ColourSet& c = this->colours();
    itemAttrs[kItemNormal] = {c[kPairItem], c[kPairItemBar]};
    itemAttrs[kItemAlternate] = {c[kPairAlternate], c[kPairAlternateBar]};
    // Both entries are the same pair, so a protected item looks alike with and without the bar.
    itemAttrs[kItemProtected] = {c[kPairProtected], c[kPairProtected]};
    itemAttrs[kItemAlternate2] = {c[kPairAlternate], c[kPairAlternateBar]};
    ownCommands_ = std::make_unique<PickCommands>(screen);
    SetCommandProcessor(&ownCommands_->processor);
    // The layout asks for no item kinds, which matters because a derived ItemText is not yet in
    // force during construction. The choice may thus rest on a protected item until Process
    // settles it. shrinkHeight needs the rows_ worked out here.
    LayoutItems();
    if (pickOptions & poShrinkHeight) shrinkHeight();
}

// Erase is called while the members of this class, the command processor among them, still exist;
// those of a derived list are already gone.
PickList::~PickList() {
    Erase();
}

// Keeps the choice where it can: with item 80 chosen, a new count of 50 moves it to 50. Outside a
// run nothing is redrawn, and the next Process lays out and draws again.
void PickList::SetItemCount(std::uint16_t count) {
    itemCount_ = count;
    LayoutItems();
    if (onScreen() && running_) DrawContents();
}

void PickList::SetChoice(std::uint16_t item) {
    if (item == 0 || item > itemCount_) return;
    if (ItemText(item, ItemPurpose::Kind).kind == kItemProtected) return;
    // The old place must be saved before apply overwrites it, because showView redraws that cell
    // to remove the bar.
    View before = current();
    int old = choice_;
    apply(viewShowing(item, before));
    if (onScreen()) showView(before, old);
}

// The pads only narrow the room for text inside a cell, not the cell itself, and show at the next
// drawing.
void PickList::SetPads(std::uint8_t left, std::uint8_t right) {
    leftPad_ = left;
    rightPad_ = right;
}

// Replaces whatever handler was set. The command is ignored and only the key's character counts,
// so "-" searches for a minus although the key table maps it to CmdDeleteChar.
void PickList::EnableLetterSearch() {
    letterHandler_ = [](PickList& list, Command, KeyWord key) { list.searchLetter(key); };
}

void PickList::SetMoreIndicator(std::string_view text, int upAt, int downAt) {
    moreText_ = std::string(text);
    moreUp_ = upAt;
    moreDown_ = downAt;
    // The header is added once and its number kept; later calls change the text of that same
    // header. Zero means that there is no indicator.
    if (moreHeader_ == 0)
        moreHeader_ = frame().AddHeader(moreText_, headerBottomRight);
    else
        frame().ChangeHeaderText(moreHeader_, moreText_);
}

PickItem PickList::ItemText(std::uint16_t item, ItemPurpose purpose) {
    if (!itemText_) return {};
    return itemText_(item, purpose);
}

int PickList::cellItem(int row, int column) const {
    return itemAt({first_, row, column});
}

// ---- Layout ---------------------------------------------------------------------------------

void PickList::LayoutItems() {
    // Works out the grid, then puts the choice back into view. Example: 45 items of width 13 in an
    // interior 26 wide and 10 high give 2 columns, 23 total rows and 10 visible rows.
    const WindowRect& in = interior();
    width_ = std::min(itemWidth_, in.width());
    columns_ = std::max(1, in.width() / width_);
    totalRows_ = (itemCount_ + columns_ - 1) / columns_;
    rows_ = std::max(1, std::min(in.height(), totalRows_));
    if (layout_ == PickLayout::Column) {
        // Here first_ counts rows of the whole list. In the example the last top row is 23 - 10 +
        // 1 = 14, which shows rows 14 to 23.
        lastFirst_ = std::max(1, totalRows_ - rows_ + 1);
    } else if (itemCount_ <= columns_ * rows_) {
        lastFirst_ = 1;
    } else {
        // Here first_ is the item number in the top left cell. In the example 45 items fill 5
        // columns of 10, so the last view starts at (5 - 2) * 10 + 1 = 31.
        int usedColumns = (itemCount_ + rows_ - 1) / rows_;
        lastFirst_ = (usedColumns - columns_) * rows_ + 1;
    }
    int item = std::clamp(choice_, 1, std::max(1, itemCount_));
    View from{std::clamp(first_, 1, lastFirst_), 1, 1};
    // A snaking view must start at the top of a column, and rows_ may have changed since first_
    // was set. With 10 rows, 25 becomes 24 / 10 * 10 + 1 = 21.
    if (layout_ == PickLayout::Snaking) from.first = (from.first - 1) / rows_ * rows_ + 1;
    apply(viewShowing(item, from));
}

// Cuts the interior to the rows in use: top 5 with 3 rows gives bottom 7. Since LayoutItems is
// bounded by the interior, a larger count set later scrolls within the reduced height.
void PickList::shrinkHeight() {
    const WindowRect& in = interior();
    if (rows_ >= in.height()) return;
    WindowRect smaller = in;
    smaller.bottom = in.top + rows_ - 1;
    // The resizable option is switched on around SetInterior and taken off again only if the
    // window did not have it before.
    bool resizable = hasOption(kWinResizable);
    SetWindowOptions(kWinResizable);
    SetInterior(smaller);
    if (!resizable) ClearWindowOptions(kWinResizable);
}

// ---- Drawing --------------------------------------------------------------------------------

std::uint8_t PickList::cellAttr(std::uint8_t kind, bool underBar) const {
    // The mask keeps the index within the four rows of itemAttrs, whatever higher bits a kind
    // carries.
    return screen().pickAttr(itemAttrs[kind & 3][underBar ? 1 : 0]);
}

void PickList::drawCell(int row, int column) {
    const WindowRect& in = interior();
    int item = cellItem(row, column);
    int x = in.left + width_ * (column - 1);
    int y = in.top + row - 1;
    // Starting from a full-width run of fill characters overwrites whatever the cell showed
    // before, and is all that a cell beyond the last item gets.
    std::string text(static_cast<std::size_t>(width_), fillCharacter);
    std::uint8_t attr = cellAttr(kItemNormal, false);
    if (item >= 1 && item <= itemCount_) {
        PickItem p = ItemText(static_cast<std::uint16_t>(item), ItemPurpose::Draw);
        // With width 13 and pads of 1 and 2, the text has 10 characters, from offset 1. Pads wider
        // than the cell leave no room and put the start at the cell's end, so the replacement
        // stays within the string and its length stays width_.
        int room = std::max(0, width_ - leftPad_ - rightPad_);
        int start = std::min<int>(leftPad_, width_);
        text.replace(static_cast<std::size_t>(start),
                     std::min<std::size_t>(p.text.size(), static_cast<std::size_t>(room)),
                     p.text.substr(0, static_cast<std::size_t>(room)));
        // The bar exists only while running_ is set; Process relies on this to remove it by
        // clearing the flag and redrawing the cell.
        bool underBar = item == choice_ && row == barRow_ && column == barColumn_ && running_;
        attr = cellAttr(p.kind, underBar && (p.kind & 3) != kItemProtected);
    }
    screen().writeText(text, y, x, attr);
}

void PickList::drawBlankArea() {
    const WindowRect& in = interior();
    std::uint8_t attr = cellAttr(kItemNormal, false);
    // Cells cover whole multiples of width_, so an interior 30 wide with two 13-wide columns
    // leaves a strip of 4 at the right. That strip is filled only as far down as the rows go; the
    // second fill takes the full width below them.
    int usedRight = in.left + width_ * columns_ - 1;
    if (usedRight < in.right)
        screen().fillRect(usedRight + 1, in.top, in.right, in.top + rows_ - 1,
                          static_cast<std::uint8_t>(fillCharacter), attr);
    if (in.top + rows_ <= in.bottom)
        screen().fillRect(in.left, in.top + rows_, in.right, in.bottom,
                          static_cast<std::uint8_t>(fillCharacter), attr);
}

void PickList::DrawContents() {
    if (!onScreen()) return;
    for (int c = 1; c <= columns_; ++c)
        for (int r = 1; r <= rows_; ++r)
            drawCell(r, c);
    drawBlankArea();
    drawScrollState();
}

// Goes by the visible cells, so an item scrolled out of view matches none.
void PickList::DrawItem(int item) {
    for (int c = 1; c <= columns_; ++c)
        for (int r = 1; r <= rows_; ++r)
            if (cellItem(r, c) == item) drawCell(r, c);
}

void PickList::drawScrollState() {
    const WindowRect& in = interior();
    // The screen cursor follows the bar to the first column of its cell.
    screen().moveCursor(in.left + width_ * (barColumn_ - 1), in.top + barRow_ - 1);
    // An empty list still gets the range 1 to 1. The range is sent to the frame only when it
    // differs, while the slider is drawn each time, at the chosen item's number.
    std::int32_t maximum = std::max(1, itemCount_);
    for (std::uint8_t side : {posRightSide, posLeftSide, posBottomSide, posTopSide}) {
        const ScrollBar* bar = frame().scrollBar(side);
        if (bar == nullptr || !bar->present) continue;
        if (bar->maximum != maximum || bar->minimum != 1)
            frame().ChangeScrollRange(side, 1, maximum, true);
        frame().DrawScrollSlider(side, choice_);
    }
    if (moreHeader_ == 0) return;
    // The arrows go into a copy, leaving moreText_ as the pattern for the next drawing. A position
    // outside the text, such as -1, is skipped and so shows no arrow.
    std::string text = moreText_;
    bool before = first_ > 1;
    bool after = first_ < lastFirst_;
    auto mark = [&text](int at, bool on, std::uint8_t arrow) {
        if (at >= 0 && at < static_cast<int>(text.size()))
            text[static_cast<std::size_t>(at)] = on ? static_cast<char>(arrow) : ' ';
    };
    mark(moreUp_, before, kArrowUp);
    mark(moreDown_, after, kArrowDown);
    frame().ChangeHeaderText(moreHeader_, text);
    frame().DrawHeader(moreHeader_);
}

// Shows a new place of the bar: every cell when the window scrolled, else the two cells.
void PickList::showView(const View& before, int oldChoice) {
    if (!onScreen()) return;
    if (before.first != first_) {
        DrawContents();
        return;
    }
    // The choice has already moved, so drawing the old cell now paints it without the bar. The
    // bounds guard against a place that is no longer in the grid.
    if (before.row >= 1 && before.row <= rows_ && before.column >= 1 && before.column <= columns_ &&
        oldChoice != choice_)
        drawCell(before.row, before.column);
    drawCell(barRow_, barColumn_);
    drawScrollState();
}

// ---- Running --------------------------------------------------------------------------------

void PickList::Process() {
    exitCommand = CmdNone;
    if (createStatus_ != 0) {
        exitCommand = lastCommand = CmdQuit;
        return;
    }
    // The interior or the count may have changed since creation or the last run.
    LayoutItems();
    if (itemCount_ == 0) {
        GotError(kErrNoItemsToPick, "No items to pick");
        exitCommand = lastCommand = CmdQuit;
        return;
    }
    // Moves the bar off a protected item, looking forward first and then back. It comes before the
    // first drawing, so the bar appears in its final place.
    apply(settle(current(), true));
    // Must be set before DrawContents, or the first drawing would show no bar.
    running_ = true;
    Select();
    DrawContents();
    bool done = false;
    while (!done) {
        GetNextCommand();
        done = command(lastCommand);
    }
    // Read after the loop because command() may replace lastCommand, for example with CmdNewLine
    // for a click or CmdLeaveUp at the top edge.
    exitCommand = lastCommand;
    // With poKeepBar the cell is merely left as drawn; a later redraw outside a run paints it
    // without the bar.
    if (!(pickOptions & poKeepBar)) {
        running_ = false;
        drawCell(barRow_, barColumn_);
    }
    running_ = false;
}

// Carries out one command; true when it ends the run (lastCommand is then the exit command).
bool PickList::command(Command cmd) {
    switch (cmd) {
    case CmdNewLine:
    case CmdQuit:
    case CmdError:
        return true;
    case CmdHelp:
        RequestHelp(HelpTopic());
        return false;
    case CmdMouse:
        return mouseCommand();
    default:
        break;
    }
    // These commands are used up here even when no handler is set, so they never end the run.
    if (isLetterCommand(cmd)) {
        if (letterHandler_) letterHandler_(*this, cmd, lastKey);
        return false;
    }
    switch (cmd) {
    case CmdUp:
    case CmdDown:
    case CmdLeft:
    case CmdRight:
    case CmdPageUp:
    case CmdPageDown:
    case CmdLineStart:
    case CmdLineEnd:
        return move(cmd);
    default:
        return HandleCommand(cmd);
    }
}

// Codes up to 31 are refused, which shuts out control characters. A space passes but finds
// nothing, because leading blanks are stripped from the texts compared. searchText_ keeps the last
// character tried, even after a failed search.
bool PickList::searchLetter(KeyWord key) {
    std::uint8_t ch = charCode(key);
    if (ch <= 31 || itemCount_ == 0) return false;
    searchText_ = std::string(1, static_cast<char>(std::toupper(ch)));
    for (int i = 1; i <= itemCount_; ++i) {
        // Starts after the choice and comes to the choice itself last. With choice 5 of 6 the
        // order is 6, 1, 2, 3, 4, 5, so a sole match under the bar is still found and returns
        // true.
        int item = (choice_ - 1 + i) % itemCount_ + 1;
        PickItem p = ItemText(static_cast<std::uint16_t>(item), ItemPurpose::Search);
        if ((p.kind & 3) == kItemProtected) continue;
        std::string_view text = searchable(p.text);
        if (text.empty() || std::toupper(static_cast<unsigned char>(text[0])) !=
                                static_cast<unsigned char>(searchText_[0]))
            continue;
        SetChoice(static_cast<std::uint16_t>(item));
        return true;
    }
    return false;
}

// ---- Mouse ----------------------------------------------------------------------------------

bool PickList::mouseCommand() {
    // Clicks count only when the processor in use, which may be the caller's own, has its mouse
    // option on.
    if (commandProcessor == nullptr || !(commandProcessor->cpOptions() & cpMouse)) return false;
    const MouseClass& where = ClassifyMouse();
    if (where.posClass == posInterior)
        return clickInterior(screen().pointerColumn(), screen().pointerRow());
    if (where.posClass == posOutside) return false;
    return clickFrame(where);
}

// Turns screen coordinates into a cell: with left edge 5 and width 13, x = 20 gives 15 / 13 + 1 =
// column 2. Clicks on the blank strips, empty cells and protected items leave the bar where it is.
bool PickList::clickInterior(int x, int y) {
    const WindowRect& in = interior();
    int column = (x - in.left) / width_ + 1;
    int row = y - in.top + 1;
    if (column < 1 || column > columns_ || row < 1 || row > rows_) return false;
    int item = cellItem(row, column);
    if (item < 1 || item > itemCount_ || !selectable(item)) return false;
    if (item == choice_) {
        lastCommand = CmdNewLine; // a click on the current item chooses it, as Enter
        return true;
    }
    View before = current();
    int old = choice_;
    // first_ is kept, so a click never scrolls and showView redraws just the two cells.
    apply({first_, row, column});
    showView(before, old);
    return false;
}

// The arrows go through move(), so they wrap, or end the run at an edge, just as the keys do.
// poArrowsPage changes the vertical pair only.
bool PickList::clickFrame(const MouseClass& where) {
    bool pages = pickOptions & poArrowsPage;
    switch (where.region) {
    case regionUpArrow:
        return move(pages ? CmdPageUp : CmdUp);
    case regionDownArrow:
        return move(pages ? CmdPageDown : CmdDown);
    case regionLeftArrow:
        return move(CmdLeft);
    case regionRightArrow:
        return move(CmdRight);
    case regionTrack: {
        // The slider stands for the choice: a place on the track picks the item it stands for.
        int item = std::clamp<int>(static_cast<int>(where.value), 1, itemCount_);
        // If the item is protected, the search goes back towards item 1 first and then forward; 0
        // means that nothing can be selected.
        int target = nearestSelectable(item, false);
        if (target == 0) return false;
        View before = current();
        int old = choice_;
        apply(viewShowing(target, before));
        showView(before, old);
        return false;
    }
    default:
        return false;
    }
}

} // namespace brask
