// The shell's menu loop: opening at an item with Enter, the stuffed shortcut keys running the
// menu's own path, items that keep the user in the menu, shell keys inside the menu, the disabled
// Tab Size, Screen Lines, and the maps from commands and clicks to menu openings.
#include "menu_fixture.h"
#include "shell/menu_loop.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace brask {
namespace {

class MenuLoopTest : public MenuFixture {
protected:
    MenuLoopTest()
        : loop{screen,
               menu,
               commands.processor,
               state,
               [this] { return smartTabs; },
               [this] { return mouseEnabled; },
               {}} {
        addBasicMenuActions(loop, extendedLines);
        // Every other item records that it ran.
        for (std::uint32_t id : {205u, 206u, 4u, 56u, 50u, 51u, 59u})
            if (!loop.actions.count(id)) loop.actions[id] = [this, id] { ran.push_back(id); };
    }

    ShellState state;
    bool smartTabs = false;
    bool mouseEnabled = true;
    std::uint8_t extendedLines = 0;
    std::vector<std::uint32_t> ran;
    MenuLoop loop;
};

TEST_F(MenuLoopTest, OpensAtAnItemWithEnterAndCloses) {
    runMenu(loop, kMenuIdLoad, true); // F3: Load chosen at once
    EXPECT_EQ(ran, std::vector<std::uint32_t>{205});
    EXPECT_FALSE(menu.menuOnScreen());
    EXPECT_FALSE(state.clockPaused);
    EXPECT_EQ(row(1), std::string(80, 'x')); // the screen under the menu is back
    EXPECT_EQ(row(4), std::string(80, 'x'));
}

TEST_F(MenuLoopTest, StuffedShortcutRunsTheMenusOwnPath) {
    ASSERT_TRUE(stuffMenuShortcut(screen, CmdCompileKey));
    // The edit loop reads Alt-C, which opens the menu at Compile; the menu then reads "C".
    ASSERT_EQ(screen.readKeyWord(), kKeyAltC);
    runMenu(loop, CmdMenuCode, false);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{206});
    EXPECT_FALSE(stuffMenuShortcut(screen, CmdMenuCode));

    const std::map<Command, std::pair<KeyWord, char>> expected = {
        {CmdCompileKey, {kKeyAltC, 'C'}},   {CmdLinkKey, {kKeyAltL, 'L'}},
        {CmdNextErrorKey, {kKeyAltD, 'N'}}, {CmdPrevErrorKey, {kKeyAltD, 'P'}},
        {CmdRunKey, {kKeyAltR, 'R'}},       {CmdShowErrorsKey, {kKeyAltD, 'S'}},
        {CmdFileInfoKey, {kKeyAltC, 'I'}},
    };
    for (const auto& [command, keys] : expected) {
        const MenuShortcut* s = findMenuShortcut(command);
        ASSERT_NE(s, nullptr) << command;
        EXPECT_EQ(s->menuKey, keys.first) << command;
        EXPECT_EQ(s->letter, keys.second) << command;
    }
}

TEST_F(MenuLoopTest, StayItemsReopenTheMenuAtTheSamePlace) {
    loop.actions[50] = [this] {
        ran.push_back(50);
        values.smartTabs = !values.smartTabs;
    };
    type({letterKey('t')}); // Tabs, in Editor Options
    onceIdle([this] {
        // The menu is open again, at Tabs, showing the new value.
        EXPECT_EQ(cells(9, 58, 20), " Tabs:        Smart ");
        EXPECT_EQ(attrAt(9, 58), 0x4E);
        type({kKeyEscape, kKeyEscape, kKeyEscape});
    });
    runMenu(loop, 50, false);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{50});
    EXPECT_FALSE(state.stayInMenu);
    EXPECT_FALSE(menu.menuOnScreen());
}

TEST_F(MenuLoopTest, ShellKeysInsideTheMenu) {
    type({kKeyAltF, 0x3D00}); // Alt-F moves to the File pull-down, F3 chooses Load
    runMenu(loop, 206, false);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{205});

    ran.clear();
    type({kKeyAltE}); // Alt-E: "Edit" is chosen and the menu closes
    runMenu(loop, 0, false);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(menu.menuOnScreen());
    EXPECT_FALSE(terminal.pending());

    type({kKeyAltXWord});
    runMenu(loop, 0, false);
    EXPECT_TRUE(state.quitRequested);

    type({0x6D00}); // Alt-F6 in the menu: closes it and hands Last File to the edit loop
    runMenu(loop, 0, false);
    EXPECT_EQ(screen.readKeyWord(), kKeyAltF6);
}

