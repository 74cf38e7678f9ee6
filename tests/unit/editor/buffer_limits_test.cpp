// Limits of the buffer and the line copy: the two spare bytes of the room check, the line limit,
// the split of loaded lines longer than 254 characters (and a line that cannot be split for want
// of room, which must keep every byte), line breaks dropping blanks, deletes and joins.
#include "buffer_fixture.h"
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace brask {
namespace {

using Editor = test::BufferEditor;

TEST(BufferCreate, SizesAndCallerBuffers) {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    TextEditor ed{screen, WindowRect{2, 3, 79, 24}, colours, 0x03A5};
    EXPECT_EQ(ed.Create(2), kErrNoMemory);
    EXPECT_EQ(ed.Create(65521), 0);
    EXPECT_EQ(ed.options, 0x0100468Bu);
    EXPECT_TRUE(swapArena().contains(ed.text)) << "a tool run swaps the buffer out";
    std::uint8_t noEnd[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(ed.CreateOnBuffer(noEnd, 8), kErrNoMemory); // unbounded text refused, bytes kept
    EXPECT_EQ(noEnd[7], 'h');
    std::uint8_t mine[8] = {'h', 'i', '\r', '\n', 'x', kCtrlZ, 0, 0};
    EXPECT_EQ(ed.CreateOnBuffer(mine, 8), 0);
    EXPECT_EQ(ed.options, 0x0100068Bu);
    EXPECT_EQ(ed.lineCount, 2);
    EXPECT_EQ(ed.lineText, "hi");
}

TEST(BufferOptions, InternalBitsAreRefused) {
    Editor e("");
    e.ed.SetOptions(0xFFFFFFFF);
    EXPECT_EQ(e.ed.options & kEditorInternalOptions,
              kEditorInitialOptions & kEditorInternalOptions);
    e.ed.ClearOptions(0xFFFFFFFF);
    EXPECT_EQ(e.ed.options, kEditorInitialOptions & kEditorInternalOptions);
    const auto tabSize = e.ed.tabSize;
    const auto rightMargin = e.ed.rightMargin;
    e.ed.SetTabSize(0); // from an installer's options file: the window keeps its values
    e.ed.SetRightMargin(0);
    EXPECT_EQ(e.ed.tabSize, tabSize);
    EXPECT_EQ(e.ed.rightMargin, rightMargin);
    e.ed.SetIndentLevel(30);
    EXPECT_EQ(e.ed.indentLevel, 10);
    e.ed.SetIndentLevel(0);
    EXPECT_EQ(e.ed.indentLevel, 10);
}

TEST(BufferRoom, TwoSpareBytesAndThePendingGrowthCount) {
    Editor e("abc", 10);    // textLength 4
    e.ed.lineText = "abcd"; // one byte of pending growth: 4 + 2 + 1 = 7
    EXPECT_TRUE(e.ed.RoomFor(3));
    EXPECT_TRUE(e.errors.empty());
    EXPECT_FALSE(e.ed.RoomFor(4));
    EXPECT_EQ(e.errors, std::vector<ErrorCode>{kErrBufferFull});
    EXPECT_EQ(e.ed.pendingError, 0); // a warning: reported and cleared
    EXPECT_EQ(e.ed.lineText, "abcd");
}

TEST(BufferLineLimit, LineBreakRefusedAtTheLimit) {
    Editor e("a\r\nb\r\nc");
    e.ed.maxLines = 3;
    std::string before = e.all();
    e.ed.InsertLineBreak(1, 1);
    EXPECT_FALSE(e.ed.lastEditOk);
    EXPECT_EQ(e.errors, std::vector<ErrorCode>{kErrLineLimitReached});
    EXPECT_EQ(e.all(), before);
    EXPECT_EQ(e.ed.lineCount, 3);
    // More lines than allowed (a load does not count) is reported as exceeded.
    e.ed.maxLines = 2;
    e.ed.CheckLineLimit();
    EXPECT_EQ(e.errors.back(), kErrLineLimitExceeded);
}

TEST(BufferLineBreak, BlanksBeforeTheSplitAreDropped) {
    struct Case {
        int column;
        const char* first;
        const char* second;
    } cases[] = {
        {7, "abc", "def"},     // at the word after the blanks
        {5, "abc", "  def"},   // inside the blanks: those from the column on stay
        {1, "", "abc   def"},  // at the line start
        {10, "abc   def", ""}, // at the end
    };
    for (const Case& c : cases) {
        Editor e("abc   def\r\nnext");
        e.ed.InsertLineBreak(1, c.column);
        EXPECT_TRUE(e.ed.lastEditOk);
        EXPECT_EQ(e.ed.lineCount, 3);
        EXPECT_EQ(e.ed.GetLine(1), c.first) << c.column;
        EXPECT_EQ(e.ed.GetLine(2), c.second) << c.column;
        EXPECT_EQ(e.ed.GetLine(3), "next");
        EXPECT_TRUE(e.ed.textChanged);
    }
}

TEST(BufferLineBreak, NoRoomChangesNothing) {
    Editor e("abcdef", 9); // 7 + 2 spare = 9: no room for CR LF
    e.ed.InsertLineBreak(1, 4);
    EXPECT_FALSE(e.ed.lastEditOk);
    EXPECT_EQ(e.all(), "abcdef");
    EXPECT_EQ(e.errors, std::vector<ErrorCode>{kErrBufferFull});
}

TEST(BufferLongLines, LoadedLongLineIsSplitBeforeItsLastBlank) {
    std::string words;
    while (words.size() < 300)
        words += "word ";
    words.resize(300);
    // Line 1 is split silently while the text is loaded; line 2 when the cursor gets there.
    Editor e(words + "\r\n" + words);
    EXPECT_TRUE(e.errors.empty());
    EXPECT_EQ(e.ed.lineCount, 3);
    int cut = static_cast<int>(words.rfind(' ', 253)) + 1; // column of the last blank <= 254
    EXPECT_EQ(e.ed.LineLength(1), cut - 1);
    EXPECT_EQ(e.ed.GetLine(2), words.substr(static_cast<std::size_t>(cut - 1)));
    e.ed.GotoLine(3, true);
    EXPECT_EQ(e.errors, std::vector<ErrorCode>{kErrLineTooLong});
    EXPECT_EQ(e.ed.lineCount, 4);
    EXPECT_EQ(e.ed.lineText, words.substr(0, static_cast<std::size_t>(cut - 1)));
    EXPECT_TRUE(e.ed.redrawAll);

    // Without blanks the split comes at column 254.
    Editor f(std::string(300, 'x'));
    EXPECT_EQ(f.ed.LineLength(1), 253);
    EXPECT_EQ(f.ed.LineLength(2), 47);
    // A line of 255 loads unsplit when asked for without splitting.
    Editor g("");
    g.load("z\r\n" + std::string(255, 'y'));
    g.ed.GotoLine(2, false);
    EXPECT_EQ(g.ed.lineText.size(), 255u);
}

TEST(BufferLongLines, LineThatCannotBeSplitKeepsEveryByte) {
    std::string line(260, 'q');
    line[0] = 'a';
    line[259] = 'z';
    Editor e(line, 262); // 261 bytes of text with its Ctrl-Z: no room for a line break
    ASSERT_EQ(e.ed.lineCount, 1);
    EXPECT_TRUE(e.ed.lineUnsplit);
    EXPECT_EQ(e.ed.lineText.size(), 255u);
    EXPECT_EQ(e.errors, std::vector<ErrorCode>{kErrBufferFull});
    // Editing the head and writing it back leaves the tail in place.
    e.ed.lineText[0] = 'B';
    e.ed.lineText.erase(1, 3);
    e.ed.FlushLine(false);
    std::string expected = line;
    expected[0] = 'B';
    expected.erase(1, 3);
    EXPECT_EQ(e.all(), expected);
    // Now there is room: the next load splits it.
    e.ed.LoadLine(1, true);
    EXPECT_FALSE(e.ed.lineUnsplit);
    EXPECT_EQ(e.ed.lineCount, 2);
}

TEST(BufferCurrentLine, WriteBackTrimsAndMarksModified) {
    Editor e("keep  \r\nsecond");
    EXPECT_EQ(e.ed.lineText, "keep  "); // loaded lines keep their blanks until visited
    e.ed.FlushLine(false);
    EXPECT_FALSE(e.ed.textChanged);
    e.ed.FlushLine(true);
    EXPECT_EQ(e.ed.GetLine(1), "keep");
    EXPECT_TRUE(e.ed.textChanged);
    EXPECT_TRUE(e.ed.OptionsAreOn(efModified));
    e.ed.lineText = "changed line";
    e.ed.GotoLine(2, true);
    EXPECT_EQ(e.all(), "changed line\r\nsecond");
    EXPECT_EQ(e.ed.lineOriginalColumn, e.ed.column);
}

TEST(BufferDeleteJoin, DeleteLineAndJoinKeepTheCountsRight) {
    Editor e("one\r\ntwo\r\nthree");
    e.ed.DeleteLine(2);
    EXPECT_EQ(e.all(), "one\r\nthree");
    EXPECT_EQ(e.ed.lineCount, 2);
    e.ed.DeleteLine(2); // the last line goes with the line end before it
    EXPECT_EQ(e.all(), "one");
    EXPECT_EQ(e.ed.lineCount, 1);
    e.ed.DeleteLine(1);
    EXPECT_EQ(e.ed.textLength, 1);
    EXPECT_EQ(e.ed.lineCount, 1);
    EXPECT_EQ(e.ed.text[0], kCtrlZ);

    Editor j("ab\r\ncd\r\nef");
    j.ed.GotoLine(3, true);
    j.ed.JoinLine(2);
    EXPECT_EQ(j.all(), "abcd\r\nef");
    EXPECT_EQ(j.ed.lineCount, 2);
    EXPECT_EQ(j.ed.currentLine, 2);
    EXPECT_EQ(j.ed.currentLineStart, 7);
    EXPECT_EQ(j.ed.LineStart(2), 7);
}

TEST(BufferShift, ShiftTextMovesTheCtrlZ) {
    Editor e("abc");
    e.ed.ShiftText(2, 2);
    EXPECT_EQ(e.ed.textLength, 6);
    EXPECT_EQ(e.ed.text[5], kCtrlZ);
    e.ed.ShiftText(2, -2);
    EXPECT_EQ(e.all(), "abc");
}

} // namespace
} // namespace brask
