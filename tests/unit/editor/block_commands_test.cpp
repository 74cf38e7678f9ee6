// Block commands on a headless editor with the real keys: marking order and words, hide, the
// block ends, indenting, copying, moving and deleting with the markers and the last position
// following the text, restoring a line after a deletion, case changes and read-only texts.
#include "commands_fixture.h"
#include "editor/block_positions.h"

namespace brask::test {
namespace {

// Puts the cursor at (line, column) as a jump would, before the keys are typed.
void place(Session& s, int line, int column) {
    s.ed.FlushLine(false);
    s.ed.column = static_cast<std::uint8_t>(column);
    s.ed.LoadLine(line, true);
}

// Marks the block from (l1, c1) to (l2, c2) with F7 and F8.
void mark(Session& s, int l1, int c1, int l2, int c2) {
    place(s, l1, c1);
    s.type("<F7>");
    place(s, l2, c2);
    s.type("<F8>");
}

TextPos pos(int line, int column) {
    return TextPos{static_cast<std::int16_t>(line), static_cast<std::int16_t>(column)};
}

bool shown(const Session& s) {
    return (s.ed.options & efBlockShown) != 0;
}

TEST(BlockMarking, OrderDecidesWhatStays) {
    Session s("one\ntwo\nthree");
    place(s, 2, 2);
    s.type("<^K>b"); // begin alone: hidden
    EXPECT_EQ(s.ed.blockBegin, pos(2, 2));
    EXPECT_FALSE(shown(s));
    place(s, 3, 9); // beyond the line end: taken just after it
    s.type("<^K>k");
    EXPECT_EQ(s.ed.blockEnd, pos(3, 6));
    EXPECT_TRUE(shown(s));
    place(s, 1, 2); // the end before the begin unsets the begin
    s.type("<F8>");
    EXPECT_FALSE(s.ed.blockBegin.isSet());
    EXPECT_FALSE(shown(s));
    mark(s, 1, 1, 2, 1);
    EXPECT_TRUE(shown(s));
    place(s, 3, 1); // the begin after the end unsets the end
    s.type("<F7>");
    EXPECT_FALSE(s.ed.blockEnd.isSet());
    EXPECT_FALSE(shown(s));
    s.type("<^K>h"); // no valid block: hiding keeps it hidden
    EXPECT_FALSE(shown(s));
    mark(s, 1, 1, 2, 1);
    s.type("<^K>h");
    EXPECT_FALSE(shown(s));
    s.type("<^K>h");
    EXPECT_TRUE(shown(s));
}

TEST(BlockMarking, WordUnderOrNextToTheCursor) {
    struct Case {
        const char* line;
        int column, begin, end;
    } cases[] = {
        {"mov ax, bx", 6, 5, 7},   // inside a word: its start
        {"mov ax, bx", 4, 5, 7},   // on a blank: the next word
        {"mov ax, bx", 40, 9, 11}, // beyond the end: the last word
        {"mov ax;  ", 9, 5, 7},    // blanks to the end: the word before
        {"ax   ", 4, 1, 3},
    };
    for (const Case& c : cases) {
        Session s(c.line);
        s.ed.lineText = c.line; // the fixture's text as loaded, blanks included
        s.ed.column = static_cast<std::uint8_t>(c.column);
        s.ed.MarkWord();
        EXPECT_EQ(s.ed.blockBegin, pos(1, c.begin)) << c.line << " @" << c.column;
        EXPECT_EQ(s.ed.blockEnd, pos(1, c.end)) << c.line << " @" << c.column;
        EXPECT_TRUE(shown(s));
    }
    Session blank(";;  ");
    blank.ed.lineText = ";;  ";
    blank.ed.column = 2;
    blank.ed.MarkWord(); // no word on the line: nothing
    EXPECT_FALSE(blank.ed.blockBegin.isSet());
}

TEST(BlockCommands, MissingOrHiddenBlockIsReported) {
    Session s("abc\ndef");
    s.type("<^K>c<^K>v<^K>y<^K>i<^Q>b");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>(5, kErrNoBlock));
    mark(s, 1, 1, 1, 3);
    s.errors.clear();
    s.type("<^K>h<^K>c<^K>y");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>(2, kErrNoBlock));
    EXPECT_EQ(s.text(), "abc\ndef");
    s.type("<^Q>k"); // a hidden block's end can still be jumped to
    EXPECT_EQ(s.cursor(), pos(1, 3));
}

