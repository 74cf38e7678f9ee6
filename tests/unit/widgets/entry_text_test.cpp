// The one-line editing commands on bare text: moves, deletes and words, typing at the length
// limit in both modes, what each command does in a prompt, scrolling, and the number check.
#include "widgets/entry_text.h"

#include "widgets/entry_key_table.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

TEST(EntryTextEdit, CommandsMoveAndDeleteAsTheTableSays) {
    struct Case {
        Command command;
        int cursor;
        const char* text;
        int cursorAfter;
    };
    // Start: "ab cd  ef" (positions 1..9, 10 behind it).
    const Case cases[] = {
        {CmdLineStart, 5, "ab cd  ef", 1},
        {CmdLineEnd, 5, "ab cd  ef", 10},
        {CmdLeft, 1, "ab cd  ef", 1},
        {CmdLeft, 5, "ab cd  ef", 4},
        {CmdRight, 10, "ab cd  ef", 10},
        {CmdWordLeft, 8, "ab cd  ef", 4}, // from the start of "ef" to the start of "cd"
        {CmdWordLeft, 5, "ab cd  ef", 4}, // inside "cd" to its start
        {CmdWordLeft, 1, "ab cd  ef", 1},
        {CmdWordRight, 1, "ab cd  ef", 4}, // to the start of the next word
        {CmdWordRight, 5, "ab cd  ef", 8},
        {CmdWordRight, 9, "ab cd  ef", 10},
        {CmdBackspace, 1, "ab cd  ef", 1},
        {CmdBackspace, 4, "abcd  ef", 3},
        {CmdDeleteChar, 3, "abcd  ef", 3},
        {CmdDeleteChar, 10, "ab cd  ef", 10},
        {CmdDeleteToLineEnd, 4, "ab ", 4},
        {CmdDeleteToLineStart, 4, "cd  ef", 1},
        {CmdDeleteLine, 5, "", 1},
        {CmdDeleteWord, 4, "ab ef", 4}, // the word at the cursor and the blanks after it
        {CmdDeleteWord, 6, "ab cdef", 6},
    };
    for (const Case& c : cases) {
        EntryText line{"ab cd  ef", c.cursor, 20};
        EXPECT_TRUE(applyEntryEdit(line, c.command)) << c.command;
        EXPECT_EQ(line.text, c.text) << c.command << " at " << c.cursor;
        EXPECT_EQ(line.cursor, c.cursorAfter) << c.command << " at " << c.cursor;
    }
    EntryText line{"x", 1, 5};
    EXPECT_FALSE(applyEntryEdit(line, CmdUp));
}

TEST(EntryTextType, FullTextRefusesInsertButTakesOverwrite) {
    EntryText line{"abc", 2, 3};
    EXPECT_FALSE(typeEntryChar(line, 'X', true)); // insert into a full text
    EXPECT_EQ(line.text, "abc");
    line.cursor = 3;
    EXPECT_TRUE(typeEntryChar(line, 'Z', false)); // the last character can still be replaced
    EXPECT_EQ(line.text, "abZ");
    EXPECT_EQ(line.cursor, 4);
    EXPECT_FALSE(typeEntryChar(line, 'Q', false)); // no appending beyond L
    EXPECT_EQ(line.text, "abZ");

    EntryText open{"ac", 2, 5};
    EXPECT_TRUE(typeEntryChar(open, 'b', true));
    EXPECT_EQ(open.text, "abc");
    open.cursor = 4;
    EXPECT_TRUE(typeEntryChar(open, 'd', false)); // overwrite behind the text appends
    EXPECT_EQ(open.text, "abcd");
}

