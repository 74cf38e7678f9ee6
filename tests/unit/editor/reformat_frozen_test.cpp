// Reformatting compared with a frozen copy of the first implementation, which shifted the whole
// rest of the buffer at every join and wrap (with the stop at the first refused line break that
// both now make). On seeded random texts (margins 1 to 254, full,
// nearly full and roomy buffers, long lines, markers, a block and the last position set) both must
// leave the same buffer, cursor, view, stored positions, flags and reported errors; the error hook
// must see the same whole text at the same moments, and the status hook be called at the same
// lines, seeing the text at least down to the line after the cursor.
#include "commands_fixture.h"
#include "editor/commands_support.h"

#include <algorithm>
#include <cstring>

namespace brask::test {

// ---- The frozen copy (do not change: it is the reference) ---------------------------------
namespace frozen {

namespace {

// Screen output off and the line limit raised for the duration of a reformat.
class BulkEdit {
public:
    explicit BulkEdit(TextEditor& e)
        : e_(e), quiet_(e.options & efNoRedraw), maxLines_(e.maxLines) {
        e.options |= efNoRedraw;
        e.maxLines = kMaxLines;
    }
    ~BulkEdit() {
        e_.options = (e_.options & ~efNoRedraw) | quiet_;
        e_.maxLines = maxLines_;
    }
    BulkEdit(const BulkEdit&) = delete;
    BulkEdit& operator=(const BulkEdit&) = delete;

private:
    TextEditor& e_;
    EditorOptions quiet_;
    std::int16_t maxLines_;
};

// Calls the status hook whenever the current line reaches a multiple of 16 (whole text only).
struct Progress {
    bool report = false;
    int lastLine = 0;
    bool refused = false; // a refused line break ends the reformat (reported once)
    void note(TextEditor& e) {
        if (!report || e.currentLine % 16 != 0 || e.currentLine == lastLine) return;
        lastLine = e.currentLine;
        e.UpdateStatus();
    }
};

// How the line after the current one continues the paragraph.
struct NextLine {
    bool newParagraph = false;
    bool mayJoin = false;
    int blanks = 0; // leading blanks
};

NextLine lookAtNext(TextEditor& e) {
    NextLine next;
    std::string line = e.GetLine(e.currentLine + 1);
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) { // empty, or blanks only
        next.newParagraph = true;
        return next;
    }
    next.blanks = static_cast<int>(first);
    int length = e.LineTextLength();
    std::size_t wordEnd = std::min(line.find(' ', first), line.size());
    int word = static_cast<int>(wordEnd - first);
    if (next.blanks > 0) {
        next.newParagraph = (e.options & efIndentedParagraphs) != 0;
        next.mayJoin = !next.newParagraph;
    } else {
        next.mayJoin = length + word <= e.rightMargin;
    }
    // The joined line is this line, one blank and the next line without its leading blanks.
    // When that is longer than the line copy, reloading it splits it again at its last blank
    // within the copy; if that is the blank before the first word, the join is undone and
    // would be tried for ever. Such a line is gone on to instead.
    int joined = length + 1 + e.LineLength(e.currentLine + 1) - next.blanks;
    if (joined > kMaxLineCopy && length + word + 2 > kMaxLineCopy) next.mayJoin = false;
    return next;
}

// Appends the next line to the current one with one blank between them. The line end goes
// first and the blank takes one of its two bytes, so a full buffer can still be reformatted.
void joinNext(TextEditor& e, const NextLine& next) {
    e.FlushLine(true);
    int line = e.currentLine;
    int n = line + 1;
    if (next.blanks > 1) {
        int drop = next.blanks - 1;
        e.AdjustForInsert(n, 1, -drop);
        e.ShiftText(e.LineStart(n), -drop);
    }
    int length = e.LineLength(line);
    e.JoinLine(n);
    if (next.blanks == 0) {
        std::uint16_t at = static_cast<std::uint16_t>(e.LineStart(line) + length);
        e.AdjustForInsert(line, length + 1, 1);
        e.ShiftText(at, 1);
        e.At(at) = ' ';
    }
    e.options |= efModified;
    e.textChanged = true;
    e.LoadLine(line, false);
    e.TrimLine();
}

// Wraps the current line until it fits the margin; false when a line break was refused.
bool wrapLongLine(TextEditor& e, Progress& progress) {
    if (progress.refused) return false;
    while (e.LineTextLength() > std::max<int>(e.rightMargin, 1)) {
        if (!wrapCurrentLine(e, false)) {
            if (!e.lastEditOk) progress.refused = true;
            return !progress.refused && e.LineTextLength() <= e.rightMargin;
        }
        progress.note(e);
    }
    return true;
}

// The paragraph at the cursor; ends on the line after it (or on the last line).
void reformatLines(TextEditor& e, Progress& progress) {
    if (e.LineTextLength() == 0) {
        if (e.currentLine < e.lineCount) e.GotoLine(e.currentLine + 1, true);
        return;
    }
    while (e.currentLine < e.lineCount && e.lastEditOk && !progress.refused) {
        if (!wrapLongLine(e, progress) || e.currentLine >= e.lineCount) break;
        NextLine next = lookAtNext(e);
        if (next.newParagraph) break;
        if (next.mayJoin) {
            joinNext(e, next);
            continue;
        }
        e.GotoLine(e.currentLine + 1, true);
        e.column = 1;
        progress.note(e);
    }
    wrapLongLine(e, progress);
    if (e.currentLine < e.lineCount) e.GotoLine(e.currentLine + 1, true);
    progress.note(e);
}

void finish(TextEditor& e) {
    setEntryColumn(e, e.LineTextLength() + 1);
    e.leftColumn = 0;
    e.redrawAll = true;
}

} // namespace

void frozenReformatParagraph(TextEditor& e) {
    if (e.LineTextLength() == 0) {
        if (e.currentLine < e.lineCount) e.GotoLine(e.currentLine + 1, true);
        return;
    }
    Progress progress;
    {
        BulkEdit bulk(e);
        reformatLines(e, progress);
        finish(e);
    }
    e.CheckLineLimit();
}

void frozenReformatAll(TextEditor& e) {
    e.FlushLine(true);
    if (e.textLength <= 1) return;
    Progress progress{true};
    {
        BulkEdit bulk(e);
        textStart(e);
        while (e.currentLine < e.lineCount) {
            int before = e.currentLine;
            reformatLines(e, progress);
            if (progress.refused) break;
            if (e.currentLine <= before) break; // no progress: nothing more can change
        }
        // A last paragraph of one line is reached only by the move to it: wrap it too.
        wrapLongLine(e, progress);
        finish(e);
    }
    e.CheckLineLimit();
}

} // namespace frozen

