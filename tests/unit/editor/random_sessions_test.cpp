// Seeded random key sessions on small buffers and short windows: after every run the buffer, the
// line count, the line cache, the current and top line offsets and the view must agree with each
// other; and reformatting any text to any margin must keep every character other than blanks and
// line ends, in order, and end (a join undone by the reload of the joined line once made Ctrl-K G
// run for ever).
#include "commands_fixture.h"

#include <algorithm>
#include <cstring>

namespace brask::test {
namespace {

struct Random {
    std::uint32_t seed;
    std::uint32_t next(std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFFFF) % range;
    }
};

void expectConsistent(Session& s, const std::string& context) {
    TextEditor& e = s.ed;
    const void* z = std::memchr(e.text, kCtrlZ, e.bufferSize);
    ASSERT_NE(z, nullptr) << context;
    ASSERT_EQ(static_cast<const std::uint8_t*>(z) - e.text + 1, e.textLength) << context;
    ASSERT_LE(e.textLength + 2, e.bufferSize) << context;
    int pairs = 0;
    for (int i = 0; i + 1 < e.textLength - 1; ++i)
        if (e.text[i] == kCR && e.text[i + 1] == kLF) ++pairs;
    ASSERT_EQ(pairs + 1, e.lineCount) << context;
    ASSERT_GE(e.currentLine, e.topLine) << context;
    ASSERT_LE(e.currentLine, std::min<int>(e.lineCount, e.topLine + e.WindowHeight() - 1))
        << context;
    ASSERT_EQ(e.lineText, e.lineOriginal) << context; // Process leaves nothing unwritten
    std::uint16_t line = e.cacheLine, start = e.cacheStart;
    e.ResetLineCache();
    ASSERT_EQ(e.LineStart(line), start) << context << " (cache)";
    ASSERT_EQ(e.LineStart(e.currentLine), e.currentLineStart) << context;
    ASSERT_EQ(e.LineStart(e.topLine), e.topLineStart) << context;
}

// Words and blanks over lines of random lengths; `lineEvery` sets how long lines get.
std::string randomText(Random& r, int characters, int lineEvery) {
    std::string text;
    char letter = 'a';
    for (int i = 0; i < characters; ++i) {
        if (r.next(static_cast<std::uint32_t>(lineEvery)) == 0) {
            text += '\n';
        } else if (r.next(6) == 0) {
            text += ' ';
        } else {
            text += letter;
            letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        }
    }
    return text;
}

TEST(RandomSessions, SessionsKeepTheBufferConsistent) {
    const char* keys[] = {"a",       "b",       " ",       "<Enter>",  "<BkSp>", "<Del>",  "<^T>",
                          "<^Y>",    "<Tab>",   "<Left>",  "<Right>",  "<Up>",   "<Down>", "<PgUp>",
                          "<PgDn>",  "<^B>",    "<^K>g",   "<^Q>y",    "<^N>",   "<Home>", "<End>",
                          "<^W>",    "<^Z>",    "<^Left>", "<^Right>", "<Ins>",  "<^O>w",  "<^O>i",
                          "<^O>f",   "<^Q>l",   "<^K>0",   "<^Q>0",    "<^Q>p",  "<^O>c",  "<^O>u",
                          "<^PgDn>", "<^PgUp>", "<^End>",  "<^Home>",  "<^K>b",  "<^K>k",  "<^K>c",
                          "<^K>v",   "<^K>y",   "<^K>i",   "<^K>u",    "<^P>a",  "<^G>"};
    Random r{12345};
    for (int round = 0; round < 300; ++round) {
        bool big = round % 3 == 0;
        std::string text = randomText(r, static_cast<int>(r.next(big ? 400 : 40)), big ? 300 : 5);
        // From a buffer the text just fits (every room check at its limit) to some spare room.
        auto stored =
            text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        auto size = static_cast<std::uint16_t>(stored + 3 + r.next(big ? 300 : 60));
        Session s(text, 1 + static_cast<int>(r.next(6)), size);
        s.ed.SetRightMargin(static_cast<int>(round % 5 == 0 ? 200 + r.next(55) : 3 + r.next(20)));
        s.ed.SetTabSize(static_cast<int>(1 + r.next(8)));
        if (r.next(2)) s.ed.SetOptions(efWordWrap);
        if (r.next(2)) s.ed.SetOptions(efAutoIndent);
        if (r.next(3) == 0) s.ed.SetOptions(efIndentedParagraphs);
        for (int step = 0; step < 20; ++step) {
            std::string typed;
            for (int i = 1 + static_cast<int>(r.next(8)); i > 0; --i)
                typed += keys[r.next(std::size(keys))];
            s.type(typed);
            expectConsistent(s, "round " + std::to_string(round) + ": " + typed);
            if (HasFatalFailure()) return;
        }
    }
}

std::string withoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\n') kept += c;
    return kept;
}

TEST(RandomSessions, ReformatKeepsEveryCharacterAndEnds) {
    Random r{99};
    for (int round = 0; round < 500; ++round) {
        std::string text =
            randomText(r, static_cast<int>(r.next(1500)), 3 + static_cast<int>(r.next(400)));
        Session s(text);
        int margin = static_cast<int>(round % 4 == 0 ? 240 + r.next(15) : 1 + r.next(80));
        s.ed.SetRightMargin(margin);
        if (r.next(2)) s.ed.SetOptions(efAutoIndent);
        if (r.next(3) == 0) s.ed.SetOptions(efIndentedParagraphs);
        bool whole = r.next(2) == 0;
        s.type(whole ? "<^K>g" : "<^B><^B><Down><^B>");
        ASSERT_EQ(withoutBlanks(s.text()), withoutBlanks(text)) << "round " << round;
        if (!whole) continue;
        for (int n = 1; n <= s.ed.lineCount; ++n)
            ASSERT_LE(s.ed.LineLength(n), margin) << "round " << round << ", line " << n;
    }
}

} // namespace
} // namespace brask::test
