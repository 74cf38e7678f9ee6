// The prompts on a headless screen, driven by typed key names: storing and cancelling, restore,
// the length limit, case conversion, number checks with their error codes, choices, the shared
// insert mode, scrolling on screen, mouse buttons and the hang-up way out.
#include "widgets/entry_field.h"

#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "screen/screen_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brask {
namespace {

class EntryFieldTest : public ::testing::Test {
protected:
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    LineEditor editor{screen};
    EntryField field{editor, defaultWidgetColours()};

    void type(std::string_view names) {
        KeyParseResult keys = parseKeyNames(names);
        ASSERT_TRUE(keys.ok) << keys.error;
        for (KeyWord k : keys.keys)
            terminal.pushKey(k);
    }
    void click(std::uint8_t buttons) {
        terminal.push(MouseEvent{buttons, 5, 5, false});
        terminal.push(MouseEvent{0, 5, 5, false});
    }
    // Runs `step` once, the next time the prompt waits for a key with none left in the script.
    void whenWaiting(std::function<void()> step) {
        steps_.push_back(std::move(step));
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (steps_.empty()) return;
            std::function<void()> next = std::move(steps_.front());
            steps_.erase(steps_.begin());
            next();
        });
    }
    std::string row(int r) {
        screen.flush();
        return terminal.rowText(r);
    }

private:
    std::vector<std::function<void()>> steps_;
};

TEST_F(EntryFieldTest, ExitCommandsStoreAndEscapeKeepsTheOldValue) {
    struct Case {
        const char* keys;
        Command command;
        const char* value;
    };
    const Case cases[] = {
        {"xy<Enter>", CmdNewLine, "oldxy"},
        {"xy<Esc>", CmdQuit, "old"},
        {"xy<Up>", CmdUp, "oldxy"},
        {"xy<Down>", CmdDown, "oldxy"},
        {"xy<^E>", CmdUp, "oldxy"},
        {"xy<^J>", CmdEntryCtrlJ, "oldxy"},
        {"xy<^Break>", CmdQuit, "old"},
        {"<Home>xy<Enter>", CmdNewLine, "xyold"},
        {"<^Y>new<Enter>", CmdNewLine, "new"},
        {"<BkSp><BkSp>ne<^R>!<Enter>", CmdNewLine, "old!"}, // Ctrl-R restores and goes on
        {"<^S><^S><^T><Enter>", CmdNewLine, "o"},
        {"<Home><^Q>dZ<Enter>", CmdNewLine, "oldZ"}, // Ctrl-Q D: to the end
        {"<^P><^A><Enter>", CmdNewLine, "old\x01"},  // a literal control character
        {"<F2>x<Enter>", CmdNewLine, "oldx"},        // an unbound key is swallowed
    };
    for (const Case& c : cases) {
        std::string value = "old";
        type(c.keys);
        EXPECT_EQ(field.promptText(" Name: ", 5, 10, 20, 10, value), c.command) << c.keys;
        EXPECT_EQ(field.lastCommand(), c.command);
        EXPECT_EQ(value, c.value) << c.keys;
        EXPECT_FALSE(terminal.pending()) << c.keys;
    }
}

TEST_F(EntryFieldTest, FullFieldBeepsInInsertModeAndOverwritesTheLastCharacter) {
    std::string value = "abc";
    type("X<Enter>");
    field.promptText("Ext: ", 3, 1, 3, 3, value);
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(terminal.bells(), 1);

    type("<Ins><Left>Z<Enter>");
    field.promptText("Ext: ", 3, 1, 3, 3, value);
    EXPECT_EQ(value, "abZ");
    EXPECT_FALSE(editor.insertMode());
}

