// The pick list on a headless screen, driven by typed key names: the two layouts, the moves with
// wrapping and the option bits, protected items, the letter search, drawing with the kinds'
// attributes and the more-indicator, exit commands, help, the mouse and the empty list.
#include "widgets/pick_list.h"

#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brask {
namespace {

class PickListTest : public ::testing::Test {
protected:
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    std::vector<PickItem> items;
    std::unique_ptr<PickList> list;

    void fill(int n, std::uint8_t kind = kItemNormal) {
        items.clear();
        for (int i = 1; i <= n; ++i)
            items.push_back({kind, "item" + std::to_string(i)});
    }
    // A list over `items` in the interior given; framed.
    PickList& make(PickLayout layout, WindowRect interior, int width,
                   PickOptions options = kPickDefaultOptions) {
        list = std::make_unique<PickList>(
            screen, interior, colours, kWinFramed | kWinClear, options, width,
            static_cast<std::uint16_t>(items.size()), layout,
            [this](std::uint16_t i, ItemPurpose) { return items.at(i - 1u); });
        return *list;
    }
    void type(std::string_view names) {
        KeyParseResult keys = parseKeyNames(names);
        ASSERT_TRUE(keys.ok) << keys.error;
        for (KeyWord k : keys.keys)
            terminal.pushKey(k);
    }
    // Types the keys and then Esc, runs the list, and gives the choice.
    int run(std::string_view names) {
        type(names);
        type("<Esc>");
        list->Process();
        while (terminal.pending() || screen.keyWaiting())
            screen.readKeyWord(); // keys left when the list ended early
        return list->GetChoice();
    }
    void click(std::uint8_t buttons, int column, int row) {
        terminal.push(MouseEvent{buttons, column, row, false});
        terminal.push(MouseEvent{0, column, row, false});
    }
    void enableMouse() {
        screen.setMousePresent(true);
        list->commandProcessor->SetCpOptions(cpMouse);
    }
    std::string row(int r) {
        screen.flush();
        return terminal.rowText(r);
    }
};

TEST_F(PickListTest, LayoutOfBothKinds) {
    struct Case {
        PickLayout layout;
        WindowRect interior;
        int width, n;
        int columns, rows, lastFirst;
    };
    const Case cases[] = {
        // 2 columns of 17 in 46 columns, 12 rows: the file picker's window.
        {PickLayout::Snaking, {10, 9, 55, 20}, 17, 30, 2, 12, 13},
        {PickLayout::Snaking, {10, 9, 55, 20}, 17, 24, 2, 12, 1},
        {PickLayout::Snaking, {10, 9, 55, 20}, 17, 25, 2, 12, 13}, // C x R + 1
        {PickLayout::Snaking, {10, 9, 55, 20}, 17, 5, 2, 3, 1},    // a short list uses fewer rows
        {PickLayout::Column, {10, 5, 49, 8}, 20, 20, 2, 4, 7},     // T = 10
        {PickLayout::Column, {10, 5, 49, 8}, 20, 7, 2, 4, 1},
        {PickLayout::Column, {10, 5, 19, 8}, 40, 3, 1, 3, 1}, // width cut to the interior
    };
    for (const Case& c : cases) {
        fill(c.n);
        PickList& l = make(c.layout, c.interior, c.width, 0xF5 & ~poShrinkHeight);
        EXPECT_EQ(l.columnCount(), c.columns) << c.n;
        EXPECT_EQ(l.rowCount(), c.rows) << c.n;
        EXPECT_EQ(l.lastFirst(), c.lastFirst) << c.n;
    }
}

TEST_F(PickListTest, SnakingMoves) {
    // 2 columns of 3 rows; 11 items: pages show 6 items, scrolling by a column of 3.
    struct Case {
        const char* keys;
        int choice, first;
    };
    const Case cases[] = {
        {"<Down><Down><Down>", 4, 1},                   // down into the next column
        {"<Right>", 4, 1},                              // same row, next column
        {"<Right><Right>", 7, 4},                       // scrolls one column
        {"<Right><Right><Right><Right>", 10, 7},        // last page
        {"<Right><Right><Right><Right><Right>", 10, 7}, // no wrap: not all items fit
        {"<End>", 11, 7},                               // pulled back from the empty last cell
        {"<End><Home>", 1, 1},
        {"<End><Left><Left>", 5, 4},
        {"<End><Up><Up><Up>", 8, 7},
        {"<Down><Down><Down><Down><Down><Down>", 7, 4}, // scrolls with the bar in row 1
        {"<Up>", 1, 1},                                 // very start, no wrap
        {"<PgDn>", 6, 1},                               // to the window's last cell first
        {"<PgDn><PgDn>", 11, 7},                        // a page on, pulled back (cell 12 empty)
        {"<PgDn><PgDn><PgUp>", 7, 7},                   // to the first cell first
        {"<PgDn><PgDn><PgUp><PgUp>", 1, 1},
        {"<^X><^D><^E><^S>", 1, 1}, // WordStar forms
        {"<^Q>c", 11, 7},
        {"<^Q>c<^Q>r", 1, 1},
    };
    fill(11);
    for (const Case& c : cases) {
        make(PickLayout::Snaking, {10, 5, 29, 7}, 10);
        EXPECT_EQ(run(c.keys), c.choice) << c.keys;
        EXPECT_EQ(list->firstShown(), c.first) << c.keys;
    }
}

TEST_F(PickListTest, SnakingWithOneItemMoreThanAPage) {
    fill(25); // 2 x 12 + 1
    make(PickLayout::Snaking, {10, 9, 55, 20}, 17);
    EXPECT_EQ(run("<End>"), 25);
    EXPECT_EQ(list->firstShown(), 13); // the last page's last column holds only item 25
    EXPECT_EQ(list->barColumn(), 2);
    EXPECT_EQ(list->barRow(), 1);
    EXPECT_EQ(run("<Home><Right><Right>"), 25); // Right from the last column scrolls
    EXPECT_EQ(list->firstShown(), 13);
    EXPECT_EQ(run("<Home><Down>"), 2);
}

TEST_F(PickListTest, ColumnMoves) {
    // 2 columns of 20, 10 rows each, 4 rows shown.
    struct Case {
        const char* keys;
        int choice, first;
    };
    const Case cases[] = {
        {"<Down><Down><Down><Down>", 5, 2}, // scrolls a row
        {"<Right>", 11, 1},
        {"<Right><Right>", 2, 1}, // column 1 of the next row
        {"<Right><Left>", 1, 1},
        {"<Down><Left>", 11, 1}, // to the last column of the row above
        {"<End>", 20, 7},
        {"<End><Down>", 20, 7}, // the very end, no wrap
        {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", 11, 1},
        {"<End><Left><Up><Up><Up><Up><Up><Up><Up><Up><Up>", 1, 1}, // up through the column top
        {"<PgDn>", 4, 1},
        {"<PgDn><PgDn>", 8, 5},
        {"<PgDn><PgDn><PgUp>", 5, 5},
        {"<End><PgUp><PgUp>", 13, 3},
    };
    fill(20);
    for (const Case& c : cases) {
        make(PickLayout::Column, {10, 5, 49, 8}, 20);
        EXPECT_EQ(run(c.keys), c.choice) << c.keys;
        EXPECT_EQ(list->firstShown(), c.first) << c.keys;
    }
}

TEST_F(PickListTest, WrappingFollowsTheOptionBits) {
    struct Case {
        PickOptions options;
        int n;
        const char* keys;
        int choice;
        Command exit;
    };
    const Case cases[] = {
        {kPickDefaultOptions, 5, "<Up>", 5, CmdQuit}, // all fit: wraps
        {kPickDefaultOptions, 5, "<End><Down>", 1, CmdQuit},
        {kPickDefaultOptions, 5, "<Left>", 4, CmdQuit},                  // same row, last column
        {kPickDefaultOptions, 1, "<Up><Down><Left><Right>", 1, CmdQuit}, // N = 1
        {kPickDefaultOptions, 20, "<Up>", 1, CmdQuit},                   // not all fit: stays
        {0, 20, "<Up>", 20, CmdQuit},                                    // 0x01 clear: always wraps
        {0, 20, "<End><Right>", 2, CmdQuit}, // to the same row of the first column
        {poLeaveAtEdges, 5, "<Up>", 1, CmdLeaveUp},
        {poLeaveAtEdges, 5, "<End><Down>", 5, CmdLeaveDown},
        {poLeaveAtEdges, 5, "<Left>", 1, CmdLeaveLeft},
        {poLeaveAtEdges, 5, "<End><Right>", 5, CmdLeaveRight},
        {poLeaveAtEdges, 1, "<Right>", 1, CmdLeaveRight},
    };
    for (const Case& c : cases) {
        fill(c.n);
        make(PickLayout::Snaking, {10, 5, 29, 7}, 10, c.options);
        EXPECT_EQ(run(c.keys), c.choice) << c.keys << " n=" << c.n;
        EXPECT_EQ(list->exitCommand, c.exit) << c.keys;
    }
}

TEST_F(PickListTest, PagingWithoutGoingToTheEdgeFirst) {
    fill(20);
    make(PickLayout::Snaking, {10, 5, 29, 7}, 10, kPickDefaultOptions & ~poPageToEdgeFirst);
    EXPECT_EQ(run("<Down><PgDn>"), 8); // keeps its cell
    EXPECT_EQ(list->firstShown(), 7);
    EXPECT_EQ(run("<PgUp>"), 2);
}

TEST_F(PickListTest, ProtectedItemsAreSkipped) {
    fill(7, kItemProtected);
    items[3].kind = kItemNormal; // only item 4 can be chosen
    make(PickLayout::Snaking, {10, 5, 29, 7}, 10);
    for (const char* keys :
         {"", "<Up>", "<Down>", "<Left>", "<Right>", "<Home>", "<End>", "<PgUp>", "<PgDn>", "i"}) {
        EXPECT_EQ(run(keys), 4) << keys;
    }
    list->SetChoice(2); // protected: ignored
    EXPECT_EQ(list->GetChoice(), 4);

    fill(6);
    items[1].kind = kItemProtected;
    make(PickLayout::Snaking, {10, 5, 29, 7}, 10);
    EXPECT_EQ(run("<Down>"), 3);
    EXPECT_EQ(run("<Up>"), 1);
}

TEST_F(PickListTest, LetterSearch) {
    items = {{0, "  apple"},
             {0, "banana"},
             {0, "\x01"
                 "avocado"},
             {2, "azure"},
             {0, "cherry"},
             {0, "+plus"},
             {0, "-minus"}};
    struct Case {
        const char* keys;
        int choice;
    };
    const Case cases[] = {
        {"b", 2},      {"B", 2},  {"a", 3}, // after the current item, protected skipped
        {"aa", 1},     {"z", 1},            // no match: stays
        {"c<Up>c", 5}, {"bb", 2},           // only the current item matches: stays
        {" ", 1},      {"+", 6},  {"-", 7}, // Space finds nothing
    };
    for (const Case& c : cases) {
        make(PickLayout::Snaking, {10, 5, 29, 9}, 10);
        list->EnableLetterSearch();
        EXPECT_EQ(run(c.keys), c.choice) << c.keys;
    }
    make(PickLayout::Snaking, {10, 5, 29, 9}, 10);
    EXPECT_EQ(run("b"), 1); // without a handler letters do nothing
}

TEST_F(PickListTest, LetterHandlerSeesTheCommandsAndKeys) {
    fill(3);
    make(PickLayout::Snaking, {10, 5, 29, 9}, 10);
    std::vector<Command> seen;
    list->SetLetterHandler([&](PickList&, Command c, KeyWord) { seen.push_back(c); });
    run("x<Ins><Del> +-<^J><F7><F8><^K>b<^K>k<^K>h");
    EXPECT_EQ(seen, (std::vector<Command>{1, 30, 25, 119, 119, 25, 84, 81, 82, 81, 82, 7}));
}

TEST_F(PickListTest, DrawsCellsInTheKindsAttributes) {
    items = {{0, "one"}, {1, "dir"}, {2, "prot"}, {3, "averyverylongname"}};
    make(PickLayout::Snaking, {11, 6, 30, 7}, 10).SetPads(2, 1);
    list->fillCharacter = '.';
    type("<Right><Esc>"); // item 3 is protected: the bar goes on to item 4
    list->Process();
    EXPECT_EQ(list->GetChoice(), 4);
    EXPECT_EQ(row(6).substr(10, 20), "..one.......prot....");
    EXPECT_EQ(row(7).substr(10, 20), "..dir.......averyve."); // cut before the right pad
    auto attrAt = [&](int r, int c) { return terminal.frame().at(r, c).attr; };
    EXPECT_EQ(attrAt(6, 11), colours[0].colour);  // normal
    EXPECT_EQ(attrAt(7, 11), colours[23].colour); // alternate
    EXPECT_EQ(attrAt(6, 21), colours[21].colour); // protected
    EXPECT_EQ(attrAt(7, 21), colours[24].colour); // alternate under the bar, kept after the run
    EXPECT_EQ(screen.cursorColumn(), 21);
    EXPECT_EQ(screen.cursorRow(), 7);

    make(PickLayout::Snaking, {11, 6, 30, 7}, 10, kPickDefaultOptions & ~poKeepBar);
    type("<Esc>");
    list->Process();
    screen.flush();
    EXPECT_EQ(attrAt(6, 11), colours[0].colour); // the bar is gone
}

TEST_F(PickListTest, MoreIndicatorShowsArrows) {
    fill(20);
    make(PickLayout::Column, {10, 5, 29, 8}, 20);
    list->SetMoreIndicator(" \xB3\xB3 For More ");
    // Only entries below at the top; both in the middle; only above at the end.
    for (auto [keys, marks] : {std::pair{"", " \x19"}, std::pair{"<PgDn><PgDn>", "\x18\x19"},
                               std::pair{"<End>", "\x18 "}}) {
        run(keys);
        std::string bottom = row(9);
        std::size_t at = bottom.find(" For More ");
        ASSERT_NE(at, std::string::npos) << keys;
        EXPECT_EQ(bottom.substr(at - 3, 3), std::string(" ") + marks) << keys;
    }
}

TEST_F(PickListTest, ShrinksToTheRowsNeeded) {
    fill(3);
    make(PickLayout::Snaking, {10, 5, 29, 15}, 10);
    EXPECT_EQ(list->interior().bottom, 6); // 2 columns, 2 rows
    make(PickLayout::Snaking, {10, 5, 29, 15}, 10, kPickDefaultOptions & ~poShrinkHeight);
    EXPECT_EQ(list->interior().bottom, 15);
}

TEST_F(PickListTest, ExitCommandsHelpAndTheEmptyList) {
    fill(5);
    make(PickLayout::Snaking, {10, 5, 29, 9}, 10);
    type("<Down><Enter>");
    list->Process();
    EXPECT_EQ(list->exitCommand, CmdNewLine);
    EXPECT_EQ(list->GetChoice(), 2);

    list->commandProcessor->AddKey(230, 1, makeKey(0x3C, 0)); // F2: a caller's command
    int helps = 0;
    std::uint16_t topic = 0;
    list->commandProcessor->SetHelpProc([&](std::uint8_t source, CommandWindow&, std::uint16_t i) {
        EXPECT_EQ(source, kSourcePickList);
        topic = i;
        ++helps;
    });
    list->SetHelpIndex(77);
    type("<F1><F3><F2>");
    list->Process();
    EXPECT_EQ(list->exitCommand, 230);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(topic, 77);

    items.clear();
    list->SetItemCount(0);
    std::vector<ErrorCode> errors;
    list->SetErrorProc([&](std::uint8_t, ErrorCode& c, std::string_view msg) {
        errors.push_back(c);
        EXPECT_EQ(msg, "No items to pick");
    });
    list->Process();
    EXPECT_EQ(errors, std::vector<ErrorCode>{kErrNoItemsToPick});
    EXPECT_EQ(list->exitCommand, CmdQuit);
}

TEST_F(PickListTest, AChoiceOutOfRangeStartsOnTheFirstItem) {
    fill(5);
    make(PickLayout::Snaking, {10, 5, 29, 9}, 10);
    list->SetChoice(9);
    EXPECT_EQ(run(""), 1);
    list->SetChoice(4);
    EXPECT_EQ(run(""), 4);
    items.resize(2);
    list->SetItemCount(2); // the count shrank under the choice
    EXPECT_EQ(run(""), 2);
}

TEST_F(PickListTest, AWindowThatCannotBeMade) {
    fill(3);
    make(PickLayout::Snaking, {70, 5, 85, 9}, 10); // off the screen
    EXPECT_EQ(list->createStatus(), kErrPickWindow);
    list->Process();
    EXPECT_EQ(list->exitCommand, CmdQuit);
}

TEST_F(PickListTest, MouseClicksScrollBarsAndButtons) {
    fill(30);
    make(PickLayout::Column, {10, 5, 29, 8}, 10); // 2 columns of 15, 4 rows shown
    list->frame().AddScrollBar(posRightSide, 1, 30);
    enableMouse();
    click(kButtonLeft, 21, 6); // item 17: column 2, row 2
    type("<Esc>");
    list->Process();
    EXPECT_EQ(list->GetChoice(), 17);

    click(kButtonLeft, 21, 6); // the current item: chosen as with Enter
    list->Process();
    EXPECT_EQ(list->exitCommand, CmdNewLine);

    click(kButtonLeft, 30, 8); // the down arrow of the bar: as Down
    click(kButtonLeft, 30, 5); // the up arrow: as Up
    click(kButtonLeft, 30, 5);
    click(kButtonRight, 15, 6); // the right button: as Esc
    list->Process();
    EXPECT_EQ(list->exitCommand, CmdQuit);
    EXPECT_EQ(list->GetChoice(), 16);

    click(kButtonLeft, 30, 7); // on the track: the item that place stands for
    type("<Esc>");
    list->Process();
    EXPECT_GT(list->GetChoice(), 16);

    int helps = 0;
    list->commandProcessor->SetHelpProc(
        [&](std::uint8_t, CommandWindow&, std::uint16_t) { ++helps; });
    click(kButtonLeft | kButtonRight, 15, 6);
    type("<Esc>");
    list->Process();
    EXPECT_EQ(helps, 1);
}

} // namespace
} // namespace brask
