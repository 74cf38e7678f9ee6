// Case of one character, centring, and reformatting a paragraph and the whole text.
#include "commands_fixture.h"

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

} // namespace
} // namespace brask::test
