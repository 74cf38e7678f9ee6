// The pick list: a framed window showing numbered items 1..N in one or more columns, with a
// selection bar moved by the keyboard or the mouse, that ends with the chosen item. The list does
// not own its items: the caller gives their count and a function that returns the kind and text
// of item i when asked, so any number of items can be listed without copying them.
//
// Two layouts: ColumnLayout (side-by-side columns of consecutive items, scrolled a row at a time;
// the help index) and SnakingLayout (items run down one column and on into the next, scrolled a
// column at a time; the file picker). Items of kind 2 are protected: shown but never selectable.
//
// Use:  PickList list(screen, interior, colours, kWinFramed | ..., kPickDefaultOptions, width,
//                     count, PickLayout::Snaking, itemFunction);
//       list.SetChoice(n); list.Process();
//       then list.exitCommand (CmdNewLine = Enter, CmdQuit = Esc, 50..53 leaving at an edge,
//       or any command of 200 and up) and list.GetChoice().
// Derived lists (the file picker) override ItemText, HelpTopic and HandleCommand.
#pragma once

#include "screen/attributes.h"
#include "screen/screen.h"
#include "ui/command_codes.h"
#include "ui/command_processor.h"
#include "ui/command_window.h"
#include "ui/key_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brask {

// Error source number of a pick list, passed to error and help procedures.
constexpr std::uint8_t kSourcePickList = 7;

// Status and error codes of the pick list.
constexpr ErrorCode kErrPickWindow = 8201;     // the window could not be made
constexpr ErrorCode kErrNoItemsToPick = 28200; // "No items to pick"

// pickOptions bits.
using PickOptions = std::uint16_t;
constexpr PickOptions poWrapOnlyWhenAllFit = 0x0001; // wrap only when every item is shown
constexpr PickOptions poLeaveAtEdges = 0x0002;       // at an edge end with 50..53 instead
constexpr PickOptions poPageToEdgeFirst = 0x0004;    // PgUp/PgDn first go to the window's edge cell
constexpr PickOptions poArrowsPage = 0x0008;         // scroll-bar arrows act as PgUp and PgDn
constexpr PickOptions poKeepBar = 0x0010;            // the bar stays drawn after a run
constexpr PickOptions poShrinkHeight = 0x0020;   // creation pulls the bottom up to the rows used
constexpr PickOptions poMultipleChoice = 0x0200; // items can be marked (no program list uses it)
constexpr PickOptions kPickDefaultOptions = 0x00F5;

// Commands of the pick list besides the shared ones.
constexpr Command CmdLeaveUp = 50; // leaving the list at its edges (poLeaveAtEdges)
constexpr Command CmdLeaveDown = 51;
constexpr Command CmdLeaveLeft = 52;
constexpr Command CmdLeaveRight = 53;
constexpr Command CmdPickMark = 119; // Space and "+"

// The pick key table as stored, with room for keys a caller adds.
constexpr std::size_t kPickKeyTableCapacity = 160;
KeyTable makePickKeyTable();

enum class PickLayout : std::uint8_t { Column, Snaking };

// Item kinds.
constexpr std::uint8_t kItemNormal = 0;
constexpr std::uint8_t kItemAlternate = 1; // drawn in the alternate colours (directories, drives)
constexpr std::uint8_t kItemProtected = 2; // shown, never selectable
constexpr std::uint8_t kItemAlternate2 = 3;

// Why an item's text is asked for: to draw it, to compare it in a letter search, or only for
// its kind (the text may then be left empty).
enum class ItemPurpose : std::uint8_t { Draw, Search, Kind };

struct PickItem {
    std::uint8_t kind = kItemNormal;
    std::string text;
};

using PickItemText = std::function<PickItem(std::uint16_t item, ItemPurpose purpose)>;

class PickList;
// Called with the command (1 for a typed character, or 30, 25, 119, 84, 81, 82, 7) and the key
// that produced it.
using LetterHandler = std::function<void(PickList& list, Command command, KeyWord key)>;

// The key procedures of the screen for widgets: the keyboard alone, and keys and clicks together.
KeyProcs widgetKeyboardProcs(Screen& screen);
KeyProcs widgetMouseProcs(Screen& screen);

// The key table and the command processor that pick lists read their commands through; one is
// made per list unless the caller hands in its own (SetCommandProcessor).
struct PickCommands {
    explicit PickCommands(Screen& screen);
    KeyTable table;
    CommandProcessor processor;
};

class PickList : public CommandWindow {
public:
    // Create. The window is usable when createStatus() is 0; otherwise it is 8201 and Process
    // does nothing but end with CmdQuit. With poShrinkHeight the bottom row is pulled up to the
    // last row the items need.
    PickList(Screen& screen, const WindowRect& interior, const ColourSet& colours,
             std::uint32_t windowOptions, PickOptions options, int itemWidth,
             std::uint16_t itemCount, PickLayout layout, PickItemText itemText);
    ~PickList() override;