namespace {

struct Random {
    std::uint32_t seed;
    std::uint32_t next(std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFFFF) % range;
    }
};

// What a hook saw: the cursor line, the sizes and the whole text at that moment.
struct Seen {
    int line = 0;
    int textLength = 0;
    int lineCount = 0;
    std::string text;
    ErrorCode code = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::string bufferText(const TextEditor& e) {
    return std::string(reinterpret_cast<const char*>(e.text), e.textLength);
}

Seen seen(const TextEditor& e, ErrorCode code) {
    return Seen{e.currentLine, e.textLength, e.lineCount, bufferText(e), code};
}

// Everything a reformat can change, as one comparable record.
struct Outcome {
    std::string text;
    std::vector<int> numbers;
    std::string lineText, lineOriginal;
    std::vector<TextPos> positions;
    std::vector<Seen> statusCalls, errors;
};

Outcome outcomeOf(const TextEditor& e, std::vector<Seen> status, std::vector<Seen> errors) {
    Outcome o;
    o.text = bufferText(e);
    o.numbers = {e.textLength,
                 e.lineCount,
                 e.currentLine,
                 e.currentLineStart,
                 e.topLine,
                 e.topLineStart,
                 e.column,
                 e.leftColumn,
                 e.cacheLine,
                 e.cacheStart,
                 e.lineOriginalColumn,
                 e.textChanged,
                 e.redrawAll,
                 e.lastEditOk,
                 e.maxLines,
                 e.lineUnsplit,
                 e.markersSet,
                 e.savedMarkersSet,
                 static_cast<int>(e.options & 0xFFFF),
                 static_cast<int>(e.options >> 16),
                 e.bufferSize};
    o.lineText = e.lineText;
    o.lineOriginal = e.lineOriginal;
    o.positions = {e.blockBegin, e.blockEnd, e.savedBlockBegin, e.savedBlockEnd, e.lastPosition};
    o.positions.insert(o.positions.end(), e.markers.begin(), e.markers.end());
    o.statusCalls = std::move(status);
    o.errors = std::move(errors);
    return o;
}

// Words, blanks, tabs, empty lines, lines of blanks and indented lines; some lines longer than
// the line copy when `lineEvery` is large.
std::string randomText(Random& r, int characters, int lineEvery) {
    std::string text;
    char letter = 'a';
    for (int i = 0; i < characters; ++i) {
        std::uint32_t pick = r.next(static_cast<std::uint32_t>(lineEvery));
        if (pick == 0) {
            text += '\n';
            std::uint32_t kind = r.next(10);
            if (kind == 0) text += '\n';
            if (kind == 1) text += std::string(1 + r.next(4), ' ') + '\n';
            if (kind == 2) text += std::string(1 + r.next(6), ' ');
        } else if (r.next(6) == 0) {
            text += r.next(40) == 0 ? '\t' : ' ';
        } else {
            text += letter;
            letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        }
    }
    return text;
}

// One starting state, set up the same way in each session from the same seed.
struct StartState {
    std::string text;
    std::uint16_t size = 0;
    std::uint32_t seed = 0;
};

void prepare(Session& s, std::uint32_t seed) {
    Random r{seed};
    TextEditor& e = s.ed;
    e.SetRightMargin(static_cast<int>(1 + r.next(254)));
    if (r.next(2)) e.SetOptions(efAutoIndent);
    if (r.next(3) == 0) e.SetOptions(efIndentedParagraphs);
    auto position = [&] {
        return TextPos{
            static_cast<std::int16_t>(1 + r.next(static_cast<std::uint32_t>(e.lineCount + 2))),
            static_cast<std::int16_t>(1 + r.next(260))};
    };
    for (int i = 0; i < 10; ++i) {
        if (r.next(2) == 0) continue;
        e.markers[static_cast<std::size_t>(i)] = position();
        e.markersSet = static_cast<std::uint16_t>(e.markersSet | (1u << i));
    }
    if (r.next(3) != 0) e.lastPosition = position();
    if (r.next(3) != 0) {
        e.blockBegin = position();
        e.blockEnd = r.next(4) == 0
                         ? position()
                         : TextPos{static_cast<std::int16_t>(e.blockBegin.line + r.next(20)),
                                   static_cast<std::int16_t>(1 + r.next(80))};
        if (r.next(2)) e.options |= efBlockShown;
    }
    if (r.next(5) == 0)
        e.maxLines =
            static_cast<std::int16_t>(std::max(1, e.lineCount - 3 + static_cast<int>(r.next(8))));
    e.column = static_cast<std::uint8_t>(1 + r.next(90));
    e.GotoLine(1 + static_cast<int>(r.next(static_cast<std::uint32_t>(e.lineCount))), true);
    e.LoadLine(e.currentLine, true); // the snapshot of block and markers for the line
}

// The status hook's view: the same cursor line, and a text that is the reference's whole text or
// its first lines, down to the line after the cursor at least.
void expectFrontOf(const Seen& now, const Seen& then, const std::string& where) {
    ASSERT_EQ(now.line, then.line) << where;
    ASSERT_EQ(now.text.size(), static_cast<std::size_t>(now.textLength)) << where;
    ASSERT_EQ(now.text.back(), static_cast<char>(kCtrlZ)) << where;
    if (now.text == then.text) return;
    std::string_view front(now.text.data(), now.text.size() - 1);
    ASSERT_GT(then.text.size(), front.size() + 2) << where;
    ASSERT_EQ(then.text.compare(0, front.size() + 2, std::string(front) + "\r\n"), 0) << where;
    ASSERT_GT(now.lineCount, now.line) << where;
}

using Reformat = void (*)(TextEditor&);

// Runs `command` (three times for a paragraph: it goes on from where the last one ended) on a
// fresh session and records the outcome.
Outcome run(const StartState& setup, Reformat command, int times) {
    Session s(setup.text, 1 + static_cast<int>(setup.seed % 23), setup.size);
    prepare(s, setup.seed);
    std::vector<Seen> status, errors;
    s.ed.statusHook = [&](TextMemo&) { status.push_back(seen(s.ed, 0)); };
    s.ed.errorProc = [&](std::uint8_t, ErrorCode& code, std::string_view) {
        errors.push_back(seen(s.ed, code));
    };
    for (int i = 0; i < times; ++i)
        command(s.ed);
    return outcomeOf(s.ed, std::move(status), std::move(errors));
}

// How many runs met each situation, so that the random cases are known to reach them.
struct Coverage {
    int errors = 0, status = 0, changed = 0, lineLimit = 0;
};
Coverage coverage;

void expectSame(const StartState& setup, const std::string& context) {
    struct Pair {
        Reformat now, then;
        int times;
    } pairs[] = {{reformatAll, frozen::frozenReformatAll, 1},
                 {reformatParagraph, frozen::frozenReformatParagraph, 3}};
    for (const Pair& p : pairs) {
        Outcome now = run(setup, p.now, p.times);
        Outcome then = run(setup, p.then, p.times);
        std::string where = context + (p.times == 1 ? " (whole text)" : " (paragraphs)");
        ASSERT_EQ(now.text, then.text) << where;
        ASSERT_EQ(now.numbers, then.numbers) << where;
        ASSERT_EQ(now.lineText, then.lineText) << where;
        ASSERT_EQ(now.lineOriginal, then.lineOriginal) << where;
        ASSERT_TRUE(now.positions == then.positions) << where;
        ASSERT_EQ(now.statusCalls.size(), then.statusCalls.size()) << where;
        for (std::size_t i = 0; i < now.statusCalls.size(); ++i)
            expectFrontOf(now.statusCalls[i], then.statusCalls[i], where);
        ASSERT_EQ(now.errors.size(), then.errors.size()) << where;
        ASSERT_TRUE(now.errors == then.errors) << where;
        coverage.errors += std::any_of(now.errors.begin(), now.errors.end(),
                                       [](const Seen& e) { return e.code == kErrBufferFull; });
        coverage.lineLimit += std::any_of(now.errors.begin(), now.errors.end(), [](const Seen& e) {
            return e.code == kErrLineLimitExceeded;
        });
        coverage.status += !now.statusCalls.empty();
        coverage.changed += now.text != setup.text;
    }
}

std::size_t storedSize(const std::string& text) {
    return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ReformatFrozen, RandomTextsMatchTheFrozenCopy) {
    Random r{2718};
    for (int round = 0; round < 700; ++round) {
        int kind = round % 4;
        int lineEvery =
            kind == 0 ? 3 + static_cast<int>(r.next(20)) : 5 + static_cast<int>(r.next(400));
        std::string text =
            randomText(r, static_cast<int>(r.next(kind == 3 ? 6000 : 1500)), lineEvery);
        // Full (every room check at its limit), nearly full, and roomy buffers.
        std::size_t spare = kind == 1 ? 0 : kind == 2 ? r.next(6) : r.next(3000);
        std::size_t size = std::min<std::size_t>(storedSize(text) + 3 + spare, kMaxBufferSize);
        if (storedSize(text) + 3 > size) continue;
        StartState setup{text, static_cast<std::uint16_t>(size), r.next(1u << 30)};
        expectSame(setup, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(coverage.errors, 50);
    EXPECT_GT(coverage.lineLimit, 50);
    EXPECT_GT(coverage.status, 100);
    EXPECT_GT(coverage.changed, 500);
}

// The largest text the shell's buffer takes, at margins from 1 to 254.
TEST(ReformatFrozen, FullBufferMatchesTheFrozenCopy) {
    Random r{31415};
    for (int margin : {1, 7, 40, 70, 130, 254}) {
        std::string text = randomText(r, 52000, 25 + static_cast<int>(r.next(300)));
        text.resize(std::min<std::size_t>(text.size(),
                                          kMaxBufferSize - 3 - (storedSize(text) - text.size())));
        std::size_t size = std::min<std::size_t>(storedSize(text) + 3 + r.next(3), kMaxBufferSize);
        std::uint32_t seed = r.next(1u << 30);
        // The margin is the one prepare() picks from the seed: search a seed that gives it.
        while ((Random{seed}.next(254) + 1) != static_cast<std::uint32_t>(margin))
            ++seed;
        expectSame(StartState{text, static_cast<std::uint16_t>(size), seed},
                   "margin " + std::to_string(margin));
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace brask::test
