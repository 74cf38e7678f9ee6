// The Macros pull-down in whole runs of the editor program: Edit with its list, name prompt and
// key editor; Run; Save and Load of BRASK.MAC in the per-user directory; hotkeys typed into the
// editor playing their macros.
#include "macros/key_editor.h"
#include "macros/macro_file.h"
#include "shell/macro_menu.h"
#include "shell_run_fixture.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

constexpr KeyWord kAltM = 0x3200, kAlt3 = 0x7A00, kUp = 0x4800, kCtrlY = 0x1519;

class MacroMenu : public ShellRun {
protected:
    MacroMenu() { block.firstStartState = kFirstStartDone; }
    const MacroSlot* macro(int i) { return app->macros.table().find(macroHotkey(i)); }
    // The first two text rows of window 1, without trailing blanks.
    std::string text() {
        auto cut = [](std::string r) {
            r = r.substr(1, 78);
            return r.substr(0, r.find_last_not_of(' ') + 1);
        };
        std::string second = cut(row(4));
        return cut(row(3)) + (second.empty() ? "" : "|" + second);
    }
    void edit(char letter) { type({kAltM, ch('e'), ch(letter)}); }
    ScratchHome home;
};

TEST_F(MacroMenu, EditNamesAndTypesAMacroThatItsHotkeyPlays) {
    then([&] {
        app->macros.table().defineMacro(macroHotkey(5), {{ch('e')}}, "Fifth");
        type({kAltM, ch('e')});
    });
    then([&] {
        // The list: macro i at letter i, unnamed ones by their hotkey number.
        EXPECT_EQ(row(7).substr(53, 17), "\xB3 A) <ALT> - 1  \xB3");
        EXPECT_EQ(row(11).substr(53, 17), "\xB3 E) Fifth      \xB3");
        EXPECT_EQ(row(16).substr(53, 17), "\xB3 J) <ALT> - 10 \xB3");
        type({ch('c')}); // a hot letter chooses at once
    });
    then([&] {
        EXPECT_NE(row(10).find("Macro Name: <ALT> - 3"), std::string::npos) << row(10);
        type({kEsc}); // nothing changes
    });
    then([&] {
        EXPECT_EQ(macro(3), nullptr);
        type({ch('e'), ch('c'), kCtrlY}); // the menu stays open after Edit
    });
    then([&] {
        typeText("Greet");
        type({kEnter});
    });
    then([&] {
        EXPECT_NE(row(7).find(" Macro: <Alt3> "), std::string::npos) << row(7);
        typeText("hi");
        type({kLiteralSwitchKey, kEnter, kLiteralSwitchKey});
        typeText("yo");
        type({kEnter, kEsc, kEsc});
    });
    then([&] {
        ASSERT_NE(macro(3), nullptr);
        EXPECT_EQ(macro(3)->name, "Greet");
        EXPECT_EQ(*macro(3)->keys, (std::vector<KeyWord>{'h', 'i', kEnter, 'y', 'o'}));
        type({kAlt3, kUp}); // the macro's Enter splits the line; Up reaches the first
    });
    then([&] {
        EXPECT_EQ(text(), "hi|yo");
        EXPECT_EQ(app->activeWindow().currentLine, 1);
        type({kAltX, ch('n')});
    });
    run();
}

TEST_F(MacroMenu, NameAndKeyEditorCancellations) {
    then([&] {
        app->macros.table().defineMacro(macroHotkey(10), {{ch('k')}}, "");
        edit('j'); // an unnamed macro proposes its stand-in
    });
    then([&] { type({kEnter}); });
    then([&] { type({kEnter}); }); // accepted unchanged: the stand-in counts as a new name
    then([&] {
        EXPECT_EQ(macro(10)->name, "<ALT> - 10");
        edit('j');
        type({kCtrlY, ch(' '), kEnter}); // a blank name stops the edit
    });
    then([&] {
        EXPECT_EQ(macro(10)->name, "<ALT> - 10");
        EXPECT_EQ(row(7).find("Macro:"), std::string::npos);
        edit('j');
        type({kCtrlY});
        typeText("New");
        type({kEnter});
    });
    then([&] { type({ch('x'), 0x011B}); }); // Esc in the key editor: old keys, new name
    then([&] {
        EXPECT_EQ(macro(10)->name, "New");
        EXPECT_EQ(*macro(10)->keys, std::vector<KeyWord>{ch('k')});
        edit('a');
        type({kEnter, 0x0E7F, kEnter}); // an emptied macro is not stored
    });
    then([&] {
        EXPECT_EQ(macro(1), nullptr);
        type({kEsc, kEsc, kAltM, ch('r'), ch('b')}); // Run without a macro does nothing
    });
    then([&] {
        EXPECT_EQ(text(), "");
        type({kAltM, ch('r'), ch('j')});
    });
    then([&] {
        EXPECT_EQ(text(), "k");
        type({kAltX, ch('n')});
    });
    run();
}

// A playing macro feeds every reader of keys: the menu, the list, the name prompt and the key
// editor. Macro A defines macro C through the Macros pull-down.
TEST_F(MacroMenu, AMacroDrivesTheMenuThePromptAndTheKeyEditor) {
    then([&] {
        std::vector<KeyWord> keys = {kAltM, ch('e'), ch('c'), kCtrlY};
        for (char c : std::string_view("ByMacro"))
            keys.push_back(ch(c));
        keys.insert(keys.end(), {kEnter, ch('x'), kLiteralSwitchKey, kEsc, kLiteralSwitchKey,
                                 kEnter, kEsc, kEsc});
        app->macros.table().defineMacro(macroHotkey(1), keys, "Maker");
        type({macroHotkey(1)});
    });
    then([&] {
        EXPECT_FALSE(app->macros.playing());
        ASSERT_NE(macro(3), nullptr);
        EXPECT_EQ(macro(3)->name, "ByMacro");
        EXPECT_EQ(*macro(3)->keys, (std::vector<KeyWord>{ch('x'), kEsc}));
        EXPECT_EQ(text(), ""); // nothing reached the text
        type({kAltX, ch('n')});
    });
    run();
}

TEST_F(MacroMenu, SaveAndLoadKeepTheMacrosInTheUserDirectory) {
    std::string path = (home.userDirectory() / kMacroFileName).string();
    then([&] {
        EXPECT_EQ(macroFilePath(*app), path);
        app->macros.table().defineMacro(macroHotkey(1), {{ch('a')}}, "One");
        type({kAltM, ch('s')});
    });
    then([&] {
        MacroTable saved;
        EXPECT_EQ(readMacroFile(path, saved), 0);
        EXPECT_EQ(saved.find(macroHotkey(1))->name, "One");
        app->macros.table().deleteAllMacros();
        type({kAltM, ch('l')});
    });
    then([&] {
        ASSERT_NE(macro(1), nullptr);
        EXPECT_EQ(macro(1)->name, "One");
        type({kAltX, ch('n')});
    });
    run();
}

TEST_F(MacroMenu, StartUpLoadsTheFileAndADamagedOneLoadsItsGoodEntries) {
    MacroTable table;
    table.defineMacro(macroHotkey(2), {{ch('b')}}, "Two");
    std::filesystem::create_directories(home.userDirectory());
    std::string bytes = macroFileBytes(table) + std::string("\x79\x00\x05", 3); // cut short
    writeFileBytes(home.userDirectory() / kMacroFileName, bytes);
    then([&] {
        ASSERT_NE(macro(2), nullptr);
        EXPECT_TRUE(app->macros.enabled());
        type({kAltX, ch('n')});
    });
    run();
}

} // namespace
} // namespace brask
