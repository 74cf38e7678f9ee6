// The main menu on a headless screen: keys and clicks read through its command processor (every
// entry of the menu key table, the added Alt-X, the shell keys found after the menu's own, the
// mouse buttons, plain characters for the hot letters), the pull-downs as drawn (every one at its
// place with its items, frames, separators, shadows, colours and hot-letter cells), help
// requests, and the screen given back when levels close.
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brask {
namespace {

// Tests that drive the whole main menu: keys and clicks are queued on the terminal, Process reads
// them, and the last command, the chosen identifier and the screen cells are compared.
class MainMenuOnScreen : public MenuFixture {
protected:
    // Runs the menu's process over the keys; the script ending reads as Esc.
    Command run(std::initializer_list<KeyWord> keys) {
        // The keys are queued before Process starts, behind any clicks or keys a test has already
        // pushed, so the order of the pushes is the order in which the menu reads them.
        type(keys);
        menu.Process();
        return menu.lastCommand;
    }
};

// Compares the complete picture, the untouched x background included, so a cell drawn outside the
// bar or the pull-down fails as well as a wrong one inside.
TEST_F(MainMenuOnScreen, FilePullDownWithLoadHighlighted) {
    ASSERT_EQ(status, 0);
    menu.preselect(kMenuIdLoad);
    menu.drawMenu();
    const char* expected[] = {
        "  ►File◄    Edit     Code    Link     Run    Debug     Options    Macros        ",
        "xx┌──────────────────────┐xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Save              F2 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Load              F3 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Pick          Alt-F3 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Last File     Alt-F6 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Change Dir           │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Write To             │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ New                  │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Directory            │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Close Window      F5 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Open Window       F6 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Zoom Window       F9 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx├──────────────────────┤xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Oper. System  Alt-Z  │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx├──────────────────────┤xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx│ Quit          Alt-X  │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xx└──────────────────────┘xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    };
    for (int r = 1; r <= 19; ++r)
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;

    // Bar: text 1F, the highlighted entry with its markers 60, first letters 5E.
    EXPECT_EQ(attrAt(1, 1), 0x1F);
    // The highlight on the bar covers the two arrow markers as well: columns 3 and 8 hold the
    // arrows, 4 to 7 the word File.
    for (int c = 3; c <= 8; ++c)
        EXPECT_EQ(attrAt(1, c), 0x60) << c;
    EXPECT_EQ(attrAt(1, 13), 0x5E); // E of Edit
    EXPECT_EQ(attrAt(1, 14), 0x1F);
    // Pull-down: frame and items 70, hot letters 7E, the highlighted item whole in 4E.
    EXPECT_EQ(attrAt(2, 3), 0x70);
    EXPECT_EQ(attrAt(14, 3), 0x70);
    EXPECT_EQ(attrAt(3, 5), 0x7E); // S of Save
    EXPECT_EQ(attrAt(3, 6), 0x70);
    // The hot letter need not be the first one. The C belongs to Change Dir, so Close Window uses
    // its second word's i, seven columns after the C.
    EXPECT_EQ(attrAt(11, 12), 0x7E); // the i of Close Window
    // The bar of the highlighted item runs from frame to frame, columns 4 to 25 between the frame
    // columns 3 and 26, and its hot letter loses its own colour.
    for (int c = 4; c <= 25; ++c)
        EXPECT_EQ(attrAt(4, c), 0x4E) << c;
    // The shadow keeps the characters under it and recolours them in widget pair 4.
    EXPECT_EQ(attrAt(3, 27), 0x08);
    // The shadow is the frame's rectangle moved two columns right and one row down: the frame
    // covers columns 3 to 26 and rows 2 to 18, the shadow reaches column 28 and row 19.
    EXPECT_EQ(attrAt(18, 28), 0x08);
    EXPECT_EQ(attrAt(19, 5), 0x08);
    // Column 4 of the shadow's row lies before its first column, 5, and keeps the background
    // colour; so does the cell beside the frame's top row, checked next.
    EXPECT_EQ(attrAt(19, 4), 0x02);
    EXPECT_EQ(attrAt(2, 27), 0x02);
}

// A letter both moves the highlight and chooses, without Enter. The menu is still on the screen
// after Process returns, which lets the rows and colours be compared.
TEST_F(MainMenuOnScreen, TypedLetterChoosesThroughTheKeyTable) {
    menu.preselect(kMenuIdLoad);
    EXPECT_EQ(run({letterKey('i')}), CmdNewLine);
    EXPECT_EQ(menu.chosenIdentifier(), 56u);
    EXPECT_EQ(row(4),
              "xx│ Load              F3 │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(attrAt(11, 4), 0x4E); // Close Window now highlighted
    EXPECT_EQ(attrAt(4, 4), 0x70);
}

// Item 50 lies two pull-downs deep, so three Esc presses are needed: one for Editor Options, one
// for Options, and one on the bare bar to end the process.
TEST_F(MainMenuOnScreen, EscClosesOneLevelAtATimeAndGivesTheScreenBack) {
    menu.preselect(50);
    menu.drawMenu();
    EXPECT_EQ(cells(8, 57, 22), "┌────────────────────┐"); // Editor Options' frame
    EXPECT_EQ(run({kKeyEscape}), CmdQuit);                 // the script runs dry: Esc from then on
    // The first Esc gave back the screen under Editor Options, the second under Options.
    for (int r = 2; r <= 19; ++r)
        EXPECT_EQ(row(r), std::string(80, 'x')) << r;
    // The bar stays open as the one remaining level after the process ends; only closeMenu takes
    // it away.
    EXPECT_EQ(menu.navigator().openLevels().size(), 1u);

    // The second round queues exactly three Esc presses and a Return behind them, to show that the
    // process stops at the third and does not read ahead.
    menu.preselect(50);
    terminal.pushKey(kKeyEscape);
    terminal.pushKey(kKeyEscape);
    terminal.pushKey(kKeyEscape);
    terminal.pushKey(kKeyReturn); // never read: the third Esc ends the process
    menu.Process();
    EXPECT_EQ(menu.lastCommand, CmdQuit);
    // The unread Return is still waiting in the terminal's queue.
    EXPECT_TRUE(terminal.pending());
    menu.closeMenu();
    EXPECT_EQ(row(1), std::string(80, 'x'));
}

// Macros is the last entry of the bar, so the second Right wraps round to File, whose first item,
// Save, is then taken by Return.
TEST_F(MainMenuOnScreen, RightFromOptionsOpensMacrosThenFile) {
    menu.preselect(210);
    terminal.pushKey(kKeyRight);
    // The later keys are pushed only when the menu has used up the first Right. Queued together
    // with it, they would be read before the screen between the two moves could be looked at.
    onceIdle([this] {
        // After the first Right: Macros is open and Options' place is given back.
        EXPECT_EQ(cells(3, 66, 14), "│ Load       │");
        // Options' frame starts at column 55 and Macros' at 66, so columns 56 to 65 were covered
        // before and must show the background again.
        EXPECT_EQ(cells(3, 56, 10), "xxxxxxxxxx");
        terminal.pushKey(kKeyRight);
        terminal.pushKey(kKeyReturn);
    });
    EXPECT_EQ(run({}), CmdNewLine);
    EXPECT_EQ(menu.chosenIdentifier(), kMenuIdSave);
}

// Item 208 is Run, the first item that can be highlighted. Up wraps past the label above it to the
// last item, and the third Down jumps from Parameters over the Other Programs label to the first
// program.
TEST_F(MainMenuOnScreen, DisabledLabelsAreDrawnDisabledAndSkipped) {
    menu.preselect(208);
    EXPECT_EQ(run({kKeyUp, kKeyDown, kKeyDown, kKeyDown, kKeyReturn}), CmdNewLine);
    EXPECT_EQ(menu.chosenIdentifier(), 70u); // Edit Programs, Run, Parameters, Program 1
    // A disabled label has one colour over its whole width, with no hot letter picked out.
    EXPECT_EQ(attrAt(3, 40), 0x78);          // " Your Code:" whole in the disabled pair
    EXPECT_EQ(attrAt(3, 41), 0x78);
    EXPECT_EQ(cells(8, 39, 19), "  Other Programs:  ");
    menu.preselect(208);
    EXPECT_EQ(run({letterKey(' '), kKeyReturn}),
              CmdNewLine); // the blank is refused, Enter takes Run
    EXPECT_EQ(menu.chosenIdentifier(), 208u);
}

// A click on the bar opens a pull-down and the process goes on; a click that hits neither bar nor
// pull-down ends it with CmdMouse.
TEST_F(MainMenuOnScreen, ClickOnABarEntryOpensItsPullDownAndOutsideEnds) {
    menu.drawMenu();
    click(23, 1); // Code
    onceIdle([this] {
        EXPECT_EQ(cells(3, 21, 24), "│ Compile       Alt-F9 │");
        click(60, 20);
    });
    EXPECT_EQ(run({}), CmdMouse);
    // Nothing was chosen here, yet the identifier is that of Compile, the item highlighted when
    // the click outside ended the process.
    EXPECT_EQ(menu.chosenIdentifier(), 206u);
    // The click waits in the terminal until Process runs, so preselecting afterwards still opens
    // File in time. One click chooses New although Load was highlighted, unlike in the list menu
    // further down.
    click(12, 9); // New in the File pull-down
    menu.preselect(kMenuIdLoad);
    EXPECT_EQ(run({}), CmdNewLine);
    EXPECT_EQ(menu.chosenIdentifier(), 6u);
}

// Three requests are expected: F1 on Save, both mouse buttons on Save, and F1 on Load after Down.
// Each reports the number of the item highlighted at that moment, and none of them ends the
// process.
TEST_F(MainMenuOnScreen, HelpAsksForTheHighlightedItem) {
    menu.preselect(kMenuIdSave);
    terminal.pushKey(kKeyF1);
    // The left button alone at this place would be a click outside the menu and end the process.
    // The right button joins it before the release, so the press is taken as a request for help.
    terminal.push(MouseEvent{kButtonLeft, 40, 20});
    terminal.push(MouseEvent{kButtonLeft | kButtonRight, 40, 20});
    terminal.push(MouseEvent{0, 40, 20});
    terminal.pushKey(kKeyDown);
    terminal.pushKey(kKeyF1);
    EXPECT_EQ(run({}), CmdQuit);
    EXPECT_EQ(helpNumbers, (std::vector<std::uint16_t>{3, 3, 205}));
}

// Commands the menu has no use for itself end the process and are handed on as they are in
// lastCommand. The same menu can be processed again straight afterwards.
TEST_F(MainMenuOnScreen, ShellKeysAndAltXEndTheProcess) {
    menu.preselect(kMenuIdSave);
    EXPECT_EQ(run({kKeyAltF}), 205);
    EXPECT_EQ(run({kKeyAltXWord}), 202);
    EXPECT_EQ(run({0x3D00}), 213); // F3
}

// The values are set before drawMenu, which puts the current ones into the item texts at the right
// edge of each item.
TEST_F(MainMenuOnScreen, SettingItemsShowCurrentValues) {
    values.smartTabs = true;
    values.tabSize = 4;
    values.wordWrap = true;
    values.rightMargin = 132;
    values.tallScreen = true;
    values.makeBackups = false;
    values.mouseEnabled = false;
    values.externalPrograms = {"/usr/local/bin/list.sh -S", std::string(40, 'a') + "xyz",
                               "make -C /src"};
    menu.preselect(50);
    menu.drawMenu();
    const char* editorOptions[] = {
        " Tabs:        Smart ", " Tab Size:        4 ", " Word Wrap:     Yes ",
        " Right Margin:  132 ", " Screen Lines:43/50 ", " Make Backups:   No ",
        " Mouse Enabled:  No ",
    };
    // Seven items stand on rows 9 to 15, and 20 columns from 58 on are the inside of the frame,
    // whose sides are at columns 57 and 78.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cells(9 + i, 58, 20), editorOptions[i]) << i;

    menu.preselect(70);
    menu.drawMenu();
    // Of the 25 characters of this command only the bare program name is shown: directory,
    // extension and argument are dropped.
    EXPECT_EQ(cells(10, 39, 19), " list              ");
    // The name of 43 characters is cut to 15, twelve a's and xyz, so its end survives and not only
    // its beginning.
    EXPECT_EQ(cells(11, 39, 19), " aaaaaaaaaaaaxyz   ");
    // Twelve characters fit, and the command appears whole, with its argument and slash.
    EXPECT_EQ(cells(12, 39, 19), " make -C /src      ");
}

// A one-level framed list like the pick-list menu: hot letters only highlight, a click chooses
// only the item already highlighted, sideways keys do nothing, Esc ends at once.
class ListMenuTest : public MenuFixture {
protected:
    // The rectangle is the inside of the list, columns 6 to 22 and rows 7 to 9; the frame is drawn
    // around it, from column 5 and row 6. The base class has already built the screen, colours and
    // commands used here.
    ListMenuTest()
        : list(screen, {6, 7, 22, 9}, block.widgetColours, MenuOrientation::Vertical,
               kFrameCharsDefault) {
        // The two masks share no bit and together cover all eight, so the options come out as 0x29
        // whatever the menu's defaults are.
        list.optionsOn(0x29);
        list.optionsOff(0xD6);
        // The numbers after the text are the item's row, the column of its hot letter and its
        // identifier.
        list.addItem("alpha.pas", 1, 1, 1);
        list.addItem("beta.pas", 2, 1, 2);
        list.addItem("Load a File", 3, 1, 3);
        list.SetCommandProcessor(&commands.processor);
        list.preselect(2);
    }
    Command run(std::initializer_list<KeyWord> keys) {
        type(keys);
        list.Process();
        return list.lastCommand;
    }
    Menu list;
};

TEST_F(ListMenuTest, HotLettersHighlightAndClicksChooseTheHighlightedItem) {
    ASSERT_EQ(list.options(), 0x29);
    // The letter l moves the highlight from beta.pas to Load a File and Right is ignored; it is
    // Return that chooses. With a letter that chose at once, Return would be left unread.
    EXPECT_EQ(run({letterKey('l'), kKeyRight, kKeyReturn}), CmdNewLine);
    EXPECT_EQ(list.chosenIdentifier(), 3u);
    EXPECT_EQ(cells(6, 5, 19), "╒═════════════════╕");
    EXPECT_EQ(cells(7, 5, 19), "│ alpha.pas       │");

    click(10, 7); // alpha: highlighted only
    click(5, 8);  // the frame: nothing
    click(10, 7); // alpha again: chosen
    EXPECT_EQ(run({}), CmdNewLine);
    EXPECT_EQ(list.chosenIdentifier(), 1u);

    std::vector<std::uint16_t> asked;
    commands.processor.SetHelpProc(
        [&](std::uint8_t, CommandWindow&, std::uint16_t number) { asked.push_back(number); });
    // The number belongs to the list as a whole, so F1 asks for 321 whichever item is highlighted.
    list.SetHelpIndex(321); // without per-item help the list's own number is asked for
    type({kKeyF1});
    click(40, 20);
    EXPECT_EQ(run({}), CmdMouse);
    EXPECT_EQ(asked, std::vector<std::uint16_t>{321});
    EXPECT_EQ(run({kKeyEscape}), CmdQuit);
    list.closeMenu();
    EXPECT_EQ(row(6), std::string(80, 'x'));
}

// The rectangle given is larger than needed. Fitting shrinks it to the two rows and to the longest
// text: nine characters and a blank on each side make 11 columns, 13 with the frame. The x behind
// each frame line shows that nothing was drawn further right.
TEST_F(ListMenuTest, FitsToItsItems) {
    Menu macros(screen, {55, 7, 74, 16}, block.widgetColours, MenuOrientation::Vertical,
                kFrameCharsDefault);
    macros.addItem("Macro 1", 1, 7, 1);
    macros.addItem("Long name", 2, 1, 2);
    // Fitting measures the items already added, so it comes after the last addItem and before the
    // first drawing.
    macros.fitToItems();
    macros.drawMenu();
    EXPECT_EQ(cells(6, 54, 14), "╒═══════════╕x");
    EXPECT_EQ(cells(9, 54, 14), "╘═══════════╛x");
    macros.closeMenu();
    EXPECT_EQ(row(9), std::string(80, 'x'));
}

// Each case breaks one rule while building a menu. The error is kept in buildStatus, reported
// through errorProc, and makes Process return CmdError without drawing anything.
TEST_F(ListMenuTest, BuildErrorsAreReportedOnceAndStopTheMenu) {
    struct Case {
        const char* what;
        std::function<void(Menu&)> build;
        std::uint16_t status;
        const char* message;
    } const cases[] = {
        {"too many items",
         [](Menu& m) {
             // The loop includes the limit itself, so it adds exactly one item more than a level
             // holds.
             for (int i = 0; i <= static_cast<int>(kMenuMaxItemsPerLevel); ++i)
                 m.addItem("item", i + 1, 1, static_cast<std::uint32_t>(i + 1));
         },
         kMenuErrNoMemory, "Insufficient memory"},
        {"pull-down without an item",
         [](Menu& m) {
             // A pull-down hangs on an item added before it, and this menu has none yet.
             m.addPullDown({2, 3, 10, 5}, MenuOrientation::Vertical, kMenuSingleFrame);
         },
         kMenuErrOutOfOrder, "Menu built out of order"},
        {"pull-down off the screen",
         [](Menu& m) {
             m.addItem("x", 1, 1, 1);
             // The inside ends at column 80, which leaves the right side of the frame no column on
             // an 80-column screen.
             m.addPullDown({70, 3, 80, 5}, MenuOrientation::Vertical, kMenuSingleFrame);
             // Building goes on after the error; the single expected message shows that later
             // calls neither report again nor replace the first status.
             m.addItem("y", 1, 1, 2);
         },
         kMenuErrBadRect, "Invalid menu coordinates"},
    };
    for (const Case& c : cases) {
        Menu bad(screen, {1, 1, 80, 1}, block.widgetColours, MenuOrientation::Horizontal);
        std::vector<std::string> messages;
        // The handler is set before the items are added, because errors are reported during
        // building and not first in Process.
        bad.errorProc = [&](std::uint8_t, ErrorCode&, std::string_view text) {
            messages.emplace_back(text);
        };
        bad.SetCommandProcessor(&commands.processor);
        c.build(bad);
        EXPECT_EQ(bad.buildStatus(), c.status) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
        bad.Process();
        EXPECT_EQ(bad.lastCommand, CmdError) << c.what;
        EXPECT_FALSE(bad.menuOnScreen()) << c.what;
    }
}

class MainMenuKeys : public MenuFixture {};

// Asks the command processor directly, with no menu running. Several keys share a command: Up,
// Ctrl-E and Ctrl-W all give 12, while Ctrl-Q followed by Ctrl-R gives the same 8 as Home.
TEST_F(MainMenuKeys, EveryKeyGivesItsCommand) {
    constexpr KeyWord kHome = 0x4700, kEnd = 0x4F00;
    constexpr KeyWord kCtrlE = 0x1205, kCtrlW = 0x1117, kCtrlX = 0x2D18, kCtrlZ = 0x2C1A;
    constexpr KeyWord kCtrlS = 0x1F13, kCtrlD = 0x2004, kCtrlQ = 0x1011;
    constexpr KeyWord kCtrlR = 0x1312, kCtrlC = 0x2E03;
    struct Case {
        std::vector<KeyWord> keys;
        Command command;
    } const cases[] = {
        {{kKeyUp}, 12},        {{kKeyDown}, 13},      {{kKeyLeft}, 10},  {{kKeyRight}, 11},
        {{kKeyF1}, 31},        {{kHome}, 8},          {{kEnd}, 9},       {{kCtrlE}, 12},
        {{kCtrlW}, 12},        {{kCtrlX}, 13},        {{kCtrlZ}, 13},    {{kCtrlS}, 10},
        {{kCtrlD}, 11},        {{kKeyEscape}, 4},     {{kKeyReturn}, 3}, {{kCtrlQ, kCtrlR}, 8},
        {{kCtrlQ, kCtrlC}, 9}, {{kKeyAltXWord}, 202}, {{kKeyAltF}, 205}, {{kKeyAltE}, 212},
        {{0x3D00}, 213},                                               // F3
        {{0x7000}, 242},       {{0x6D00}, 249},       {{0x4000}, 235}, // Alt-F9, Alt-F6, F6
        {{letterKey('w')}, 1}, {{letterKey(' ')}, 1},
    };
    for (const Case& c : cases) {
        // Both words of a pair are queued first, since a single GetCommand call has to read them
        // and return one command. A key left over would upset the next case.
        for (KeyWord key : c.keys)
            terminal.pushKey(key);
        KeyWord key = 0;
        EXPECT_EQ(commands.processor.GetCommand(key), c.command) << std::hex << c.keys.front();
    }
}

// The right button gives the command of Esc, 4, and both buttons together that of F1, 31; the left
// button has one of its own.
TEST_F(MainMenuKeys, MouseButtonsChooseCloseAndAskForHelp) {
    const std::pair<std::uint8_t, Command> cases[] = {
        {kButtonLeft, 6}, {kButtonRight, 4}, {kButtonLeft | kButtonRight, 31}};
    for (auto [buttons, command] : cases) {
        terminal.push(MouseEvent{buttons, 40, 20});
        // The release lets the next case start with no button held; otherwise left followed by
        // right could look like both together.
        terminal.push(MouseEvent{0, 40, 20});
        KeyWord key = 0;
        EXPECT_EQ(commands.processor.GetCommand(key), command) << int(buttons);
    }
}

class MainMenuPullDowns : public MenuFixture {};

struct PullDownCase {
    std::uint32_t open;                        // the item preselected, which opens its pull-down
    int left;                                  // first column of the frame
    std::vector<const char*> box;              // the frame rows from row 2 on
    // The highlighted item is left out, because it is drawn whole in the highlight colour: Save on
    // row 3 is not listed in the first case.
    std::vector<std::pair<int, int>> hotCells; // (row, column) shown in the hot-letter colour
};

// Opens each pull-down by preselecting one of its items, then compares the frame and texts row by
// row and the colour of every cell inside the frame.
TEST_F(MainMenuPullDowns, AreDrawnAtTheirPlacesWithTheirItems) {
    const PullDownCase cases[] = {
        {kMenuIdSave,
         3,
         {"┌──────────────────────┐", "│ Save              F2 │", "│ Load              F3 │",
          "│ Pick          Alt-F3 │", "│ Last File     Alt-F6 │", "│ Change Dir           │",
          "│ Write To             │", "│ New                  │", "│ Directory            │",
          "│ Close Window      F5 │", "│ Open Window       F6 │", "│ Zoom Window       F9 │",
          "├──────────────────────┤", "│ Oper. System  Alt-Z  │", "├──────────────────────┤",
          "│ Quit          Alt-X  │", "└──────────────────────┘"},
         {{4, 5},
          {5, 5},
          {6, 6},
          {7, 5},
          {8, 5},
          {9, 5},
          {10, 5},
          {11, 12},
          {12, 7},
          {13, 5},
          {15, 5},
          {17, 5}}},
        {206,
         21,
         {"┌──────────────────────┐", "│ Compile       Alt-F9 │", "├──────────────────────┤",
          "│ Parameters           │", "│ Swap Screen   Alt-F5 │", "│ Info on File  Alt-I  │",
          "└──────────────────────┘"},
         {{5, 23}, {6, 23}, {7, 23}}},
        {207,
         29,
         {"┌─────────────────────┐", "│ Link         Alt-F2 │", "├─────────────────────┤",
          "│ Parameters          │", "│ EXE2BIN             │", "└─────────────────────┘"},
         {{5, 31}, {6, 31}}},
        {208,
         38,
         {"┌───────────────────┐", "│  Your Code:       │", "├───────────────────┤",
          "│ Run    Alt-F4     │", "│ Parameters        │", "╞═══════════════════╡",
          "│  Other Programs:  │", "├───────────────────┤", "│ DIR               │",
          "│ FORMAT A:         │", "│ FORMAT B:         │", "│ Edit Programs     │",
          "└───────────────────┘"},
         {{6, 40}, {13, 40}}},
        {54,
         45,
         {"┌────────────────────────┐", "│ Run External Debugger  │", "├────────────────────────┤",
          "│ Show Errors  Alt-Q     │", "│ Next Error   Alt-F7    │", "│ Prev. Error  Alt-F8    │",
          "│ Clear Errors           │", "└────────────────────────┘"},
         {{5, 47}, {6, 47}, {7, 47}, {8, 47}}},
        {210,
         55,
         {"┌────────────────────┐", "│ Directories        │", "│ Compiler/Assembler │",
          "│ Load Options File  │", "│ Write Options File │", "│ Editor Options     │",
          "└────────────────────┘"},
         {{4, 57}, {5, 57}, {6, 57}, {7, 57}}},
        {211,
         66,
         {"┌────────────┐", "│ Load       │", "│ Save       │", "│ Edit       │", "│ Run        │",
          "└────────────┘"},
         {{4, 68}, {5, 68}, {6, 68}}},
        {61,
         57,
         {"┌────────────────────┐", "│ Tabs:        Fixed │", "│ Tab Size:        8 │",
          "│ Word Wrap:      No │", "│ Right Margin:   70 │", "│ Screen Lines:   25 │",
          "│ Make Backups:  Yes │", "│ Mouse Enabled: Yes │", "└────────────────────┘"},
         {{9, 59}, {10, 63}, {11, 59}, {12, 59}, {13, 66}, {14, 64}}},
    };
    for (const PullDownCase& c : cases) {
        SCOPED_TRACE(c.open);
        menu.preselect(c.open);
        menu.drawMenu();
        // Item 61 lies in Editor Options, which opens below its entry on row 7 of Options; the
        // others hang directly under the bar.
        const int top = c.open == 61 ? 8 : 2;
        for (std::size_t i = 0; i < c.box.size(); ++i) {
            const std::string expected = c.box[i];
            // The width counts glyphs and not bytes, since a frame character takes several bytes
            // in UTF-8.
            const int width = static_cast<int>(utf8Glyphs(expected).size());
            EXPECT_EQ(cells(top + static_cast<int>(i), c.left, width), expected) << i;
        }
        // For File the left side is 3 and the box 24 glyphs wide, which puts the right side at
        // column 26.
        const int right = c.left + static_cast<int>(utf8Glyphs(c.box[0]).size()) - 1;
        constexpr std::uint8_t hot = 0x7E; // the same in Editor Options as in the others
        for (int r = top + 1; r < top + static_cast<int>(c.box.size()) - 1; ++r)
            for (int col = c.left + 1; col < right; ++col) {
                const bool expectHot = std::find(c.hotCells.begin(), c.hotCells.end(),
                                                 std::pair{r, col}) != c.hotCells.end();
                // The comparison works both ways: a listed cell must have the hot-letter colour,
                // and any other cell inside the frame must not.
                EXPECT_EQ(attrAt(r, col) == hot, expectHot) << r << "," << col;
            }
        // Gives the screen back before the next pull-down is drawn, so each case starts from the
        // plain background.
        menu.closeMenu();
    }
}

} // namespace
} // namespace brask