TEST(EntryTextAction, EveryCommandHasItsPromptMeaning) {
    struct Case {
        Command command;
        EntryAction action;
    };
    const Case cases[] = {
        {CmdInsertChar, EntryAction::type},
        {CmdLiteral, EntryAction::literal},
        {CmdNewLine, EntryAction::finish},
        {CmdQuit, EntryAction::cancel},
        {CmdError, EntryAction::ignore},
        {CmdMouse, EntryAction::finish},
        {CmdRestoreLine, EntryAction::restore},
        {CmdLineStart, EntryAction::edit},
        {CmdUp, EntryAction::finish},
        {CmdDown, EntryAction::finish},
        {14, EntryAction::ignore},
        {15, EntryAction::ignore},
        {18, EntryAction::finish},
        {20, EntryAction::ignore},
        {23, EntryAction::ignore},
        {27, EntryAction::edit},
        {CmdToggleInsert, EntryAction::toggleInsert},
        {CmdHelp, EntryAction::help},
        {33, EntryAction::finish},
        {34, EntryAction::ignore},
        {39, EntryAction::ignore},
        {40, EntryAction::finish},
        {CmdEntryCtrlJ, EntryAction::finish},
        {48, EntryAction::ignore},
        {49, EntryAction::finish},
        {50, EntryAction::ignore},
        {199, EntryAction::ignore},
        {200, EntryAction::finish},
        {255, EntryAction::finish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryAction(c.command), c.action) << c.command;
}

TEST(EntryTextScroll, CursorStaysInViewWithTheLeastScrolling) {
    struct Case {
        int length;
        int maxLength;
        int cursor;
        int width;
        int oldFirst;
        int first;
    };
    const Case cases[] = {
        {3, 10, 4, 5, 1, 1},   // fits
        {10, 20, 11, 5, 1, 7}, // cursor behind the text: the last four characters and it
        {10, 20, 8, 5, 7, 7},  // still in view: no move
        {10, 20, 3, 5, 7, 3},  // left of the view: it becomes the first
        {3, 3, 4, 3, 1, 1},    // full text, cursor behind it: the text stays whole in view
        {10, 10, 11, 5, 1, 6}, // full long text: its last character at the right edge
        {4, 20, 5, 5, 3, 1},   // text shorter than the view: nothing scrolled away
    };
    for (const Case& c : cases) {
        EntryText line{std::string(static_cast<std::size_t>(c.length), 'x'), c.cursor, c.maxLength};
        EXPECT_EQ(entryFirstVisible(line, c.width, c.oldFirst), c.first)
            << c.length << "/" << c.maxLength << " cursor " << c.cursor;
    }
}

TEST(EntryTextNumber, WholeNumbersWithinTheRange) {
    struct Case {
        const char* text;
        int low;
        int high;
        ErrorCode error;
        int value;
    };
    const Case cases[] = {
        {"7", 0, 99, 0, 7},
        {"07", 0, 99, 0, 7},
        {" 42 ", 0, 99, 0, 42},
        {"1-", 0, 99, kEntryInvalidNumber, 0},
        {"-", 0, 99, kEntryInvalidNumber, 0},
        {"", 0, 99, kEntryInvalidNumber, 0},
        {"  ", 0, 99, kEntryInvalidNumber, 0},
        {"1.5", 0, 99, kEntryInvalidNumber, 0},
        {"1 2", 0, 99, kEntryInvalidNumber, 0},
        {"100", 0, 99, kEntryValueOutOfRange, 0},
        {"-1", 0, 99, kEntryValueOutOfRange, 0},
        {"-32768", 5, 5, 0, -32768}, // low = high: the whole 16-bit range
        {"32768", 5, 5, kEntryValueOutOfRange, 0},
        {"99999999999999999999999", 0, 0, kEntryValueOutOfRange, 0},
    };
    for (const Case& c : cases) {
        std::int16_t value = 0;
        EXPECT_EQ(checkEntryNumber(c.text, c.low, c.high, value), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(entryErrorMessage(27001), "Invalid number");
    EXPECT_EQ(entryErrorMessage(27002), "Value not in valid range");
    EXPECT_TRUE(entryCharAllowed(EntryKind::number, '-'));
    EXPECT_FALSE(entryCharAllowed(EntryKind::number, 'a'));
    EXPECT_TRUE(entryCharAllowed(EntryKind::text, 0xE9));
}

} // namespace
} // namespace brask