    ErrorCode createStatus() const { return createStatus_; }

    void SetItemCount(std::uint16_t count);
    int itemCount() const { return itemCount_; }
    // Ignored when 0, above the count or protected; shown at once when the list is on screen.
    void SetChoice(std::uint16_t item);
    std::uint16_t GetChoice() const { return static_cast<std::uint16_t>(choice_); }
    void SetPads(std::uint8_t left, std::uint8_t right);
    void SetLetterHandler(LetterHandler handler) { letterHandler_ = std::move(handler); }
    // Installs the standard letter search (searchLetter) as the letter handler.
    void EnableLetterSearch();
    // The standard letter search for the character of key: the next item after the choice
    // (wrapping from N to 1) whose text, without leading blanks and control characters, begins
    // with that character ignoring case becomes the choice. True when one was found.
    bool searchLetter(KeyWord key);
    const std::string& searchText() const { return searchText_; }

    // The more-indicator: a text at the right end of the bottom frame line whose characters at
    // upAt and downAt (0-based) show an up arrow when items lie before the visible ones and a
    // down arrow when items lie after them, blanks otherwise.
    void SetMoreIndicator(std::string_view text, int upAt = 1, int downAt = 2);

    PickOptions pickOptions;
    char fillCharacter = ' ';
    // [kind][under the bar]; a caller may replace the entries (the file picker does).
    std::array<std::array<AttrPair, 2>, 4> itemAttrs;
    Command exitCommand = CmdNone;

    // Runs the list until an exit command: Enter (3), Esc (4), 50..53 at an edge with
    // poLeaveAtEdges, or any command of 200 and up.
    void Process() override;
    void DrawContents() override;

    // The layout in force (valid after creation and during a run).
    int cellWidth() const { return width_; }
    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }
    int firstShown() const { return first_; }
    int lastFirst() const { return lastFirst_; }
    int barRow() const { return barRow_; }
    int barColumn() const { return barColumn_; }
    PickLayout layout() const { return layout_; }
    // The item number in a cell of the window (may exceed the count: the cell is empty).
    int cellItem(int row, int column) const;

protected:
    // The kind and text of an item; by default the caller's function.
    virtual PickItem ItemText(std::uint16_t item, ItemPurpose purpose);
    // The help topic asked for with F1; by default the window's help index.
    virtual std::uint16_t HelpTopic() { return helpIndex; }
    // A command the list itself does not handle; true ends the run with it.
    virtual bool HandleCommand(Command command) { return command >= CmdUserFirst; }

    // Lays the items out afresh for the window's interior and the count (a run starts with it).
    void LayoutItems();
    // Draws one item's cell (nothing when it is not shown).
    void DrawItem(int item);

private:
    struct View {
        int first = 1;
        int row = 1;
        int column = 1;
        friend bool operator==(const View&, const View&) = default;
    };

    bool selectable(int item);
    bool wrapping() const;
    View current() const { return {first_, barRow_, barColumn_}; }
    void apply(const View& view);
    int itemAt(const View& view) const;
    View viewShowing(int item, const View& from) const;
    View settle(View view, bool forward);
    int nearestSelectable(int item, bool forward);
    bool command(Command command);
    bool move(Command command);
    View step(Command command, bool& atEdge) const;
    View stepColumn(Command command, bool& atEdge) const;
    View stepSnaking(Command command, bool& atEdge) const;
    View pageColumn(bool up, bool& atEdge) const;
    View pageSnaking(bool up, bool& atEdge) const;
    View homeView() const { return {1, 1, 1}; }
    View endView() const;
    bool mouseCommand();
    bool clickInterior(int column, int row);
    bool clickFrame(const MouseClass& where);
    void showView(const View& before, int oldChoice);
    void drawCell(int row, int column);
    void drawBlankArea();
    void drawScrollState();
    void shrinkHeight();
    std::uint8_t cellAttr(std::uint8_t kind, bool underBar) const;

    std::unique_ptr<PickCommands> ownCommands_;
    ErrorCode createStatus_ = 0;
    int itemWidth_;
    std::uint8_t leftPad_ = 0;
    std::uint8_t rightPad_ = 0;
    int width_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    int itemCount_;
    int totalRows_ = 0;
    int choice_ = 1;
    int first_ = 1;
    int lastFirst_ = 1;
    int barRow_ = 1;
    int barColumn_ = 1;
    PickLayout layout_;
    PickItemText itemText_;
    LetterHandler letterHandler_;
    std::string searchText_;
    std::string moreText_;
    int moreHeader_ = 0;
    int moreUp_ = 1;
    int moreDown_ = 2;
    bool running_ = false;
};

} // namespace brask
