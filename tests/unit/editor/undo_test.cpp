// Undo and redo: edit sequences undone to the loaded bytes and redone to the edited ones, the
// steps a user thinks in (a run of typed characters, a whole replace or reformat, a playback),
// places restored with the text, the modified state, the byte limit of the history, and random
// sessions checked against a model of the texts each step leads to.
#include "commands_fixture.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace brask::test {
namespace {

constexpr KeyWord kAltBksp = 0x0E00;
constexpr KeyWord kAltMinus = 0x8200;

void addUndoKeys(Session& s) {
    s.cp.AddKey(CmdUndo, 1, kAltBksp);
    s.cp.AddKey(CmdRedo, 1, kAltMinus);
}

std::string raw(const Session& s) {
    return std::string(reinterpret_cast<const char*>(s.ed.text), s.ed.textLength);
}

// Byte-exact comparison that reports only where two texts first differ.
testing::AssertionResult sameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return testing::AssertionFailure()
           << "lengths " << a.size() << " and " << b.size() << ", first difference at " << at
           << ": \"" << a.substr(at, 20) << "\" vs \"" << b.substr(at, 20) << "\"";
}

void place(Session& s, int line, int column) {
    s.ed.FlushLine(false);
    s.ed.column = static_cast<std::uint8_t>(column);
    s.ed.LoadLine(line, true);
}

std::string words(int count) {
    std::string w;
    for (int i = 0; i < count; ++i)
        w += "word" + std::to_string(i % 10) + (i % 7 == 6 ? "\n" : " ");
    return w;
}

struct EditCase {
    const char* name;
    std::string text;
    int line, column;
    std::vector<std::string> answers;
    const char* keys;
    std::size_t steps; // undo steps the keys make
    std::uint16_t size = kMaxBufferSize;
};

TEST(Undo, EditSequencesUndoToTheLoadedBytesAndRedoToTheEdited) {
    // 65516 bytes with the Ctrl-Z: room for nothing more, in lines and in one line that
    // cannot be split for want of room.
    std::string full;
    for (int i = 0; i < 642; ++i)
        full += std::string(100, 'x') + "\n";
    full += std::string(31, 'x');
    std::string fullLine(65515, 'x');
    std::string longLine = std::string(120, 'a') + " " + std::string(133, 'b'); // 254
    std::string lines = "one\ntwo two\nthree\nfour\nfive\nsix";
    std::vector<EditCase> cases = {
        {"typing run", "abc", 1, 2, {}, "hello", 1},
        {"typing before an equal character", "bc", 1, 1, {}, "abb", 1},
        {"typing then moving trims into the run", "x\ny", 1, 2, {}, "ab  <Down>", 1},
        {"enter with auto indent and delete", "  ab\ncd", 1, 4, {}, "<^O>i<Enter>z<^Y><BkSp>", 4},
        {"full buffer: delete, type back until full", full, 1, 10, {}, "<Del><Del>abc", 3, 65518},
        {"full buffer of one line", fullLine, 1, 10, {}, "<Del><Del>abc<Down>", 3, 65518},
        {"split and join the 254-character line", longLine, 1, 200, {}, "<Enter><BkSp>x<Enter>", 3},
        {"block move across lines", lines, 2, 3, {}, "<^K>b<Down><Down><^K>k<Down><Down><^K>v", 1},
        {"block copy, delete, indent", lines, 1, 1, {}, "<^K>b<Down><^K>k<^K>c<^K>i<^End><^K>c", 3},
        {"reformat of the whole text", words(300), 1, 1, {"30"}, "<^O>r<^K>g", 1},
        {"replace all", words(400), 1, 1, {"word", "w", "gn"}, "<^Q>a", 1},
        {"case of a block", lines, 1, 1, {}, "<^K>b<^C><^K>k<^O>u", 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.text, 22, c.size);
        addUndoKeys(s);
        std::string loaded = raw(s);
        place(s, c.line, c.column);
        s.answers.assign(c.answers.begin(), c.answers.end());
        s.type(c.keys);
        std::string edited = raw(s);
        ASSERT_FALSE(sameBytes(edited, loaded));
        EXPECT_EQ(s.ed.undoHistory().undoSteps(), c.steps);
        std::string undos, redos;
        for (std::size_t i = 0; i < c.steps; ++i)
            undos += "<AltBksp>", redos += "<Alt->";
        s.type(undos);
        EXPECT_TRUE(sameBytes(raw(s), loaded));
        s.type(redos);
        EXPECT_TRUE(sameBytes(raw(s), edited));
        s.type("<AltBksp><Alt-><Alt->"); // a redo with nothing to redo changes nothing
        EXPECT_TRUE(sameBytes(raw(s), edited));
    }
}

