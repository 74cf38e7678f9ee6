// Find, replace and repeat on a headless editor with the real keys and scripted answers to the
// prompts: never finding the match at the cursor again, case folding of code page 437, the
// option letters, the Replace? question with All and Quit, lines split by a replacement, the
// block-only search, progress calls, the highlight while waiting, and the failure paths.
#include "commands_fixture.h"
#include "editor/search_match.h"

namespace brask::test {
namespace {

TextPos pos(int line, int column) {
    return TextPos{static_cast<std::int16_t>(line), static_cast<std::int16_t>(column)};
}

void place(Session& s, int line, int column) {
    s.ed.FlushLine(false);
    s.ed.column = static_cast<std::uint8_t>(column);
    s.ed.LoadLine(line, true);
}

// Scripted answers to the Replace? question; none left answers Quit.
struct Questions {
    explicit Questions(Session& s) {
        s.ed.yesNoHook = [this](std::uint16_t id, std::string_view, bool defaultYes, bool all) {
            ids.push_back(id);
            EXPECT_FALSE(defaultYes);
            EXPECT_TRUE(all);
            if (answers.empty()) return static_cast<int>(kAnswerQuit);
            int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    std::deque<int> answers;
    std::vector<std::uint16_t> ids;
};

TEST(SearchFind, NeverFindsTheMatchAtTheCursorAgain) {
    struct Case {
        const char* options;
        int line, column;
        TextPos found;
    } cases[] = {
        {"", 1, 3, pos(1, 7)},    // on the 'a' of "ab": the next one, cursor on its 'b'
        {"", 1, 7, pos(2, 3)},    // on the 'b': the next line
        {"b", 1, 6, pos(1, 3)},   // backward on the 'a': the earlier one, cursor on its 'a'
        {"B", 2, 2, pos(1, 6)},   // from the start of line 2 back into line 1
        {"g", 2, 3, pos(1, 4)},   // from the start of the text
        {"gb", 1, 1, pos(2, 2)},  // from the end of the text
        {"xyz", 1, 1, pos(1, 4)}, // other letters are ignored
    };
    for (const Case& c : cases) {
        Session s("x ab ab\nxab");
        place(s, c.line, c.column);
        s.answers = {"ab", c.options};
        s.type("<^Q>f");
        EXPECT_EQ(s.cursor(), c.found) << c.options << " " << c.line << "," << c.column;
        EXPECT_TRUE(s.errors.empty());
        EXPECT_EQ(s.promptIds, (std::vector<std::uint16_t>{39010, 39001}));
        EXPECT_EQ(s.ed.lastSearch, 1);
    }
}

TEST(SearchFind, NotFoundLeavesCursorAndView) {
    Session s("xa\nbx\n" + std::string(40, '\n') + "end", 10);
    place(s, 2, 2);
    s.answers = {"ab", ""}; // a match never spans two lines
    s.type("<^Q>f");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrSearchNotFound});
    EXPECT_EQ(s.cursor(), pos(2, 2));
    EXPECT_EQ(s.ed.topLine, 1);
    EXPECT_EQ(s.ed.leftColumn, 0);
}

TEST(SearchFind, IgnoringCaseFoldsAccentedLetters) {
    // 'a', a-acute (160), a-circumflex (131) all upper-case to 'A'; a-umlaut (132) does not.
    Session s("Xa\xa0\x83\x84");
    s.answers = {"A", "u"};
    s.type("<^Q>f");
    EXPECT_EQ(s.cursor(), pos(1, 2));
    s.type("<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 3));
    s.type("<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 4));
    s.type("<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 4));
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrSearchNotFound});
    Session exact("Xa\xa0\x83");
    exact.answers = {"A", ""};
    exact.type("<^Q>f");
    EXPECT_EQ(exact.errors, std::vector<ErrorCode>{kErrSearchNotFound});
    EXPECT_EQ(UpperCase437("\x81\x82\x87\xa4z"), "\x9a\x90\x80\xa5Z");
}

TEST(SearchFind, RepeatDoesNothingBeforeASearchAndKeepsTheOptions) {
    Session s("ab AB ab");
    place(s, 1, 5);
    s.type("<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 5));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_TRUE(s.promptIds.empty());
    place(s, 1, 8);
    s.answers = {"ab", "BU"};
    s.type("<^Q>f<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 1)); // "AB" at 4, then "ab" at 1
    EXPECT_EQ(s.promptIds.size(), 2u);
}

TEST(SearchFind, CancelledPromptsSearchNothing) {
    Session s("ab ab");
    s.answers = {};
    s.type("<^Q>f");
    s.answers = {""}; // an empty search string
    s.type("<^Q>f");
    s.answers = {"ab"}; // cancelled at the options
    s.type("<^Q>f");
    s.answers = {"ab"}; // cancelled at the replacement
    s.type("<^Q>a");
    EXPECT_EQ(s.cursor(), pos(1, 1));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.ed.lastSearch, 0);
    s.type("<^L>");
    EXPECT_EQ(s.cursor(), pos(1, 1));
}

TEST(SearchFind, ProgressEvery32ndLine) {
    std::string text;
    for (int n = 1; n < 100; ++n)
        text += "line\n";
    Session s(text + "needle");
    std::vector<int> lines;
    s.ed.statusHook = [&lines](TextMemo& m) { lines.push_back(m.currentLine); };
    s.ed.searchText = "needle";
    s.ed.searchOptions = "";
    s.ed.Search(false, 1);
    EXPECT_EQ(lines, (std::vector<int>{32, 64, 96}));
    EXPECT_EQ(s.cursor(), pos(100, 6));
}

TEST(SearchFind, MatchIsHighlightedUntilAKeyIsThere) {
    Session s("one two three");
    std::deque<KeyWord> keys;
    int waits = 0;
    std::string row;
    std::vector<std::uint8_t> attrs;
    CommandProcessor cp{s.table, KeyProcs{[&] {
                                              KeyWord k = keys.empty() ? kAltX : keys.front();
                                              if (!keys.empty()) keys.pop_front();
                                              return k;
                                          },
                                          [&] {
                                              // The first question comes from the wait
                                              // after the match: take the screen then.
                                              if (waits++ == 0 && keys.empty()) {
                                                  row = s.screen.readRow(13, 3, 2);
                                                  for (int c = 2; c <= 14; ++c)
                                                      attrs.push_back(s.screen.cellAt(3, c).attr);
                                                  return false;
                                              }
                                              return true;
                                          }}};
    cp.AddKey(kExitCode, 1, kAltX);
    s.ed.SetCommandProcessor(&cp);
    s.answers = {"two", ""};
    KeyParseResult parsed = parseKeyNames("<^Q>f");
    keys.assign(parsed.keys.begin(), parsed.keys.end());
    s.ed.Process();
    EXPECT_EQ(row, "one two three");
    std::uint8_t found = s.screen.pickAttr(s.ed.foundColor, s.ed.foundMono);
    ASSERT_EQ(attrs.size(), 13u);
    EXPECT_NE(attrs[0], found);
    EXPECT_EQ(attrs[4], found);
    EXPECT_EQ(attrs[6], found);
    EXPECT_NE(attrs[7], found);
    EXPECT_FALSE(s.ed.options & (efHighlightFound | efFoundBackward));
    EXPECT_EQ(s.cursor(), pos(1, 7));
}

TEST(SearchReplace, GlobalWithoutAskingOnTenLines) {
    std::string text;
    for (int n = 0; n < 10; ++n)
        text += "a1a\n";
    Session s(text + "end");
    s.answers = {"a", "bb", "gn"};
    s.type("<^Q>a");
    std::string want;
    for (int n = 0; n < 10; ++n)
        want += "bb1bb\n";
    EXPECT_EQ(s.text(), want + "end");
    EXPECT_EQ(s.cursor(), pos(10, 5)); // the last character of the last replacement
    EXPECT_EQ(s.ed.replaceCount, 20);
    EXPECT_EQ(s.promptIds, (std::vector<std::uint16_t>{39010, 39011, 39001}));
    EXPECT_TRUE(s.errors.empty());
}

TEST(SearchReplace, QuitAtTheFirstQuestionChangesNothing) {
    Session s("x a a");
    Questions q(s);
    q.answers = {kAnswerQuit};
    s.answers = {"a", "b", ""};
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "x a a");
    EXPECT_EQ(s.cursor(), pos(1, 3));
    EXPECT_EQ(q.ids, std::vector<std::uint16_t>{39012});
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
}

TEST(SearchReplace, YesNoAllAndWhereTheCursorEnds) {
    Session s("a a a a a\na");
    Questions q(s);
    q.answers = {kAnswerYes, kAnswerNo, kAnswerAll};
    s.answers = {"a", "xy", "g"};
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "xy a xy xy xy\nxy");
    EXPECT_EQ(q.ids.size(), 3u); // All: no more questions
    EXPECT_EQ(s.cursor(), pos(2, 2));
    // Without G only the first match is handled; backward the cursor stays on its start.
    Session b("a a a");
    Questions qb(b);
    qb.answers = {kAnswerYes};
    place(b, 1, 5);
    b.answers = {"a", "xyz", "b"};
    b.type("<^Q>a");
    EXPECT_EQ(b.text(), "a xyz a");
    EXPECT_EQ(b.cursor(), pos(1, 3));
    // Quit in a forward global run: the cursor goes to the match where it was answered.
    Session g("a a a");
    Questions qg(g);
    qg.answers = {kAnswerYes, kAnswerNo, kAnswerQuit};
    g.answers = {"a", "b", "g"};
    g.type("<^Q>a");
    EXPECT_EQ(g.text(), "b a a");
    EXPECT_EQ(g.cursor(), pos(1, 5));
}

// A search through many lines too long for the line copy splits each one it visits, and says so
// once for the whole command, not once a line.
TEST(SearchReplace, LinesSplitDuringOneSearchAreReportedOnce) {
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += std::string(280, 'a') + "\n";
    Session s(lines + "needle");
    s.answers = {"needle", ""};
    s.type("<^Q>f");
    EXPECT_EQ(s.cursor().line, 81);
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrLineTooLong});
}

