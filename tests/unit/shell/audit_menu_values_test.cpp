// The settings the Editor Options pull-down shows in whole runs of the editor program: Tabs and
// Make Backups show the options record's settings, which their items flip and the active window
// follows, so every choice of them changes what is shown, also after the other window changed
// the record; the window values (Tab Size, Word Wrap) stay those of the active window.
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

constexpr KeyWord kAltO = 0x1800;

class EditorOptionsValues : public ShellRun {
protected:
    EditorOptionsValues() { block.firstStartState = kFirstStartDone; }
    bool on(int n, EditorOptions bit) { return (app->window(n).options & bit) != 0; }
    bool shows(int r, const std::string& text) { return row(r).find(text) != std::string::npos; }
};

TEST_F(EditorOptionsValues, TabsAndMakeBackupsShowTheRecordThatTheirItemsFlip) {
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

} // namespace
} // namespace brask
