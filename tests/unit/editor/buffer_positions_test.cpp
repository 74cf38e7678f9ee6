// Stored positions following the text: markers and the last position stick to the text after
// them, block bounds at the very column of an insertion stay put; splits, joins and deleted
// lines move them; trimming a line leaves markers beyond its end alone.
#include "buffer_fixture.h"
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace brask {
namespace {

using Editor = test::BufferEditor;

// One row of the table: a change to run on a fresh editor, and where the three markers, the last
// position and the two block bounds must stand afterwards.
struct PositionsCase {
    const char* name;
    std::function<void(TextEditor&)> change;
    TextPos m0, m1, m2, last, begin, end;
};

TEST(PositionsFollowText, EveryHookMovesMarkersLastPositionAndBlock) {
    const TextPos unset{};
    const PositionsCase cases[] = {
        {"insert at a marker column",
         [](TextEditor& e) { e.AdjustForInsert(2, 5, 2); },
         {2, 7},
         {2, 3},
         {3, 1},
         {2, 7},
         {2, 5},
         {3, 4}},
        {"delete before markers",
         [](TextEditor& e) { e.AdjustForInsert(2, 3, -2); },
         {2, 3},
         {2, 3},
         {3, 1},
         {2, 3},
         {2, 3},
         {3, 4}},
        {"split before column 4",
         [](TextEditor& e) { e.AdjustForSplit(2, 4); },
         {3, 2},
         {2, 3},
         {4, 1},
         {3, 2},
         {3, 2},
         {4, 4}},
        {"join line 3 to line 2",
         [](TextEditor& e) { e.AdjustForJoin(3); },
         {2, 5},
         {2, 3},
         {2, 11},
         {2, 5},
         {2, 5},
         {2, 14}},
        {"delete line 2",
         [](TextEditor& e) { e.AdjustForLinesDeleted(2, 1); },
         unset,
         unset,
         {2, 1},
         unset,
         {2, 1},
         {2, 4}},
    };
    for (const PositionsCase& c : cases) {
        // A new editor for each row, so that no change builds on the one before.
        Editor e("0123456789\r\n0123456789\r\n0123456789\r\n0123456789");
        e.setMarker(0, {2, 5});
        e.setMarker(1, {2, 3});
        e.setMarker(2, {3, 1});
        e.ed.lastPosition = {2, 5};
        // Same column as marker 0 and the last position, so the insertion at column 5 shows the
        // difference: those go to 7, the bound stays.
        e.ed.blockBegin = {2, 5};
        e.ed.blockEnd = {3, 4};
        e.ed.options |= efBlockShown;
        c.change(e.ed);
        EXPECT_EQ(e.ed.markers[0], c.m0) << c.name;
        EXPECT_EQ(e.ed.markers[1], c.m1) << c.name;
        EXPECT_EQ(e.ed.markers[2], c.m2) << c.name;
        EXPECT_EQ(e.ed.lastPosition, c.last) << c.name;
        EXPECT_EQ(e.ed.blockBegin, c.begin) << c.name;
        EXPECT_EQ(e.ed.blockEnd, c.end) << c.name;
        // Bit 0 of markersSet belongs to marker 0 and has to agree with whether its position is
        // set.
        EXPECT_EQ(e.ed.markersSet & 1, c.m0.isSet() ? 1 : 0) << c.name;
    }
}

TEST(PositionsFollowText, BufferOperationsCallTheHooks) {
    Editor e("abc   def\r\nline two");
    e.setMarker(3, {1, 8}); // on 'e'
    e.setMarker(4, {2, 1});
    e.ed.InsertLineBreak(1, 7); // drops the three blanks
    EXPECT_EQ(e.ed.markers[3], (TextPos{2, 2}));
    EXPECT_EQ(e.ed.markers[4], (TextPos{3, 1}));
    // The join puts no blank between the parts: "abcdef" has the 'e' in column 5.
    e.ed.JoinLine(2);
    EXPECT_EQ(e.ed.markers[3], (TextPos{1, 5}));
    e.ed.DeleteLine(1);
    EXPECT_FALSE(e.ed.markers[3].isSet());
    EXPECT_EQ(e.ed.markers[4], (TextPos{1, 1}));
}

TEST(PositionsFollowText, BlockMadeEmptyIsHidden) {
    Editor e("0123456789");
    e.ed.blockBegin = {1, 5};
    e.ed.blockEnd = {1, 8};
    e.ed.options |= efBlockShown;
    // Removes columns 5 to 7, which pulls the end from 8 back onto the begin.
    e.ed.AdjustForInsert(1, 5, -3);
    EXPECT_EQ(e.ed.blockEnd, (TextPos{1, 5}));
    EXPECT_FALSE(e.ed.OptionsAreOn(efBlockShown));
}

TEST(PositionsFollowText, TrimmingLeavesMarkersBeyondTheLineEnd) {
    Editor e("ab      \r\nx");
    e.setMarker(0, {1, 6});
    // Column 7 lies in the blanks to be trimmed; the bound is drawn back to 3, just past "ab".
    e.ed.blockEnd = {1, 7};
    e.ed.blockBegin = {1, 1};
    e.ed.TrimLine();
    EXPECT_EQ(e.ed.lineText, "ab");
    EXPECT_EQ(e.ed.markers[0], (TextPos{1, 6}));
    EXPECT_EQ(e.ed.blockEnd, (TextPos{1, 3})); // block bounds follow the blanks
}

TEST(PositionsFollowText, ResetAndLoadLineSnapshot) {
    Editor e("one\r\ntwo");
    e.setMarker(1, {2, 2});
    e.ed.blockBegin = {1, 1};
    e.ed.blockEnd = {2, 1};
    e.ed.GotoLine(2, true);
    EXPECT_EQ(e.ed.savedMarkersSet, 2);
    EXPECT_EQ(e.ed.savedBlockEnd, (TextPos{2, 1}));
    // Both options are switched on first so that the checks after ResetText can show them cleared.
    e.ed.options |= efBlockShown | efShowMarkers;
    e.ed.ResetText();
    EXPECT_EQ(e.ed.markersSet, 0);
    EXPECT_FALSE(e.ed.blockBegin.isSet());
    EXPECT_FALSE(e.ed.OptionsAreOn(efBlockShown));
    EXPECT_FALSE(e.ed.OptionsAreOn(efShowMarkers));
}

} // namespace
} // namespace brask