TEST(SearchReplace, ALineGrownPastTheLimitIsSplit) {
    std::string words;
    while (words.size() < 244)
        words += "word ";
    words.resize(244);
    std::string line = words + "x tail end"; // 254 characters, the longest line
    Session s(line + "\nnext");
    s.answers = {"tail", "longer replacement", "gn"};
    s.type("<^Q>a");
    // The loader splits before the last blank within the longest line.
    EXPECT_EQ(s.text(), words + "x longer\n replacement end\nnext");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrLineTooLong});
    // The cursor follows the end of the replacement onto the new line.
    EXPECT_EQ(s.cursor(), pos(2, 12));
}

TEST(SearchReplace, OnlyInsideTheBlockWithL) {
    Session s("abcabcabcabc");
    s.ed.blockBegin = pos(1, 3);
    s.ed.blockEnd = pos(1, 10); // columns 3..9: "cabcabc"
    s.ed.options |= efBlockShown;
    s.answers = {"abc", "l"};
    s.type("<^Q>f");
    EXPECT_EQ(s.cursor(), pos(1, 6));
    s.type("<^L>"); // a local repeat starts at the block begin again
    EXPECT_EQ(s.cursor(), pos(1, 6));
    s.answers = {"abc", "X", "ln"};
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "abcXXabc"); // 4..6 and 7..9 lie inside; 10..12 does not
    EXPECT_EQ(s.ed.blockEnd, pos(1, 6));
    // Backward the scan starts before the block end and stops at a match that begins before
    // the block.
    Session b("abcabcabcabc");
    b.ed.blockBegin = pos(1, 2);
    b.ed.blockEnd = pos(1, 8); // columns 2..7
    b.ed.options |= efBlockShown;
    b.answers = {"abc", "X", "lnb"};
    b.type("<^Q>a");
    EXPECT_EQ(b.text(), "abcXabcabc");
    EXPECT_EQ(b.cursor(), pos(1, 4));

    s.ed.options &= ~efBlockShown;
    s.errors.clear();
    s.answers = {"abc", "l"};
    s.type("<^Q>f");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrNoBlock});
}

TEST(SearchReplace, StopsWhenTheBufferIsFull) {
    Session s("a a a a", 22, 14); // 8 bytes of text: room for 4 more
    s.answers = {"a", "bbb", "gn"};
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "bbb bbb a a");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrBufferFull});
    EXPECT_EQ(s.cursor(), pos(1, 9)); // at the match that did not fit
    EXPECT_EQ(s.ed.replaceCount, 2);
}

TEST(SearchReplace, LineEndsAndCtrlZNeverGetIntoALine) {
    Session s("a\nb");
    s.answers = {"a", "x\x1a\r\ny", "gn"}; // literals typed at the prompt
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "xy\nb");
    EXPECT_EQ(s.ed.lineCount, 2);
}

TEST(SearchReplace, ReadOnlyTextIsNotReplaced) {
    Session s("a a");
    s.ed.SetOptions(efReadOnly);
    s.answers = {"a", "b", "gn"};
    s.type("<^Q>a");
    EXPECT_EQ(s.text(), "a a");
    EXPECT_TRUE(s.promptIds.empty());
}

} // namespace
} // namespace brask::test