TEST_F(EntryFieldTest, InsertModeIsSharedAndShown) {
    EXPECT_TRUE(editor.insertMode());
    std::string a = "12345";
    type("<Home><Ins>ab<Enter>");
    field.promptText("A: ", 2, 1, 10, 0, a);
    EXPECT_EQ(a, "ab345");
    EXPECT_EQ(screen.shiftFlags() & kShiftInsert, 0);

    EntryField other(editor, defaultWidgetColours()); // a new prompt keeps overwrite mode
    std::string b = "xyz";
    type("<Home>Q");
    whenWaiting([&] {
        EXPECT_EQ(screen.cursorShape(), CursorKind::Normal); // overwrite shows the normal cursor
        terminal.pushKey(0x5200);                            // Ins
        terminal.pushKey(0x1C0D);                            // Enter
    });
    other.promptText("B: ", 3, 1, 10, 0, b);
    EXPECT_EQ(b, "Qyz");
    EXPECT_TRUE(editor.insertMode());
    EXPECT_NE(screen.shiftFlags() & kShiftInsert, 0);
}

TEST_F(EntryFieldTest, UpperCaseInputTurnsTypedLettersIntoCapitals) {
    std::string value;
    field.SetEntryOptions(eoUpperCaseInput);
    type("a1b<Enter>");
    field.promptText("Q: ", 1, 1, 10, 0, value);
    EXPECT_EQ(value, "A1B");
    field.ClearEntryOptions(eoUpperCaseInput);
    type("c<Enter>");
    field.promptText("Q: ", 1, 1, 10, 0, value);
    EXPECT_EQ(value, "A1Bc");
}

TEST_F(EntryFieldTest, NumberFieldChecksTheTextAndKeepsEditing) {
    std::vector<ErrorCode> errors;
    field.SetErrorProc([&](ErrorCode code, std::string_view message) {
        errors.push_back(code);
        EXPECT_FALSE(message.empty());
    });
    struct Case {
        const char* keys;
        std::int16_t value;
        std::vector<ErrorCode> errors;
    };
    const Case cases[] = {
        {"<^Y>7<Enter>", 7, {}},
        {"<^Y>07<Enter>", 7, {}},
        {"<^Y>1-<Enter><BkSp><Enter>", 1, {27001}},
        {"<^Y>x5<Enter>", 5, {}}, // a letter is refused with a beep
        {"<^Y><Enter>3<Down>", 3, {27001}},
        {"<^Y>-4<Enter><Home><Del><Enter>", 4, {27002}},
        {"<^Y>9<Esc>", 42, {}},
    };
    for (const Case& c : cases) {
        errors.clear();
        std::int16_t value = 42;
        type(c.keys);
        field.promptNumber("Tab size: ", 4, 1, 2, 0, 99, value);
        EXPECT_EQ(value, c.value) << c.keys;
        EXPECT_EQ(errors, c.errors) << c.keys;
    }
    // The default error procedure only beeps.
    field.SetErrorProc(nullptr);
    int bells = terminal.bells();
    std::int16_t value = 5;
    type("<^Y>.<Enter><BkSp>8<Enter>");
    field.promptNumber("N: ", 4, 1, 3, 0, 0, value);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(terminal.bells(), bells + 1);
}

TEST_F(EntryFieldTest, ChoiceFieldTakesOnlyAllowedCharacters) {
    struct Case {
        const char* keys;
        bool upper;
        char value;
        Command command;
    };
    const Case cases[] = {
        {"<Enter>", false, 'N', CmdNewLine}, // the default stays
        {"Y<Enter>", false, 'Y', CmdNewLine},
        {"y<Enter>", false, 'N', CmdNewLine}, // not in the set without conversion: a beep
        {"y<Enter>", true, 'Y', CmdNewLine},
        {"Yx<Esc>", false, 'N', CmdQuit},
        {"A<Up>", false, 'A', CmdUp},
    };
    for (const Case& c : cases) {
        if (c.upper)
            field.SetEntryOptions(eoUpperCaseInput);
        else
            field.ClearEntryOptions(eoUpperCaseInput);
        char value = 'N';
        type(c.keys);
        EXPECT_EQ(field.promptChoice("Save?", 10, 2, "ANQY", value), c.command) << c.keys;
        EXPECT_EQ(value, c.value) << c.keys;
    }
    field.SetFieldSwitches(fsEndOnValidChoice);
    char value = 'N';
    type("qY");
    EXPECT_EQ(field.promptChoice("Save?", 10, 2, "NY", value), CmdNewLine);
    EXPECT_EQ(value, 'Y');
}

