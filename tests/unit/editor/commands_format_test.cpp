// Case of one character, centring, and reformatting a paragraph and the whole text (also where a
// join would be undone by the reload of the joined line).
#include "commands_fixture.h"

#include <algorithm>

namespace brask::test {
namespace {

TEST(CommandsCase, OneCharacterAndBlock) {
    Session s("abc \x84x");
    s.type("<^O>u<Right><^O>o<^O>o");
    EXPECT_EQ(s.text(), "Abc \x84x");
    EXPECT_EQ(s.cursor().column, 2);      // the cursor does not move
    s.type("<Right><Right><Right><^O>u"); // a-umlaut upper-cases to 142
    EXPECT_EQ(s.text(), "Abc \x8Ex");
    s.type("<^O>v");
    EXPECT_EQ(s.text(), "Abc \x84x");
    s.ed.blockBegin = {1, 1};
    s.ed.blockEnd = {1, 4};
    s.ed.SetOptions(efBlockShown);
    s.type("<Home><Right><^O>u"); // inside the block: the block changes
    EXPECT_EQ(s.text(), "ABC \x84x");
}

TEST(CommandsCenter, CentresAndLeftAligns) {
    Session s("abc");
    s.type("<^O>c");
    EXPECT_EQ(s.text(), std::string(33, ' ') + "abc"); // starts in column 34
    s.ed.SetRightMargin(5);
    s.load("   abcdef");
    s.type("<End><^O>c");
    EXPECT_EQ(s.text(), "abcdef");
    EXPECT_EQ(s.cursor().column, 7);
}

TEST(CommandsReformat, ParagraphJoinsAndWraps) {
    Session s("one two\nthree four five six\nseven\n\nnext para");
    s.ed.SetRightMargin(12);
    s.type("<^B>");
    EXPECT_EQ(s.text(), "one two\nthree four\nfive six\nseven\n\nnext para");
    EXPECT_EQ(s.cursor(), (TextPos{5, 1})); // on the line that ended the paragraph
    EXPECT_EQ(s.ed.textChanged || s.ed.OptionsAreOn(efModified), true);
}

TEST(CommandsReformat, ParagraphEnds) {
    struct Case {
        const char* text;
        bool indented;
        const char* result;
    };
    const Case cases[] = {
        {"aa bb\ncc\n\ndd", false, "aa bb cc\n\ndd"},    // an empty line
        {"aa bb\ncc\n   \ndd", false, "aa bb cc\n\ndd"}, // blanks (trimmed by the visit)
        {"aa bb\n  cc\ndd", true, "aa bb\n  cc\ndd"},    // indented paragraphs
        {"aa bb\n   cc\ndd", false, "aa bb cc dd"},      // blanks joined to one
    };
    for (const Case& c : cases) {
        Session s(c.text);
        s.ed.SetRightMargin(20);
        if (c.indented) s.ed.SetOptions(efIndentedParagraphs);
        s.type("<^B>");
        EXPECT_EQ(s.text(), c.result) << c.text;
    }
}

TEST(CommandsReformat, WholeText) {
    Session s("aaa bbb ccc ddd eee\n\nfff\nggg hhh iii jjj");
    s.ed.SetRightMargin(8);
    s.type("<^K>g");
    EXPECT_EQ(s.text(), "aaa bbb\nccc ddd\neee\n\nfff ggg\nhhh iii\njjj");
    EXPECT_EQ(s.cursor(), (TextPos{7, 4}));
    Session e("");
    e.type("<^K>g");
    EXPECT_EQ(e.text(), "");
}

// Words of 6 letters and blanks up to exactly `length` characters, ending in a letter.
std::string wordsOf(int length) {
    std::string line;
    while (static_cast<int>(line.size()) < length)
        line += line.size() % 7 == 6 ? ' ' : 'w';
    if (line.back() == ' ') line.back() = 'v';
    return line;
}

TEST(CommandsReformat, JoinThatTheLineCopyWouldUndoEnds) {
    // Joining gives a line longer than the line copy; reloading it splits it again at the
    // blank before the next line's first word, which undid the join and repeated it for ever.
    struct Case {
        const char* name;
        int margin;
        std::string text;
    } cases[] = {
        {"line led by a blank", 251, wordsOf(249) + "\n wwwwww xwwww  ww ww"},
        {"word that fits the margin exactly", 254,
         wordsOf(200) + "\n" + std::string(54, 'x') + " more words here"},
    };
    for (const Case& c : cases) {
        for (const char* keys : {"<^B>", "<^K>g"}) {
            Session s(c.text);
            s.ed.SetRightMargin(c.margin);
            s.type(keys);
            EXPECT_EQ(s.text(), c.text) << c.name << " " << keys; // nothing fits better
            EXPECT_TRUE(s.errors.empty()) << c.name;
        }
    }
}

// A margin beyond the longest line (the options dialog takes up to 999) is the longest line, so
// that reformatting joins no line longer than a line can be: at 255 it made lines of 255.
TEST(CommandsReformat, MarginBeyondTheLongestLineIsTheLongestLine) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += wordsOf(120) + "\n";
    text.pop_back();
    for (int margin : {255, 999}) {
        Session s(text);
        s.ed.SetRightMargin(margin);
        EXPECT_EQ(s.ed.rightMargin, kMaxLineLength);
        s.type("<^K>g");
        for (int n = 1; n <= s.ed.lineCount; ++n)
            EXPECT_LE(s.ed.LineLength(n), kMaxLineLength) << margin << ", line " << n;
        EXPECT_TRUE(s.errors.empty());
    }
}

// A whole-text reformat on a nearly full buffer: the first refused line break is reported once
// and the reformat stops there, every character of the text kept.
TEST(CommandsReformat, WholeTextOnAFullBufferReportsOnceAndStops) {
    std::string text;
    for (int i = 0; i < 200; ++i) // one-line paragraphs, each needing a wrap at margin 70
        text += std::string(50, 'a') + " " + std::string(49, 'b') + "\n\n";
    text.pop_back();
    // Stored with CR LF line ends, a Ctrl-Z and two spare bytes: room for about 20 wraps.
    std::size_t stored =
        text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    Session s(text, 22, static_cast<std::uint16_t>(stored + 3 + 20));
    s.ed.SetRightMargin(70);
    s.type("<^K>g");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrBufferFull});
    std::string after = s.text(), kept, original;
    for (char c : after)
        if (c != ' ' && c != '\n') kept += c;
    for (char c : text)
        if (c != ' ' && c != '\n') original += c;
    EXPECT_TRUE(kept == original) << "every character kept";
    EXPECT_NE(after, text) << "the lines before the full buffer were reformatted";
}

} // namespace
} // namespace brask::test
