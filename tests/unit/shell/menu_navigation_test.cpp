// The main menu's behaviour without a screen: hot letters, disabled items, moving along the bar,
// Esc one level at a time, clicks and help numbers.
#include "shell/menu_main.h"
#include "shell/menu_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

// Records what the navigator asks to be drawn.
struct RecordingView : MenuView {
    std::vector<std::string> events;
    void openLevel(MenuLevel& level) override {
        events.push_back("open " + std::to_string(level.interior.left));
    }
    void closeLevel(MenuLevel& level) override {
        events.push_back("close " + std::to_string(level.interior.left));
    }
    void redrawItem(MenuLevel&, int) override {}
};

class MainMenuNavigation : public ::testing::Test {
protected:
    MainMenuNavigation() : tree({1, 1, 80, 1}, MenuOrientation::Horizontal, {}), nav(tree, view) {
        addMainMenuItems(tree, MainMenuColours{});
        nav.optionsOn(0xEF);
        nav.optionsOff(0x10);
        tree.find(kMenuIdYourCode)->disabled = true;
        tree.find(kMenuIdOtherPrograms)->disabled = true;
    }
    MenuStep key(Command command, char ch = 0) {
        return nav.handle(command, static_cast<KeyWord>(static_cast<std::uint8_t>(ch)), 1, 1);
    }
    MenuStep type(char ch) { return key(CmdMenuCharacter, ch); }
    std::uint32_t highlighted() const { return nav.highlightedIdentifier(); }
    int depth() const { return static_cast<int>(nav.openLevels().size()); }

    MenuTree tree;
    RecordingView view;
    MenuNavigator nav;
};

TEST_F(MainMenuNavigation, BuildsWithoutError) {
    EXPECT_EQ(tree.status(), 0);
    EXPECT_EQ(tree.root().items.size(), 8u);
    EXPECT_EQ(tree.find(kMenuIdFile)->pullDown->items.size(), 13u);
    EXPECT_EQ(tree.find(32)->pullDown->interior, (MenuRect{58, 9, 77, 15}));
}

TEST_F(MainMenuNavigation, HotLettersGoRoundTheLevel) {
    struct Case {
        std::uint32_t start;
        char letter;
        std::uint32_t chosen;
    } const cases[] = {
        {kMenuIdLoad, 'w', 5},           // Write To: the first W after Load
        {9, 's', 3},                     // from Quit round to Save
        {kMenuIdLoad, 'i', 56},          // the i of Close Window
        {kMenuIdLoad, 'a', 62},          // the second character of Last File
        {kMenuIdLoad, 'l', kMenuIdLoad}, // round the whole level back to Load itself
        {50, 'b', 53},                   // Make Backups inside Editor Options
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(nav.preselect(c.start));
        MenuStep step = type(c.letter);
        EXPECT_EQ(step.kind, MenuStep::End) << c.letter;
        EXPECT_EQ(step.command, CmdMenuChoose) << c.letter;
        EXPECT_EQ(nav.chosenIdentifier(), c.chosen) << c.letter;
    }
    nav.preselect(kMenuIdLoad);
    EXPECT_EQ(type('x').kind, MenuStep::Continue); // no item has X
    EXPECT_EQ(highlighted(), kMenuIdLoad);
}

TEST_F(MainMenuNavigation, HotLetterOfABarEntryOpensItsPullDown) {
    EXPECT_EQ(type('o').kind, MenuStep::Continue);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(), 210u);
    EXPECT_EQ(type('e').kind, MenuStep::Continue); // "Editor Options" opens its own pull-down
    EXPECT_EQ(depth(), 3);
    EXPECT_EQ(highlighted(), 50u);
}

TEST_F(MainMenuNavigation, DisabledLabelsAreSkippedAndRefuseTheirHotLetter) {
    nav.preselect(208); // Run pull-down at "Run"
    EXPECT_EQ(type(' ').kind, MenuStep::Continue);
    EXPECT_EQ(highlighted(), 208u);
    key(CmdMenuUp); // over " Your Code:" round to "Edit Programs"
    EXPECT_EQ(highlighted(), 73u);
    key(CmdMenuDown);
    EXPECT_EQ(highlighted(), 208u);
    key(CmdMenuDown);
    key(CmdMenuDown); // Parameters, then over " Other Programs:" to Program 1
    EXPECT_EQ(highlighted(), 70u);
    key(CmdMenuFirst);
    EXPECT_EQ(highlighted(), 208u);
}

TEST_F(MainMenuNavigation, RightFromOptionsOpensMacrosAndWrapsToFile) {
    nav.preselect(210);
    key(CmdMenuRight);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(), 211u);
    key(CmdMenuRight);
    EXPECT_EQ(highlighted(), 3u); // File pull-down at Save
    key(CmdMenuLeft);
    EXPECT_EQ(highlighted(), 211u);
}

