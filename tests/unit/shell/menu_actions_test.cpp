// The main menu's items in whole runs of the editor program: New with each answer to its
// question and with a save that fails, the editor switches acting on the active window and the
// options record while the menu stays open, the shown values following the active window (Tabs
// and Make Backups show the record, which their items flip, even after the other window changed
// it), and the items whose work is not part of the program yet leaving everything as it was.
#include "shell/menu_loop.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

constexpr KeyWord kAltF = 0x2100, kAltO = 0x1800;

class MenuActions : public ShellRun {
protected:
    explicit MenuActions(ScreenSize size = {}) : ShellRun(size) {
        block.firstStartState = kFirstStartDone;
    }
    TextEditor& window(int n) { return app->window(n); }
    bool modified(int n) { return (window(n).options & efModified) || window(n).textChanged; }
    bool on(int n, EditorOptions bit) { return (window(n).options & bit) != 0; }
    std::string fileOf(int n) { return std::filesystem::path(window(n).fileName).filename(); }
    bool shows(int r, const std::string& text) { return row(r).find(text) != std::string::npos; }
};

TEST_F(MenuActions, NewWithEachAnswerToItsQuestion) {
    struct Case {
        KeyWord answer;
        const char* opened; // the file of the window afterwards
        bool saved;         // a.txt written
        bool stillModified; // the text is still there, unsaved
    };
    const Case cases[] = {
        {kEsc, "a.txt", false, true}, // cancelled: the text stays
        {ch('n'), "NONAME.PAS", false, false},
        {ch('y'), "NONAME.PAS", true, false},
        {kEnter, "NONAME.PAS", true, false}, // Enter takes the [Y]
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove(dir.path() / "a.txt");
        next = 0;
        steps.clear();
        then([&] {
            typeText("text");
            type({kAltF, ch('n')});
        });
        then([&] {
            EXPECT_NE(row(12).find(" File a.txt Modified, Save (Y/N) ? [Y]"), std::string::npos);
            type({c.answer});
        });
        then([&] {
            EXPECT_EQ(fileOf(app->state.activeWindow), c.opened);
            EXPECT_EQ(modified(1), c.stillModified);
            EXPECT_EQ(exists("a.txt"), c.saved);
            if (c.saved) {
                EXPECT_EQ(file("a.txt"), "text");
            }
            EXPECT_FALSE(exists("NONAME.PAS")) << "a new text is not written until saved";
            EXPECT_NE(row(3).find(c.stillModified ? "text" : "    "), std::string::npos);
            type({kAltX});
            if (c.stillModified) type({ch('n')}); // to the quit question
        });
        run({"a.txt"});
    }
}

TEST_F(MenuActions, NewWithoutADefaultExtensionNamesTheTextWithoutADot) {
    then([&] {
        app->config.defaultExt.set("");
        type({kAltF, ch('n')});
    });
    then([&] {
        EXPECT_EQ(fileOf(1), "NONAME");
        typeText("new");
        type({kF2});
    });
    then([&] {
        EXPECT_EQ(file("NONAME"), "new");
        EXPECT_FALSE(exists("NONAME."));
        type({kAltX});
    });
    run({"a.txt"});
}

TEST_F(MenuActions, NewKeepsTheTextWhenTheSaveFails) {
    std::filesystem::create_directory(dir.path() / "gone");
    then([&] {
        typeText("keep");
        // The directory disappears under the editor: the save cannot be written.
        std::filesystem::remove_all(dir.path() / "gone");
        type({kAltF, ch('n'), ch('y')});
    });
    then([&] {
        EXPECT_NE(row(2).find("Press any key"), std::string::npos) << row(2);
        type({kEnter});
    });
    then([&] {
        EXPECT_EQ(fileOf(1), "b.txt") << "New stopped";
        EXPECT_TRUE(modified(1));
        EXPECT_FALSE(app->state.loadPending);
        EXPECT_NE(row(3).find("keep"), std::string::npos);
        type({kAltX, ch('n')});
    });
    run({"gone/b.txt"});
}