TEST(BlockIndent, LinesOfTheBlockButNotAnEndInColumnOne) {
    Session s("l1\nl2\nl3\nl4\nl5\nl6\n\nl8\nl9");
    mark(s, 5, 1, 8, 1);
    place(s, 6, 2);
    s.type("<^K>i");
    EXPECT_EQ(s.text(), "l1\nl2\nl3\nl4\n  l5\n  l6\n\nl8\nl9");
    EXPECT_EQ(s.cursor(), pos(6, 4)); // the cursor stays with its text
    EXPECT_EQ(s.ed.blockBegin, pos(5, 1));
    EXPECT_EQ(s.ed.blockEnd, pos(8, 1));
    s.ed.indentLevel = 3;
    s.type("<^K>u");
    EXPECT_EQ(s.text(), "l1\nl2\nl3\nl4\nl5\nl6\n\nl8\nl9");
    EXPECT_EQ(s.cursor(), pos(6, 2));
    place(s, 9, 1); // outside the block: nothing
    s.type("<^K>i");
    EXPECT_EQ(s.text(), "l1\nl2\nl3\nl4\nl5\nl6\n\nl8\nl9");
}

TEST(BlockIndent, UnindentTakesOnlyTheBlanksThereAre) {
    Session s(" a\n    b\nc");
    s.ed.indentLevel = 2;
    mark(s, 1, 1, 3, 2);
    s.type("<^K>u");
    EXPECT_EQ(s.text(), "a\n  b\nc");
    EXPECT_TRUE(s.ed.OptionsAreOn(efModified));
}

TEST(BlockIndent, StopsAtTheFirstLineWithoutRoom) {
    Session s("a\nb\nc", 22, 16); // 7 bytes of text in a 16-byte buffer
    mark(s, 1, 1, 3, 2);
    s.ed.indentLevel = 3;
    s.type("<^K>i");
    EXPECT_EQ(s.text(), "   a\n   b\nc");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrBufferFull});
}

TEST(BlockCopy, AtTheBeginDuplicatesInsideDoesNothing) {
    Session s("abcdef\nxyz");
    mark(s, 1, 2, 1, 4); // "bc"
    place(s, 1, 3);
    s.type("<^K>c");
    EXPECT_EQ(s.text(), "abcdef\nxyz");
    place(s, 1, 2);
    s.type("<^K>c");
    EXPECT_EQ(s.text(), "abcbcdef\nxyz");
    EXPECT_EQ(s.ed.blockBegin, pos(1, 2));
    EXPECT_EQ(s.ed.blockEnd, pos(1, 4));
    EXPECT_EQ(s.cursor(), pos(1, 2));
    EXPECT_TRUE(shown(s));
}

TEST(BlockCopy, AcrossLinesWithMarkersFollowing) {
    Session s("first\nsecond\nthird");
    mark(s, 1, 3, 2, 3); // "rst\nse"
    place(s, 3, 9);      // beyond the end of "third": blanks fill up to the cursor
    s.type("<^K>c");
    EXPECT_EQ(s.text(), "first\nsecond\nthird   rst\nse");
    EXPECT_EQ(s.ed.blockBegin, pos(3, 9));
    EXPECT_EQ(s.ed.blockEnd, pos(4, 3));
    EXPECT_EQ(s.cursor(), pos(3, 9));
    EXPECT_TRUE(s.ed.OptionsAreOn(efModified));
    place(s, 2, 4);
    s.type("<^K>1");
    place(s, 1, 1);
    s.type("<^K>c"); // the copy goes before the marker, which moves with its text
    EXPECT_EQ(s.text(), "rst\nsefirst\nsecond\nthird   rst\nse");
    EXPECT_EQ(s.ed.markers[1], pos(3, 4));
}

