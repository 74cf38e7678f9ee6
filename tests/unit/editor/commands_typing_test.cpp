// Typing, word wrap, Enter with auto-indent (and on a full buffer), the delete commands and tabs,
// driven by real keys through the editor key table.
#include "commands_fixture.h"

namespace brask::test {
namespace {

TEST(CommandsTyping, BlankBeyondEndMovesLetterFillsGap) {
    Session s("ab");
    s.type("<End><Right><Right> ");
    EXPECT_EQ(s.text(), "ab");
    EXPECT_EQ(s.cursor(), (TextPos{1, 6}));
    s.type("x");
    EXPECT_EQ(s.text(), "ab   x");
}

TEST(CommandsTyping, InsertAndOvertype) {
    Session s("abc");
    s.type("<Right>X");
    EXPECT_EQ(s.text(), "aXbc");
    s.type("<Ins>YZW"); // overtype from column 3 on, past the end
    EXPECT_EQ(s.text(), "aXYZW");
    EXPECT_FALSE(s.ed.OptionsAreOn(efInsert));
    EXPECT_EQ(s.screen.shiftFlags() & kShiftInsert, 0);
}

TEST(CommandsTyping, FullLineAndColumnLimits) {
    Session s(std::string(254, 'a'));
    s.type("<End>b"); // insert mode: a line of 254 takes nothing more
    EXPECT_EQ(s.text(), std::string(254, 'a'));
    s.type("<Ins><Home>b");
    EXPECT_EQ(s.text(), "b" + std::string(253, 'a'));
    s.type("<End><Right>c"); // column 256 is held at 255, where typing does nothing
    EXPECT_EQ(s.cursor().column, 255);
    EXPECT_EQ(s.text(), "b" + std::string(253, 'a'));
}

TEST(CommandsTyping, BufferFullLeavesLineAlone) {
    // 10 bytes of buffer: "abcde" + Ctrl-Z is 6, two are always spare: room for 2 more.
    Session s("abcde", 22, 10);
    s.type("<End>xyz");
    EXPECT_EQ(s.text(), "abcdexy");
    ASSERT_FALSE(s.errors.empty());
    EXPECT_EQ(s.errors.back(), kErrBufferFull);
}

TEST(CommandsWrap, WordMovesToNewLine) {
    Session s("aaaa bbbbbbbb");
    s.ed.SetRightMargin(10);
    s.ed.SetOptions(efWordWrap);
    s.type("<End>b");
    EXPECT_EQ(s.text(), "aaaa\nbbbbbbbbb");
    EXPECT_EQ(s.cursor(), (TextPos{2, 10}));
}

TEST(CommandsWrap, LongWordBrokenAtMargin) {
    Session s("");
    s.ed.SetRightMargin(10);
    s.ed.SetOptions(efWordWrap);
    s.type("abcdefghijkl");
    EXPECT_EQ(s.text(), "abcdefghij\nkl");
    EXPECT_EQ(s.cursor(), (TextPos{2, 3}));
}

TEST(CommandsWrap, AutoIndentKeepsIndentation) {
    Session s("   one two");
    s.ed.SetRightMargin(10);
    s.ed.SetOptions(efWordWrap | efAutoIndent);
    s.type("<End> three");
    EXPECT_EQ(s.text(), "   one two\n   three");
    EXPECT_EQ(s.cursor(), (TextPos{2, 9}));
}

TEST(CommandsEnter, AutoIndentSplit) {
    Session s("    mov ax, bx");
    s.ed.SetOptions(efAutoIndent);
    s.type("<End><^Left><^Left><Enter>");
    EXPECT_EQ(s.text(), "    mov\n    ax, bx");
    EXPECT_EQ(s.cursor(), (TextPos{2, 5}));
    s.type("<Up><Home><Right><Enter>"); // inside the leading blanks: no indentation
    EXPECT_EQ(s.text(), "\n   mov\n    ax, bx");
    EXPECT_EQ(s.cursor(), (TextPos{2, 1}));
}

TEST(CommandsEnter, OvertypeOnLastLineAddsNoLine) {
    Session s("one\n  two");
    s.ed.SetOptions(efAutoIndent);
    s.type("<Ins><Down><End><Enter>");
    EXPECT_EQ(s.text(), "one\n  two");
    EXPECT_EQ(s.cursor(), (TextPos{2, 1}));
    s.type("<Up><Enter>");
    EXPECT_EQ(s.cursor(), (TextPos{2, 1}));
}

TEST(CommandsEnter, InsertLineKeepsCursorAndLimitRefuses) {
    Session s("abcdef");
    s.type("<Right><Right><Right><^N>");
    EXPECT_EQ(s.text(), "abc\ndef");
    EXPECT_EQ(s.cursor(), (TextPos{1, 4}));
    s.ed.maxLines = 2;
    s.type("<Enter>");
    EXPECT_EQ(s.text(), "abc\ndef");
    ASSERT_FALSE(s.errors.empty());
    EXPECT_EQ(s.errors.back(), kErrLineLimitReached);
}

TEST(CommandsDelete, BackspaceJoinsWithoutBlank) {
    Session s("abc\ndef");
    s.type("<Down><BkSp>");
    EXPECT_EQ(s.text(), "abcdef");
    EXPECT_EQ(s.cursor(), (TextPos{1, 4}));
    s.type("<BkSp><BkSp>");
    EXPECT_EQ(s.text(), "adef");
    s.type("<^PgUp><BkSp>"); // line 1, column 1: nothing
    EXPECT_EQ(s.text(), "adef");
}

TEST(CommandsDelete, DelBeyondEndJoinsOnlyWhenAsked) {
    Session s("ab\ncd");
    s.ed.ClearOptions(efDeleteJoins);
    s.type("<End><Right><Right><Del>");
    EXPECT_EQ(s.text(), "ab\ncd");
    s.ed.SetOptions(efDeleteJoins);
    s.type("<Del>");
    EXPECT_EQ(s.text(), "ab  cd");
}

TEST(CommandsDelete, DeleteWordByClass) {
    struct Case {
        const char* keys;
        const char* result;
    };
    const Case cases[] = {
        {"<^T>", "+def  x"},                              // 'abc'
        {"<Right><Right><Right><^T>", "abcdef  x"},       // '+'
        {"<^Right><^Right><Left><Left><^T>", "abc+defx"}, // blanks only
        {"<End><^T>", "abc+def  xnext"},                  // beyond the end: join
    };
    for (const Case& c : cases) {
        Session s("abc+def  x\nnext");
        s.type(c.keys);
        EXPECT_EQ(s.text().substr(0, s.text().find('\n')), c.result) << c.keys;
    }
}

TEST(CommandsDelete, LineAndRestore) {
    Session s("one\ntwo\nthree");
    s.type("<^Y>");
    EXPECT_EQ(s.text(), "two\nthree");
    s.type("<^Q>c<^Y>"); // the last line is emptied and stays
    EXPECT_EQ(s.text(), "two\n");
    EXPECT_EQ(s.ed.lineCount, 2);
    s.type("<Up><End>xyz<^Q>l"); // back to the text and column the line was entered with
    EXPECT_EQ(s.text(), "two\n");
    EXPECT_EQ(s.cursor(), (TextPos{1, 1}));
    s.type("<Right><^Q>y");
    EXPECT_EQ(s.text(), "t\n");
}

TEST(CommandsTabs, FixedStops) {
    struct Case {
        int from;
        int to;
    };
    for (Case c : {Case{1, 9}, Case{2, 9}, Case{8, 9}, Case{9, 17}}) {
        Session s("");
        s.ed.column = static_cast<std::uint8_t>(c.from);
        s.type("<Tab>");
        EXPECT_EQ(s.cursor().column, c.to) << c.from;
        EXPECT_EQ(s.text(), "");
    }
}

TEST(CommandsTabs, InsertInsideTextOnlyWithinMargin) {
    Session s("abcdef");
    s.type("<Right><Tab>");
    EXPECT_EQ(s.text(), "a       bcdef");
    EXPECT_EQ(s.cursor().column, 9);
    s.ed.SetRightMargin(12);
    s.type("<Tab>"); // 17 is beyond the margin: nothing
    EXPECT_EQ(s.text(), "a       bcdef");
    EXPECT_EQ(s.cursor().column, 9);
}

TEST(CommandsTabs, SmartTabsFollowWords) {
    Session s("mov   ax, bx\n");
    s.ed.SetOptions(efSmartTabs);
    s.type("<Down>mov<Tab>");
    EXPECT_EQ(s.text(), "mov   ax, bx\nmov"); // beyond the end only the cursor moves
    EXPECT_EQ(s.cursor().column, 7);
    s.type("ax,<Tab>");
    EXPECT_EQ(s.cursor().column, 11);
    // Line 1 beyond its end: the first non-empty line below gives the target, its first word
    // when it is indented, else its second.
    Session t("ab\n\n    label: x");
    t.ed.SetOptions(efSmartTabs);
    t.type("<End><Tab>");
    EXPECT_EQ(t.cursor(), (TextPos{1, 5}));
    Session u("ab\n\nlabel: x");
    u.ed.SetOptions(efSmartTabs);
    u.type("<End><Tab>");
    EXPECT_EQ(u.cursor(), (TextPos{1, 8}));
}

TEST(CommandsReadOnly, ChangesSuppressedMovesWork) {
    Session s("abc\ndef");
    s.ed.SetOptions(efReadOnly);
    s.type("x<Enter><BkSp><^Y><^T><Ins><Tab><^B><Down><End>");
    EXPECT_EQ(s.text(), "abc\ndef");
    EXPECT_EQ(s.cursor(), (TextPos{2, 4}));
    EXPECT_TRUE(s.ed.OptionsAreOn(efInsert));
}

TEST(CommandsEnter, FullBufferCountsTheBytesOfTheSplit) {
    struct Case {
        const char* name;
        const char* before;
        const char* keys;
        const char* after; // nullptr: refused with "Edit buffer is full"
    } cases[] = {
        // Three blanks dropped for the two bytes of the line end: the text shrinks.
        {"drops blanks", "abc   def", "<Right><Right><Right><Right><Right><Right><Enter>",
         "abc\ndef"},
        // One blank dropped: one byte more than the buffer has.
        {"one blank", "abc def", "<Right><Right><Right><Right><Enter>", nullptr},
    };
    for (const Case& c : cases) {
        std::string before = c.before;
        // Full: text, Ctrl-Z and the two spare bytes fill the buffer.
        Session s(before, 22, static_cast<std::uint16_t>(before.size() + 3));
        s.ed.SetOptions(efInsert);
        s.type(c.keys);
        if (c.after != nullptr) {
            EXPECT_EQ(s.text(), c.after) << c.name;
            EXPECT_TRUE(s.errors.empty()) << c.name;
            EXPECT_EQ(s.ed.lineCount, 2) << c.name;
        } else {
            EXPECT_EQ(s.text(), before) << c.name;
            EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrBufferFull}) << c.name;
        }
    }
}

} // namespace
} // namespace brask::test