TEST_F(EntryFieldTest, ChoiceShowsTheDefaultBetweenBrackets) {
    field.SetEntryOptions(eoShowDefaultChoice);
    char value = 'Y';
    type("N");
    whenWaiting([&] {
        EXPECT_EQ(row(24).substr(0, 30), " Overwrite it? [N]            ");
        EXPECT_EQ(screen.cursorColumn(), 17);
        terminal.pushKey(0x1C0D);
    });
    field.promptChoice(" Overwrite it?", 24, 1, "NY", value);
    EXPECT_EQ(value, 'N');
}

TEST_F(EntryFieldTest, LongTextScrollsInItsAreaAndColoursMarkTheEditedField) {
    std::string value = "0123456789ABCDEF";
    type("<End>");
    whenWaiting([&] {
        // Width 6 at column 8: the end of the text and the cursor behind it.
        EXPECT_EQ(row(2).substr(0, 14), "  Dir: BCDEF] ");
        EXPECT_EQ(screen.cursorColumn(), 13);
        EXPECT_EQ(screen.cellAt(2, 8).attr, defaultWidgetColours()[kPairSelectedField].colour);
        type("<Home><Enter>");
    });
    field.SetPadChar(']');
    field.promptText("Dir: ", 2, 3, 40, 6, value);
    // Not being edited: shown from its start in the plain field colour.
    EXPECT_EQ(row(2).substr(2, 11), "Dir: 012345");
    EXPECT_EQ(screen.cellAt(2, 8).attr, defaultWidgetColours()[kPairField].colour);
    EXPECT_EQ(value, "0123456789ABCDEF");
}

TEST_F(EntryFieldTest, MouseButtonsEndOrCancelTheEdit) {
    struct Case {
        std::uint8_t buttons;
        Command command;
        const char* value;
    };
    const Case cases[] = {
        {2, CmdQuit, "v"},     // right: as Esc
        {1, CmdMouse, "vx"},   // left: ends with the mouse command, the text stored
        {4, CmdNewLine, "vx"}, // middle: as Enter
    };
    for (const Case& c : cases) {
        std::string value = "v";
        type("x");
        click(c.buttons);
        EXPECT_EQ(field.promptText("M: ", 6, 1, 10, 0, value), c.command) << int(c.buttons);
        EXPECT_EQ(value, c.value);
    }
    int helps = 0;
    editor.setHelpHook([&] { ++helps; });
    std::string value;
    type("<F1>");
    click(3); // both buttons: help
    type("<Enter>");
    field.promptText("M: ", 6, 1, 10, 0, value);
    EXPECT_EQ(helps, 2);
}

TEST_F(EntryFieldTest, HangUpEndsEveryPromptAsEscape) {
    std::string text = "keep";
    std::int16_t number = 3;
    char choice = 'Y';
    type("abc"); // then the script runs dry: the terminal hangs up
    EXPECT_EQ(field.promptText("T: ", 1, 1, 10, 0, text), CmdQuit);
    EXPECT_EQ(field.promptNumber("N: ", 1, 1, 3, 0, 9, number), CmdQuit);
    EXPECT_EQ(field.promptChoice("C: ", 1, 1, "YN", choice), CmdQuit);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(choice, 'Y');
}

TEST_F(EntryFieldTest, WindowRelativePositionsAndOddSizes) {
    std::string value = "abc";
    type("<Enter>");
    field.promptText("P: ", 25, 75, 300, 0, value); // length cut to 255, area to the screen
    EXPECT_EQ(row(25).substr(74, 6), "P: abc");
    EXPECT_EQ(value, "abc");

    ScreenWindow box(screen, WindowRect{11, 8, 60, 9}, defaultWidgetColours(), kWinFramed);
    ASSERT_TRUE(box.Select());
    field.SetWindowRelative(true);
    type("<Enter>");
    field.promptText("W: ", 2, 1, 10, 0, value); // the second row of the window's interior
    EXPECT_EQ(row(9).substr(10, 6), "W: abc");
}

} // namespace
} // namespace brask