TEST_F(MenuLoopTest, TabSizeIsDisabledWithSmartTabs) {
    smartTabs = true;
    // Word Wrap keeps the menu open: three Esc close it again.
    type({kKeyDown, kKeyReturn, kKeyEscape, kKeyEscape, kKeyEscape});
    runMenu(loop, 50, false);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{59}); // Down skipped Tab Size to Word Wrap
    EXPECT_TRUE(menu.itemDisabled(kMenuIdTabSize));

    smartTabs = false;
    ran.clear();
    type({kKeyDown, kKeyReturn, kKeyEscape, kKeyEscape, kKeyEscape});
    runMenu(loop, 50, false);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{51});
}

TEST_F(MenuLoopTest, BasicActions) {
    runMenu(loop, kMenuIdSave, true);
    EXPECT_EQ(screen.readKeyWord(), kKeyF2);
    runMenu(loop, 62, true);
    EXPECT_EQ(screen.readKeyWord(), kKeyAltF6);
    runMenu(loop, 56, true);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{56});
    EXPECT_TRUE(state.leaveEditLoop);
    runMenu(loop, 9, true);
    EXPECT_TRUE(state.quitRequested);
}

TEST_F(MenuLoopTest, MenuOpeningsFromCommandsAndClicks) {
    EXPECT_EQ(menuRequestFor(CmdMenuBar), (MenuRequest{0, false}));
    EXPECT_EQ(menuRequestFor(CmdMenuDebug), (MenuRequest{209, false}));
    EXPECT_EQ(menuRequestFor(CmdLoadFile), (MenuRequest{205, true}));
    EXPECT_EQ(menuRequestFor(CmdPickFile), (MenuRequest{4, true}));
    EXPECT_EQ(menuRequestFor(CmdOsShell), (MenuRequest{8, true}));
    EXPECT_FALSE(menuRequestFor(CmdZoomWindow));

    // A click on a word as the closed bar shows it (or on the cell either side) opens that word's
    // pull-down: every letter of every word, and the blanks between them open nothing.
    const std::pair<int, std::uint32_t> bar[] = {
        {2, 0},    {3, 205},  {4, 205},  {8, 205},  {9, 0},    {11, 212}, {12, 212}, {16, 212},
        {17, 0},   {21, 206}, {25, 206}, {29, 207}, {33, 207}, {34, 0},   {36, 208}, {37, 208},
        {40, 208}, {41, 0},   {44, 209}, {48, 209}, {52, 210}, {58, 210}, {59, 210}, {60, 0},
        {63, 211}, {68, 211}, {69, 211}, {70, 0},   {71, 0}};
    for (auto [column, id] : bar)
        EXPECT_EQ(menuBarClick(column), (MenuRequest{id, false})) << column;
    const std::pair<int, std::uint32_t> bottom[] = {{1, 0},   {8, 0},   {10, 3}, {16, 3}, {19, 205},
                                                    {28, 55}, {36, 55}, {39, 1}, {45, 1}, {46, 0}};
    for (auto [column, id] : bottom)
        EXPECT_EQ(keyHelpLineClick(column), (MenuRequest{id, true})) << column;
}

TEST_F(MenuLoopTest, HungUpTerminalClosesTheMenu) {
    loop.actions[50] = [this] { ran.push_back(50); }; // an item that keeps the menu open
    runMenu(loop, 50, true);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{50});
    EXPECT_TRUE(screen.hungUp());
    EXPECT_FALSE(menu.menuOnScreen());
}

class ScreenLinesTest : public MenuFixture {
protected:
    ScreenLinesTest() : MenuFixture(ScreenSize{80, 50}) {}
};

TEST_F(ScreenLinesTest, SwitchesWithOneWindowOnly) {
    bool extended = false;
    EXPECT_TRUE(toggleScreenLines(screen, 1, extended, true));
    EXPECT_EQ(screen.rows(), 50);
    EXPECT_TRUE(extended);
    values.tallScreen = screen.tallScreenActive();
    menu.preselect(kMenuIdScreenLines);
    menu.drawMenu();
    EXPECT_EQ(cells(13, 58, 20), " Screen Lines:43/50 ");
    menu.closeMenu();

    EXPECT_FALSE(toggleScreenLines(screen, 2, extended, true)); // two windows: nothing
    EXPECT_EQ(screen.rows(), 50);
    EXPECT_TRUE(toggleScreenLines(screen, 1, extended, true));
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_FALSE(extended);

    extended = true; // a stored mode is not what counts: the screen really is at 25 rows
    toggleScreenLines(screen, 1, extended, true);
    EXPECT_EQ(screen.rows(), 50);
}

TEST_F(MenuLoopTest, ScreenLinesOnATerminalTooSmallStaysAt25) {
    runMenu(loop, kMenuIdScreenLines, true);
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_EQ(extendedLines, 0);
    EXPECT_TRUE(state.leaveEditLoop);
}

} // namespace
} // namespace brask