TEST_F(MenuActions, SwitchesActOnTheActiveWindowWhileTheMenuStaysOpen) {
    then([&] { type({kF6}); }); // window 2 becomes the active one
    then([&] {
        ASSERT_EQ(app->state.activeWindow, 2);
        // Tabs, Word Wrap, Make Backups and Mouse Enabled, each keeping the menu open.
        type({kAltO, ch('e'), ch('t'), ch('w'), ch('b'), ch('m')});
    });
    then([&] {
        EXPECT_TRUE(app->mainMenu->menuOnScreen());
        EXPECT_TRUE(app->mainMenu->itemDisabled(kMenuIdTabSize)) << "at once, not at reopening";
        EXPECT_FALSE(app->menuCommands->processor.cpOptions() & cpMouse);
        EXPECT_NE(row(9).find(" Tabs:        Smart "), std::string::npos);
        EXPECT_NE(row(11).find(" Word Wrap:     Yes "), std::string::npos);
        EXPECT_NE(row(14).find(" Make Backups:   No "), std::string::npos);
        EXPECT_NE(row(15).find(" Mouse Enabled:  No "), std::string::npos);
        type({kEsc, kEsc, kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->mainMenu->menuOnScreen());
        EXPECT_TRUE(on(2, efSmartTabs));
        EXPECT_TRUE(on(2, efWordWrap));
        EXPECT_FALSE(on(2, efMakeBackups));
        EXPECT_FALSE(on(1, efSmartTabs) || on(1, efWordWrap)) << "window 1 is left alone";
        EXPECT_TRUE(on(1, efMakeBackups));
        EXPECT_TRUE(storedOn(config.smartTabs));
        EXPECT_FALSE(storedOn(config.makeBackups));
        EXPECT_FALSE(storedOn(config.wordWrap)) << "reaches the record only at quit";
        EXPECT_FALSE(storedOn(block.mouseEnabled));
        EXPECT_FALSE(app->editorCommands->cpOptions() & cpMouse);
        // Window 1 active: the pull-down shows its values, and Tab Size is enabled again.
        type({kF6, kAltO, ch('e')});
    });
    then([&] {
        EXPECT_EQ(app->state.activeWindow, 1);
        EXPECT_FALSE(app->mainMenu->itemDisabled(kMenuIdTabSize));
        EXPECT_NE(row(10).find(" Tab Size:        5 "), std::string::npos);
        EXPECT_NE(row(11).find(" Word Wrap:      No "), std::string::npos);
        type({kEsc, kEsc, kEsc, kAltX});
    });
    run();
    EXPECT_FALSE(storedOn(config.smartTabs)) << "window 1's settings were active at the quit";
}

// Choosing an item of work the program does not have yet (loading, picking, directories, tools,
// setup dialogs, macros) changes nothing: no text, window, file or request moves.
TEST_F(MenuActions, ItemsOfWorkNotBuiltYetLeaveEverythingAsItWas) {
    const std::uint32_t notBuilt[] = {205, 4,  38, 5,  7,   25, 73, 210, 28,
                                      29,  30, 51, 58, 211, 35, 36, 37};
    then([&] {
        typeText("text");
        type({kF6});
    });
    then([&] {
        for (std::uint32_t id : notBuilt) {
            SCOPED_TRACE(id);
            app->state.stayInMenu = false;
            app->state.leaveEditLoop = false;
            dispatchMenuItem(*app->menuLoop, id);
            EXPECT_EQ(app->state.stayInMenu, menuItemExit(id) == MenuItemExit::Stay);
            EXPECT_FALSE(app->state.leaveEditLoop);
            EXPECT_FALSE(app->state.quitRequested);
            EXPECT_FALSE(app->state.loadPending);
            EXPECT_FALSE(app->errors.gotoLinePending);
            EXPECT_EQ(app->state.windowCount, 2);
            EXPECT_EQ(app->state.activeWindow, 2);
            EXPECT_TRUE(modified(1));
        }
        EXPECT_FALSE(app->screen.keyWaiting()) << "no keys stuffed";
        EXPECT_FALSE(exists("c.txt"));
        app->state.stayInMenu = false;
        type({kAltX, ch('n')}); // N for window 1's text
    });
    run({"c.txt"});
}

TEST_F(MenuActions, TabsAndMakeBackupsShowTheRecordThatTheirItemsFlip) {
    then([&] { type({kF6}); }); // window 2 becomes the active one
    then([&] { type({kAltO, ch('e'), ch('t'), ch('b'), kEsc, kEsc, kEsc, kF6, kAltO, ch('e')}); });
    then([&] {
        // Window 1 is active again with fixed tabs and backups on; the record holds what
        // window 2 chose.
        ASSERT_EQ(app->state.activeWindow, 1);
        ASSERT_FALSE(on(1, efSmartTabs));
        ASSERT_TRUE(on(1, efMakeBackups));
        EXPECT_TRUE(shows(9, " Tabs:        Smart "));
        EXPECT_TRUE(shows(14, " Make Backups:   No "));
        EXPECT_FALSE(app->mainMenu->itemDisabled(51)) << "Tab Size follows the active window";
        EXPECT_TRUE(shows(11, " Word Wrap:      No "));
        type({ch('t'), ch('b')});
    });
    then([&] {
        // Each choice shows its new value, and window 1 follows it.
        EXPECT_TRUE(shows(9, " Tabs:        Fixed "));
        EXPECT_TRUE(shows(14, " Make Backups:  Yes "));
        EXPECT_FALSE(storedOn(config.smartTabs));
        EXPECT_TRUE(storedOn(config.makeBackups));
        EXPECT_FALSE(on(1, efSmartTabs));
        EXPECT_TRUE(on(1, efMakeBackups));
        type({ch('t'), ch('b')});
    });
    then([&] {
        EXPECT_TRUE(shows(9, " Tabs:        Smart "));
        EXPECT_TRUE(shows(14, " Make Backups:   No "));
        EXPECT_TRUE(on(1, efSmartTabs));
        EXPECT_FALSE(on(1, efMakeBackups));
        EXPECT_TRUE(app->mainMenu->itemDisabled(51));
        type({kEsc, kEsc, kEsc, kAltX});
    });
    run();
}

class TallMenuActions : public MenuActions {
protected:
    TallMenuActions() : MenuActions({80, 50}) {}
};

TEST_F(TallMenuActions, WindowItemsWithOneAndTwoWindows) {
    then([&] { type({kAltF, ch('z')}); }); // Zoom with one window: nothing
    then([&] {
        EXPECT_FALSE(app->zoomed);
        type({kAltF, ch('i')}); // Close Window with one window: nothing
    });
    then([&] {
        EXPECT_EQ(app->state.windowCount, 1);
        type({kAltF, ch('e')});
    });
    then([&] {
        EXPECT_EQ(app->state.windowCount, 2);
        EXPECT_EQ(app->state.activeWindow, 2);
        type({kAltF, ch('e')}); // Open Window again: still two, window 2 still active
    });
    then([&] {
        EXPECT_EQ(app->state.windowCount, 2);
        EXPECT_EQ(app->state.activeWindow, 2);
        type({kAltO, ch('e'), ch('l')}); // Screen Lines with two windows: nothing
    });
    then([&] {
        EXPECT_EQ(app->screen.rows(), 25);
        EXPECT_EQ(app->state.windowCount, 2);
        type({kAltF, ch('z')});
    });
    then([&] {
        EXPECT_TRUE(app->zoomed);
        type({kAltF, ch('i')});
    });
    then([&] {
        EXPECT_EQ(app->state.windowCount, 1);
        EXPECT_FALSE(app->zoomed);
        type({kAltF, ch('q')});
    });
    run();
}

// Long seeded streams of menu keys, shortcut keys, editing keys and clicks anywhere on a tall
// terminal (Alt-X and the hot letter of Quit left out; Quit may still be chosen by moving onto
// it, and then the questions get whatever comes): the program takes all of it and ends as usual
// once Esc, Alt-X and N end the stream.
TEST_F(TallMenuActions, SurvivesSeededStreamsOfMenuKeysAndClicks) {
    const KeyWord keys[] = {
        0x2100, 0x1200, 0x2E00, 0x2600, 0x1300, 0x2000, 0x1800, 0x3200, // Alt-F ... Alt-M
        0x4400, 0x3D00, 0x6A00, 0x7000, 0x6900, 0x6E00, 0x6F00, 0x6B00, // F10 ... Alt-F4
        0x1000, 0x1700, 0x6D00, 0x6C00, kF5,    kF6,    kF9,    0x3B00, // Alt-Q ... F1
        0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, kEnter, kEsc,
    };
    const std::string letters = "abcdefghijklmnoprstuvwxyz SLTW";
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        next = 0;
        steps.clear();
        writeFileBytes(dir.path() / "r.txt", "first line\nsecond line\n");
        std::mt19937 random(seed);
        then([&] {
            for (int i = 0; i < 600; ++i) {
                unsigned kind = random() % 8;
                if (kind < 4) {
                    type({keys[random() % std::size(keys)]});
                } else if (kind < 7) {
                    type({ch(letters[random() % letters.size()])});
                } else {
                    int column = 1 + static_cast<int>(random() % 80);
                    int row = 1 + static_cast<int>(random() % 50);
                    terminal.push(MouseEvent{kButtonLeft, column, row});
                    terminal.push(MouseEvent{0, column, row});
                }
            }
            type({kEsc, kEsc, kEsc, kEsc, kEsc, kAltX, ch('n'), ch('n')});
        });
        RunResult result = run({"r.txt"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.recoveryFiles.empty());
        terminal = HeadlessTerminal({80, 50});
    }
}

} // namespace
} // namespace brask