TEST_F(MainMenuNavigation, EscClosesOneLevelAtATime) {
    nav.preselect(50); // Editor Options open inside Options
    EXPECT_EQ(depth(), 3);
    EXPECT_EQ(key(CmdMenuEscape).kind, MenuStep::Continue);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(), 32u);
    EXPECT_EQ(key(CmdMenuEscape).kind, MenuStep::Continue);
    EXPECT_EQ(depth(), 1);
    MenuStep last = key(CmdMenuEscape);
    EXPECT_EQ(last.kind, MenuStep::End);
    EXPECT_EQ(last.command, CmdMenuEscape);
}

TEST_F(MainMenuNavigation, SidewaysOverEditOpensTheNextPullDown) {
    nav.preselect(3);
    key(CmdMenuRight); // Edit has no pull-down: only the bar is open
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(highlighted(), kMenuIdEdit);
    key(CmdMenuRight); // the pull-down that could not open opens at the next entry
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(), 206u);
    key(CmdMenuEscape);
    key(CmdMenuRight); // a plain move along the bar opens nothing
    EXPECT_EQ(depth(), 1);
    key(CmdMenuDown);
    EXPECT_EQ(highlighted(), 207u);
}

TEST_F(MainMenuNavigation, Clicks) {
    struct Case {
        const char* what;
        std::uint32_t start;
        int column, row;
        MenuStep::Kind kind;
        Command command;
        std::uint32_t highlighted;
        int depth;
    } const cases[] = {
        {"bar entry opens", kMenuIdFile, 23, 1, MenuStep::Continue, 0, 206, 2},
        {"bar entry Edit chooses", kMenuIdFile, 13, 1, MenuStep::End, 3, kMenuIdEdit, 1},
        {"bar between entries", kMenuIdFile, 10, 1, MenuStep::Continue, 0, kMenuIdFile, 1},
        {"enabled item chooses", kMenuIdLoad, 10, 9, MenuStep::End, 3, 6, 2},
        {"separator row", kMenuIdLoad, 10, 14, MenuStep::Continue, 0, kMenuIdLoad, 2},
        {"frame", kMenuIdLoad, 3, 5, MenuStep::Continue, 0, kMenuIdLoad, 2},
        {"disabled label", 208, 45, 3, MenuStep::Continue, 0, 208, 2},
        {"outside", kMenuIdLoad, 60, 20, MenuStep::End, 6, kMenuIdLoad, 2},
        {"lower level closes the upper", 50, 60, 5, MenuStep::End, 3, 29, 2},
    };
    for (const Case& c : cases) {
        nav.closeAllPullDowns();
        nav.preselect(c.start);
        MenuStep step = nav.handle(CmdMenuClick, kMouseLeft, c.column, c.row);
        EXPECT_EQ(step.kind, c.kind) << c.what;
        if (step.kind == MenuStep::End) {
            EXPECT_EQ(step.command, c.command) << c.what;
        }
        EXPECT_EQ(highlighted(), c.highlighted) << c.what;
        EXPECT_EQ(depth(), c.depth) << c.what;
    }
}

TEST_F(MainMenuNavigation, HelpAsksForTheHighlightedIdentifier) {
    nav.preselect(3);
    MenuStep step = key(CmdMenuHelp);
    EXPECT_EQ(step.kind, MenuStep::Help);
    EXPECT_EQ(step.helpNumber, 3u);
    EXPECT_EQ(depth(), 2); // the menu stays open
    nav.optionsOff(moItemHelp);
    nav.setHelpNumber(700);
    EXPECT_EQ(key(CmdMenuHelp).helpNumber, 700u);
}

TEST_F(MainMenuNavigation, ShellCommandsEndTheProcess) {
    nav.preselect(kMenuIdLoad);
    MenuStep step = key(206);
    EXPECT_EQ(step.kind, MenuStep::End);
    EXPECT_EQ(step.command, 206);
    EXPECT_EQ(key(CmdMenuChoose + 40).kind, MenuStep::Continue); // an engine code without use
    EXPECT_EQ(depth(), 2);
}

TEST_F(MainMenuNavigation, PreselectClosesDownToTheCommonParent) {
    nav.preselect(50);
    view.events.clear();
    nav.preselect(30); // Write Options File: Editor Options closes, Options stays
    EXPECT_EQ(view.events, std::vector<std::string>{"close 58"});
    nav.preselect(206);
    EXPECT_EQ(view.events, (std::vector<std::string>{"close 58", "close 56", "open 22"}));
    EXPECT_FALSE(nav.preselect(999));
    EXPECT_EQ(highlighted(), 206u);
}

} // namespace
} // namespace brask
