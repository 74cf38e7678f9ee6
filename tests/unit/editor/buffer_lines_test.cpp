// The buffer format and line addressing: CR LF ends lines (a lone CR or LF does not), the text
// ends at the first Ctrl-Z, and LineStart with its one-entry cache gives the right offset from
// every direction.
#include "buffer_fixture.h"
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace brask {
namespace {

using Editor = test::BufferEditor;

// Line starts (1-based offsets) computed the plain way.
std::vector<int> referenceStarts(const std::string& text) {
    std::vector<int> starts{1};
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(static_cast<int>(i) + 3);
    return starts;
}

TEST(BufferFormat, EmptyTextIsOneEmptyLine) {
    Editor e("");
    EXPECT_EQ(e.ed.textLength, 1);
    EXPECT_EQ(e.ed.lineCount, 1);
    EXPECT_EQ(e.ed.text[0], kCtrlZ);
    EXPECT_EQ(e.ed.LineLength(1), 0);
    EXPECT_EQ(e.ed.GetLine(1), "");
    EXPECT_FALSE(e.ed.OptionsAreOn(efModified));
}

TEST(BufferFormat, OnlyCrLfEndsALineAndTheFirstCtrlZEndsTheText) {
    Editor e(std::string("a\rb\nc\r\nd\r\n\x1Atail\r\nmore", 20));
    EXPECT_EQ(e.ed.textLength, 11); // 10 text bytes and the Ctrl-Z
    EXPECT_EQ(e.ed.lineCount, 3);
    EXPECT_EQ(e.ed.GetLine(1), "a\rb\nc");
    EXPECT_EQ(e.ed.GetLine(2), "d");
    EXPECT_EQ(e.ed.GetLine(3), "");
    EXPECT_EQ(e.ed.LineLength(4), 0); // no such line
    EXPECT_EQ(e.ed.GetLine(4), "");
    // A CR right before the Ctrl-Z is an ordinary character of the last line.
    Editor f("x\r");
    EXPECT_EQ(f.ed.lineCount, 1);
    EXPECT_EQ(f.ed.LineLength(1), 2);
}

TEST(BufferFormat, GetLineCutsAt254) {
    Editor e(std::string(254, 'x') + "\r\n" + std::string(200, 'y'));
    EXPECT_EQ(e.ed.GetLine(1).size(), 254u);
    EXPECT_EQ(e.ed.LineLength(2), 200);
}

TEST(LineAddressing, FirstLineNeedsNoScanAndTheCacheFollows) {
    Editor e("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10");
    EXPECT_EQ(e.ed.LineStart(10), 37);
    EXPECT_EQ(e.ed.cacheLine, 10);
    EXPECT_EQ(e.ed.LineStart(1), 1);
    EXPECT_EQ(e.ed.cacheLine, 1);
    EXPECT_EQ(e.ed.cacheStart, 1);
    e.ed.LineStart(10);
    EXPECT_EQ(e.ed.LineStart(8), 29); // backward from the cache
    EXPECT_EQ(e.ed.LineStart(3), 9);  // below half of 8: from line 1
    EXPECT_EQ(e.ed.cacheLine, 3);
    EXPECT_EQ(e.ed.LineStart(11), e.ed.textLength); // beyond the text: the Ctrl-Z
    EXPECT_EQ(e.ed.cacheLine, 3);                   // and the cache is kept
}

TEST(LineAddressing, RandomWalkAgreesWithReference) {
    // Lines of varying length with lone CRs, lone LFs and empty lines in between.
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 400; ++i) {
        int length = static_cast<int>(random() % 12);
        for (int j = 0; j < length; ++j) {
            int pick = static_cast<int>(random() % 10);
            text += pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>('a' + pick);
        }
        if (i < 399) text += "\r\n";
    }
    // A lone CR at a line end would make CR CR LF; keep the reference honest about that too.
    Editor e(text, 10000);
    std::vector<int> starts = referenceStarts(text);
    ASSERT_EQ(e.ed.lineCount, static_cast<int>(starts.size()));
    for (int step = 0; step < 2000; ++step) {
        int n = 1 + static_cast<int>(random() % starts.size());
        ASSERT_EQ(e.ed.LineStart(n), starts[static_cast<std::size_t>(n - 1)]) << "line " << n;
    }
}

TEST(LineAddressing, CurrentLineLoadAndWriteBackMoveTheCache) {
    Editor e("one\r\ntwo\r\nthree");
    e.ed.GotoLine(3, true);
    EXPECT_EQ(e.ed.currentLine, 3);
    EXPECT_EQ(e.ed.lineText, "three");
    e.ed.LineStart(1);
    e.ed.FlushLine(false);
    EXPECT_EQ(e.ed.cacheLine, 3);
    EXPECT_EQ(e.ed.cacheStart, 11);
}

} // namespace
} // namespace brask