TEST(BlockCopy, WithoutRoomChangesNothing) {
    Session s("abcdef", 22, 12);
    mark(s, 1, 1, 1, 7);
    place(s, 1, 7);
    s.type("<^K>c");
    EXPECT_EQ(s.text(), "abcdef");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrBufferFull});
}

TEST(BlockMove, OntoItsOwnEndOrInsideDoesNothing) {
    Session s("abcdef\nxyz");
    mark(s, 1, 2, 1, 4);
    for (int column : {2, 3, 4}) {
        place(s, 1, column);
        s.type("<^K>v");
        EXPECT_EQ(s.text(), "abcdef\nxyz") << column;
    }
}

TEST(BlockMove, WithinTheLineBothWays) {
    Session s("abcdef");
    mark(s, 1, 2, 1, 4); // "bc"
    place(s, 1, 6);
    s.type("<^K>v");
    EXPECT_EQ(s.text(), "adebcf");
    EXPECT_EQ(s.ed.blockBegin, pos(1, 4));
    EXPECT_EQ(s.ed.blockEnd, pos(1, 6));
    EXPECT_EQ(s.cursor(), pos(1, 4));
    place(s, 1, 1);
    s.type("<^K>v");
    EXPECT_EQ(s.text(), "bcadef");
    EXPECT_EQ(s.ed.blockBegin, pos(1, 1));
    EXPECT_EQ(s.ed.blockEnd, pos(1, 3));
}

TEST(BlockMove, AcrossLinesWithPositionsFollowing) {
    Session s("aa\nbb\ncc\ndd");
    place(s, 2, 2);
    s.type("<^K>1"); // inside the moved text
    place(s, 3, 1);
    s.type("<^K>2");     // between the old and the new place
    mark(s, 2, 1, 3, 1); // "bb" and its line end
    place(s, 4, 3);      // after "dd"
    s.type("<^K>v");
    EXPECT_EQ(s.text(), "aa\ncc\nddbb\n");
    EXPECT_EQ(s.ed.blockBegin, pos(3, 3));
    EXPECT_EQ(s.ed.blockEnd, pos(4, 1));
    EXPECT_EQ(s.cursor(), pos(3, 3));
    EXPECT_EQ(s.ed.markers[1], pos(3, 4));
    EXPECT_EQ(s.ed.markers[2], pos(2, 1));
    place(s, 1, 1); // and back to the front
    s.type("<^K>v");
    EXPECT_EQ(s.text(), "bb\naa\ncc\ndd");
    EXPECT_EQ(s.ed.markers[1], pos(1, 2));
    EXPECT_EQ(s.ed.markers[2], pos(3, 1));
    EXPECT_EQ(s.cursor(), pos(1, 1));
}

TEST(BlockDelete, OneLineBlockAndRestoreLine) {
    Session s("abcdef\nxyz");
    place(s, 1, 3);
    s.type("<^K>1");
    place(s, 1, 6);
    s.type("<^K>2");
    mark(s, 1, 2, 1, 5); // "bcd"
    place(s, 1, 6);
    s.type("<^K>y");
    EXPECT_EQ(s.text(), "aef\nxyz");
    EXPECT_EQ(s.ed.markersSet, 0b100); // the marker on 'c' went with it, the one on 'f' moved
    EXPECT_EQ(s.ed.markers[2], pos(1, 3));
    EXPECT_EQ(s.cursor(), pos(1, 3)); // moved left by the block length
    EXPECT_FALSE(s.ed.blockBegin.isSet());
    EXPECT_FALSE(shown(s));

    Session r("abcdef\nxyz");
    mark(r, 1, 2, 1, 5);
    place(r, 1, 6);
    r.type("<^K>y<^Q>l"); // within one run of the editor, as at the keyboard
    EXPECT_EQ(r.text(), "abcdef\nxyz");
    EXPECT_EQ(r.cursor(), pos(1, 6));
    EXPECT_EQ(r.ed.blockBegin, pos(1, 2)); // the block as it was when the line was loaded
    EXPECT_EQ(r.ed.blockEnd, pos(1, 5));
}

