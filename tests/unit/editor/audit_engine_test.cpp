// Engine corner cases found in review: a line too long for the line copy that could not be split
// keeps its inner blanks when the cursor visits it; Enter on a full buffer counts exactly the
// bytes its line break needs (the blanks it drops included);
// reformatting ends where a join would be undone by the reload of the joined line; the
// file-name prompt refuses an empty answer.
#include "commands_fixture.h"

namespace brask::test {
namespace {

TEST(AuditUnsplitLine, VisitKeepsBlanksInsideTheLine) {
    // Blanks in columns 254 and 255 close the line copy, but more text follows them. The buffer
    // has no room for the line break, so the line stays whole.
    std::string line = std::string(253, 'a') + "  " + "tail of it";
    Session s(line + "\nnext", 22, static_cast<std::uint16_t>(line.size() + 9));
    ASSERT_TRUE(s.ed.lineUnsplit);
    s.type("<Down><Up><End>");
    EXPECT_EQ(s.text(), line + "\nnext");
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
    EXPECT_EQ(s.ed.lineText.size(), 255u);
}

TEST(AuditEnter, FullBufferCountsTheBytesOfTheSplit) {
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

// Words of 6 letters and blanks up to exactly `length` characters, ending in a letter.
std::string wordsOf(int length) {
    std::string line;
    while (static_cast<int>(line.size()) < length)
        line += line.size() % 7 == 6 ? ' ' : 'w';
    if (line.back() == ' ') line.back() = 'v';
    return line;
}

TEST(AuditReformat, JoinThatTheLineCopyWouldUndoEnds) {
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

TEST(AuditPrompts, EmptyFileNameIsNoAnswer) {
    Session s("text");
    s.ed.defaultExtension = "ASM";
    std::string typed;
    s.ed.fileNamePromptHook = [&](std::uint16_t, std::string_view, bool, bool, bool, bool, int,
                                  std::string_view, std::string& name) {
        name = typed;
        return true;
    };
    std::string name = "old";
    EXPECT_FALSE(s.ed.PromptFileName(39009, "File to write to: ", name, true, false));
    typed = "prog";
    EXPECT_TRUE(s.ed.PromptFileName(39009, "File to write to: ", name, true, false));
    EXPECT_EQ(name, "prog.ASM");
}

} // namespace
} // namespace brask::test