// Keys typed in one run of the command loop, where the history compares only the line copy of a
// command that touched nothing else, and only what the memo's line changes touched otherwise.
// The fixture checks each change found against the one the whole texts give; every sequence
// must also undo to the loaded bytes and redo to the edited ones.
TEST(Undo, ChangesToldFromTheLineCopyAreTheChangesOfTheText) {
    std::string unsplit(300, 'x'); // no room to split it: only its head is in the line copy
    std::string full = std::string(100, 'y') + "\n" + std::string(200, 'z');
    struct Case {
        const char* name;
        std::string text;
        int line, column;
        const char* keys;
        std::uint16_t size = kMaxBufferSize;
        EditorOptions options = 0;
    };
    std::vector<Case> cases = {
        {"typing at line ends and backspacing", "ab\ncd", 1, 3, "xyz<BkSp><Down><End>q<BkSp>w"},
        {"typing at the end of the text", "ab\ncd", 2, 3, "xy<Enter>z"},
        {"typing before equal characters", "aaa\naaa", 1, 2, "aaa<Down>aa<Left><Left>a"},
        {"a lone CR ending a line", "ab\r\ncd", 1, 4, "<BkSp><BkSp>x<Del>"},
        {"deleting in the head of an unsplit line", unsplit, 1, 10, "<Del>x<Del>y<BkSp>z", 303},
        {"typing past the line end", "ab\ncd", 1, 8, "x<Down>  y<Up>z"},
        {"trailing blanks left behind", "ab\ncd", 1, 3, "x  <Down>y  <Up><Up>"},
        {"restoring the line", "abc\ndef", 1, 2, "xyz<^Q>lq"},
        {"word wrap while typing", "one two", 1, 8, " three four five six", kMaxBufferSize,
         efWordWrap | efAutoIndent},
        {"overtyping equal and other characters", "abcabc", 1, 1, "<Ins>abxab<Ins>c"},
        {"joining and splitting lines", "ab\n  cd\nef", 2, 3,
         "<Home><BkSp><End><Del>x<Enter>y<^Y><^T>", kMaxBufferSize, efAutoIndent},
        {"typing into a full buffer", full, 2, 5, "ab<BkSp><BkSp><BkSp>cde<Up>fg", 304},
        {"tabs and moves between lines", "ab\ncd\nef", 3, 1, "<Tab>x<Up><Up><Tab>y<PgDn>z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.text, 22, c.size);
        s.ed.SetRightMargin(12);
        s.ed.SetOptions(c.options);
        addUndoKeys(s);
        std::string loaded = raw(s);
        place(s, c.line, c.column);
        s.type(c.keys);
        std::string edited = raw(s);
        ASSERT_FALSE(sameBytes(edited, loaded));
        std::size_t steps = s.ed.undoHistory().undoSteps();
        std::string undos, redos;
        for (std::size_t i = 0; i < steps; ++i)
            undos += "<AltBksp>", redos += "<Alt->";
        s.type(undos);
        EXPECT_TRUE(sameBytes(raw(s), loaded));
        s.type(redos);
        EXPECT_TRUE(sameBytes(raw(s), edited));
    }
}

// A line too long for the line copy is split as it is loaded once there is room. An undo that
// brings it back unsplit must not see that split, made again at the next run of the command
// loop, as a new step: it goes with the step before, and every step stays to be undone and
// redone.
TEST(Undo, ALineBroughtBackUnsplitIsSplitAgainWithoutLosingAStep) {
    std::string loaded(300, 'x');
    Session s(loaded, 22, 303); // no room to split the line at first
    addUndoKeys(s);
    place(s, 1, 10);
    s.type("<Del><Del>");
    s.type("ab"); // this run's start splits the line
    std::string edited = s.text();
    ASSERT_NE(edited.find('\n'), std::string::npos);
    std::size_t steps = s.ed.undoHistory().undoSteps();
    for (std::size_t i = 0; i < steps; ++i)
        s.type("<AltBksp>");
    EXPECT_EQ(s.text(), loaded);
    EXPECT_FALSE(s.ed.undoHistory().canUndo());
    for (std::size_t i = 0; i < steps; ++i)
        s.type("<Alt->");
    EXPECT_EQ(s.text(), edited);
    EXPECT_FALSE(s.ed.undoHistory().canRedo());
}

// The characters typed so far are one step whenever the run is cut short: by an undo in the
// same run of the command loop, by a playback, by a character that wraps the line; and one
// typed over an equal character does not split the run.
TEST(Undo, ARunOfTypingIsOneStepWhereverItEnds) {
    Session s("one\ntwo");
    addUndoKeys(s);
    place(s, 1, 4);
    s.type("xyz<AltBksp>");
    EXPECT_EQ(s.text(), "one\ntwo");
    s.type("<Alt->ab<Alt->");
    EXPECT_EQ(s.text(), "onexyzab\ntwo");
    s.type("<AltBksp>");
    EXPECT_EQ(s.text(), "onexyz\ntwo");

    Session over("abcd");
    addUndoKeys(over);
    over.type("<Ins>xbz");
    EXPECT_EQ(over.text(), "xbzd");
    EXPECT_EQ(over.ed.undoHistory().undoSteps(), 1u);
    over.type("<AltBksp>");
    EXPECT_EQ(over.text(), "abcd");

    Session wrap("", 22);
    addUndoKeys(wrap);
    wrap.ed.SetRightMargin(10);
    wrap.ed.SetOptions(efWordWrap);
    std::uint32_t playback = 0;
    wrap.ed.undoGroupHook = [&playback] { return playback; };
    wrap.type("one two three");
    EXPECT_EQ(wrap.text(), "one two\nthree");
    EXPECT_EQ(wrap.ed.undoHistory().undoSteps(), 1u);
    playback = 3;
    wrap.type(" four");
    EXPECT_EQ(wrap.ed.undoHistory().undoSteps(), 2u);
    playback = 0;
    wrap.type("<AltBksp>");
    EXPECT_EQ(wrap.text(), "one two\nthree");
    wrap.type("<AltBksp>");
    EXPECT_EQ(wrap.text(), "");
}

TEST(Undo, BlockAndMarkersComeBackWithTheText) {
    Session s("one\ntwo\nthree\nfour");
    addUndoKeys(s);
    place(s, 2, 1);
    s.type("<^K>b<Down><^K>k<^K>1");
    TextPos begin = s.ed.blockBegin, end = s.ed.blockEnd, marker = s.ed.markers[1];
    s.type("<^K>y");
    EXPECT_EQ(s.text(), "one\nthree\nfour");
    s.type("<AltBksp>");
    EXPECT_EQ(s.text(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(s.ed.blockBegin, begin);
    EXPECT_EQ(s.ed.blockEnd, end);
    EXPECT_TRUE(s.ed.OptionsAreOn(efBlockShown));
    EXPECT_TRUE(s.ed.markersSet & 2);
    EXPECT_EQ(s.ed.markers[1], marker);
}

TEST(Undo, APlaybackIsOneStep) {
    Session s("abc");
    addUndoKeys(s);
    std::uint32_t playback = 7;
    s.ed.undoGroupHook = [&playback] { return playback; };
    s.type("x<Enter>y<^Y><Down><^K>b<End>z");
    EXPECT_EQ(s.ed.undoHistory().undoSteps(), 1u);
    playback = 0;
    s.type("<AltBksp>");
    EXPECT_EQ(s.text(), "abc");
}

TEST(Undo, SavedTextIsModifiedAgainAndLoadingClearsTheHistory) {
    char path[] = "/tmp/brask-undo-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Session s("abc");
    addUndoKeys(s);
    s.ed.fileName = path;
    s.type("xy");
    s.ed.WriteFile();
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
    s.type("<AltBksp>");
    EXPECT_EQ(s.text(), "abc");
    EXPECT_TRUE(s.ed.OptionsAreOn(efModified));
    s.ed.LoadFile(path);
    EXPECT_EQ(s.text(), "xyabc");
    EXPECT_FALSE(s.ed.undoHistory().canUndo());
    EXPECT_FALSE(s.ed.undoHistory().canRedo());
    s.type("<AltBksp>");
    EXPECT_EQ(s.text(), "xyabc");
    std::remove(path);
}

TEST(Undo, TheHistoryKeepsItsByteLimitAndTheNewestSteps) {
    Session s(std::string(30000, 'a'));
    addUndoKeys(s);
    std::vector<std::string> states = {raw(s)}; // after each replace
    // Each replace swaps every character: about 60 KB of change per step.
    for (int i = 0; i < 24; ++i) {
        s.answers = {i % 2 ? "b" : "a", i % 2 ? "a" : "b", "gn"};
        s.type("<^Q>a");
        states.push_back(raw(s));
    }
    EXPECT_LE(s.ed.undoHistory().bytes(), UndoHistory::kByteLimit);
    std::size_t kept = s.ed.undoHistory().undoSteps();
    EXPECT_GT(kept, 8u);
    EXPECT_LT(kept, 24u);
    for (std::size_t i = 0; i < kept; ++i)
        s.type("<AltBksp>");
    EXPECT_TRUE(sameBytes(raw(s), states[24 - kept]));
    EXPECT_FALSE(s.ed.undoHistory().canUndo());
}

std::string trimmed(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r' || c == '\x1a')
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        out += c;
    }
    return out;
}

struct Random {
    std::uint32_t seed;
    std::uint32_t next(std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFFFF) % range;
    }
};

// One key per Process run; the model holds the text each step of the history leads to (index
// 0: the loaded text), and an undo or redo must give the text of the step it lands on.
TEST(Undo, RandomSessionsAgreeWithTheModel) {
    const char* keys[] = {"a",      "b",     " ",     "<Enter>",   "<BkSp>",    "<Del>",
                          "<^T>",   "<^Y>",  "<Tab>", "<Left>",    "<Right>",   "<Up>",
                          "<Down>", "<^K>b", "<^K>k", "<^K>c",     "<^K>v",     "<^K>y",
                          "<^K>i",  "<^K>u", "<^O>i", "<^O>w",     "<^B>",      "<^Q>y",
                          "<^N>",   "<^O>u", "<^K>g", "<AltBksp>", "<AltBksp>", "<Alt->"};
    Random r{4242};
    for (int round = 0; round < 150; ++round) {
        std::string text;
        for (int i = static_cast<int>(r.next(120)); i > 0; --i)
            text += r.next(8) == 0   ? '\n'
                    : r.next(5) == 0 ? ' '
                                     : static_cast<char>('a' + r.next(3));
        auto size = static_cast<std::uint16_t>(text.size() * 2 + 5 + r.next(80));
        Session s(text, 1 + static_cast<int>(r.next(5)), size);
        addUndoKeys(s);
        s.ed.SetRightMargin(static_cast<int>(3 + r.next(15)));
        std::vector<std::string> model = {raw(s)};
        for (int step = 0; step < 60; ++step) {
            std::string key = keys[r.next(std::size(keys))];
            s.type(key);
            std::string now = raw(s);
            std::size_t at = s.ed.undoHistory().undoSteps();
            std::string context =
                "round " + std::to_string(round) + " step " + std::to_string(step) + " " + key;
            ASSERT_LT(at, model.size() + 1) << context;
            if (key == "<AltBksp>" || key == "<Alt->") {
                // The line left may lose its trailing blanks on the way.
                ASSERT_TRUE(sameBytes(trimmed(now), trimmed(model[at]))) << context;
                model[at] = now;
            } else if (at + 1 < model.size() && s.ed.undoHistory().canRedo()) {
                // Only blanks dropped from a line left: what can be redone stays.
                ASSERT_TRUE(sameBytes(trimmed(now), trimmed(model[at]))) << context;
                model[at] = now;
            } else {
                model.resize(at + 1);
                model[at] = now;
            }
            ASSERT_EQ(s.ed.undoHistory().canRedo(), at + 1 < model.size()) << context;
        }
        for (int n = 0; n < 200 && s.ed.undoHistory().canUndo(); ++n)
            s.type("<AltBksp>");
        ASSERT_FALSE(s.ed.undoHistory().canUndo())
            << "round " << round << " error " << (s.errors.empty() ? 0 : s.errors.back())
            << " size " << s.ed.bufferSize << " len " << s.ed.textLength << " changes "
            << s.ed.undoHistory().nextUndo().changes.size();
        // Only trailing blanks the editor drops from a line it leaves may differ.
        ASSERT_TRUE(sameBytes(trimmed(raw(s)), trimmed(model[0]))) << "round " << round;
    }
}

} // namespace
} // namespace brask::test