TEST(BlockDelete, MarkersInsideGoMarkersAfterStay) {
    Session s("one\ntwo\nthree\nfour");
    place(s, 2, 2);
    s.type("<^K>1");
    place(s, 3, 4);
    s.type("<^K>2");
    place(s, 4, 2);
    s.type("<^K>3");
    mark(s, 1, 3, 3, 2); // "e\ntwo\nt"
    place(s, 2, 3);      // the cursor inside: it goes to where the block was
    s.type("<^K>y");
    EXPECT_EQ(s.text(), "onhree\nfour");
    EXPECT_EQ(s.cursor(), pos(1, 3));
    EXPECT_EQ(s.ed.markersSet, 0b1100);
    EXPECT_FALSE(s.ed.markers[1].isSet());
    EXPECT_EQ(s.ed.markers[2], pos(1, 5)); // still on the second 'e' of "three"
    EXPECT_EQ(s.ed.markers[3], pos(2, 2));
    s.type("<^Q>l"); // a reloaded line has nothing to restore
    EXPECT_EQ(s.text(), "onhree\nfour");
    EXPECT_FALSE(s.ed.blockBegin.isSet());
}

TEST(BlockDelete, CursorAfterTheBlockKeepsItsText) {
    Session s("a\nbb\ncc\ndd");
    mark(s, 1, 2, 3, 1); // the line ends of "a" and "bb" and "bb" itself
    place(s, 4, 2);
    s.type("<^K>y");
    EXPECT_EQ(s.text(), "acc\ndd");
    EXPECT_EQ(s.cursor(), pos(2, 2));
}

TEST(BlockCase, OverTheBlockWithTheCursorAtItsEnd) {
    Session s("abc def\nghi \x81\x84 jkl");
    mark(s, 1, 5, 2, 6); // "def\nghi \x81"
    s.type("<^O>u");     // the cursor is at the block end: the whole block changes
    EXPECT_EQ(s.text(), "abc DEF\nGHI \x9a\x84 jkl");
    s.type("<^O>o");
    EXPECT_EQ(s.text(), "abc def\nghi \x81\x84 jkl");
    s.type("<^K>h<^O>u"); // hidden: the character at the cursor only

    EXPECT_EQ(s.text(), "abc def\nghi \x81\x8e jkl");
    mark(s, 2, 8, 2, 10); // a block in one line changes in the line copy
    place(s, 2, 9);
    s.type("<^O>u");
    EXPECT_EQ(s.text(), "abc def\nghi \x81\x8e JKl");
}

TEST(BlockCommands, ReadOnlyTextIsNotChanged) {
    Session s("abc\ndef");
    mark(s, 1, 1, 2, 2);
    s.ed.SetOptions(efReadOnly);
    s.type("<^K>y<^K>c<^K>v<^K>i<^O>u");
    EXPECT_EQ(s.text(), "abc\ndef");
    EXPECT_TRUE(shown(s));
}

TEST(BlockPositions, OffsetsFollowInsertsAndDeletions) {
    Session s("abc\ndef\nghi");
    s.ed.markers[0] = pos(2, 2);
    s.ed.markers[1] = pos(3, 7); // beyond the end of "ghi" by three columns
    s.ed.markersSet = 0b11;
    s.ed.lastPosition = pos(1, 3);
    KeptPositions kept = PositionsToOffsets(s.ed, false);
    // Delete "c\r\nd" (offsets 3..6) as the buffer would.
    std::memmove(s.ed.text + 2, s.ed.text + 6, s.ed.textLength - 6);
    s.ed.textLength -= 4;
    s.ed.RecountText();
    s.ed.ResetLineCache();
    OffsetsToPositions(s.ed, kept, 3, -4);
    EXPECT_FALSE(s.ed.lastPosition.isSet());
    EXPECT_EQ(s.ed.markers[0], pos(1, 3)); // the 'e' of "def"
    EXPECT_EQ(s.ed.markers[1], pos(2, 7));
    EXPECT_EQ(s.ed.markersSet, 0b11);
    EXPECT_EQ(s.text(), "abef\nghi");
}

} // namespace
} // namespace brask::test
