// Find, find and replace, and repeat: the prompts, the line-by-line scan forward or backward
// (from the cursor, the whole text or only the block), asking before each replacement, making
// replacements in the line copy or, when the line would grow too long, in the buffer with the
// line split again, and showing the match with its highlight until the next key.
#include "editor/search_match.h"
#include "editor/text_editor.h"

#include <algorithm>
#include <cstring>

namespace brask {

namespace {

constexpr std::uint16_t kPromptSearch = 39010;
constexpr std::uint16_t kPromptReplace = 39011;
constexpr std::uint16_t kPromptOptions = 39001;
constexpr std::uint16_t kPromptReplaceThis = 39012;
constexpr int kFind = 1;
constexpr int kReplaceMode = 2;
constexpr int kProgressEvery = 32;

// Draws what changed, puts the cursor and shows the status, without the trimming of the
// command loop's update: the line copy may hold replacements still to be written back.
void refresh(TextEditor& e) {
    if (e.redrawAll)
        e.RedrawAll();
    else
        e.RedrawCurrentLine();
    e.UpdateIndicators();
    e.PlaceCursor();
    if (!e.OutputToScreen()) return;
    // The status shows where the match is, with the pending growth of the line copy.
    std::uint16_t keep = e.textLength;
    e.textLength = static_cast<std::uint16_t>(e.textLength + e.PendingGrowth());
    e.UpdateStatus();
    e.textLength = keep;
}

// Waits until a key is there, without taking it.
void waitForKey(TextEditor& e) {
    CommandProcessor* processor = e.commandProcessor;
    while (processor != nullptr && !processor->KeyPressed() && !e.screen().hungUp())
        e.screen().waitForInput();
}

bool askFor(TextEditor& e, std::uint16_t id, std::string_view prompt, int maxLength,
            std::string& value) {
    std::string answer = value;
    if (!e.PromptString(id, prompt, false, false, maxLength, answer)) return false;
    value = answer.substr(0, static_cast<std::size_t>(maxLength));
    return true;
}

// The replacement without the bytes that would end a line or the text inside a line (a literal
// typed at the prompt), as typing in the text refuses them too.
std::string insertable(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != static_cast<char>(kCR) && c != static_cast<char>(kLF) &&
            c != static_cast<char>(kCtrlZ))
            out += c;
    return out;
}

enum class Step { next, stop };

class SearchRun {
public:
    SearchRun(TextEditor& editor, SearchOptions options, bool replace)
        : e(editor), opt(options), replace(replace), ask(!options.noAsk),
          pattern(options.ignoreCase ? UpperCase437(editor.searchText) : editor.searchText),
          with(insertable(editor.replaceText)) {}
    void Run();

private:
    void start();
    void scanForward();
    void scanBackward();
    void moveTo(int n);
    void loadTracking(int n, int& col);
    bool inBlock(int s) const;
    Step onMatch(int s);
    bool replaceAt(int s);
    bool replaceInBuffer(int s);
    void finish();
    void showMatch(bool highlight);
    int length() const { return static_cast<int>(pattern.size()); }
    bool continues() const { return opt.global || opt.local; }
    void putCursor(TextPos pos);

    TextEditor& e;
    SearchOptions opt;
    bool replace;
    bool ask;
    std::string pattern;
    std::string with; // the replacement
    // The cursor and view before the run; line numbers follow lines split on the way.
    TextPos saved;
    int savedTop = 1;
    std::uint8_t savedLeft = 0;
    int col = 1; // scan column on the current line (may lie outside it)
    bool found = false, quit = false, failed = false;
    TextPos lastReplacement, quitAt, failedAt;
};

void SearchRun::start() {
    int line = e.currentLine;
    if (opt.global) {
        line = opt.backward ? e.lineCount : 1;
        col = opt.backward ? e.LineLength(line) : 1;
    } else if (opt.local) {
        line = opt.backward ? e.blockEnd.line : e.blockBegin.line;
        col = opt.backward ? e.blockEnd.column - 1 : e.blockBegin.column;
    } else {
        // Next to the cursor, so that a match at the cursor is not found again.
        col = opt.backward ? e.column - 1 : e.column + 1;
    }
    line = std::clamp(line, 1, static_cast<int>(e.lineCount));
    if (line != e.currentLine) moveTo(line);
}

// Writes a changed line back and loads line n with splitting. Stored line numbers after a line
// that the load splits move down with the text.
void SearchRun::moveTo(int n) {
    e.FlushLine(false);
    int lines = e.lineCount;
    e.LoadLine(n, true);
    int added = e.lineCount - lines;
    if (added > 0) {
        for (TextPos* p : {&saved, &lastReplacement})
            if (p->line > n) p->line = static_cast<std::int16_t>(p->line + added);
        if (savedTop > n) savedTop += added;
    }
    if (!opt.backward) e.leftColumn = 0;
    if (n % kProgressEvery == 0) e.UpdateStatus();
}

// Loads line n, following column col onto the next line while splits carry it there.
void SearchRun::loadTracking(int n, int& column) {
    for (;;) {
        int before = e.LineLength(n);
        int lines = e.lineCount;
        moveTo(n);
        if (e.lineCount == lines) return;
        int splitColumn = before - e.LineLength(n + 1) + 1;
        if (column < splitColumn) return;
        column -= splitColumn - 1;
        ++n;
    }
}

bool SearchRun::inBlock(int s) const {
    TextPos first{e.currentLine, static_cast<std::int16_t>(s)};
    TextPos last{e.currentLine, static_cast<std::int16_t>(s + length() - 1)};
    return !(first < e.blockBegin) && last < e.blockEnd;
}

void SearchRun::scanForward() {
    for (;;) {
        if (opt.local && !(TextPos{e.currentLine, static_cast<std::int16_t>(col)} < e.blockEnd))
            return;
        int s = FindForward(e.lineText, pattern, col, opt.ignoreCase);
        if (s == 0) {
            if (e.currentLine >= e.lineCount) return;
            moveTo(e.currentLine + 1);
            col = 1;
            continue;
        }
        if (opt.local && !inBlock(s)) return;
        found = true;
        if (onMatch(s) == Step::stop) return;
    }
}

void SearchRun::scanBackward() {
    for (;;) {
        if (opt.local && TextPos{e.currentLine, static_cast<std::int16_t>(col)} < e.blockBegin)
            return;
        int s = FindBackward(e.lineText, pattern, col, opt.ignoreCase);
        if (s == 0) {
            if (e.currentLine <= 1) return;
            moveTo(e.currentLine - 1);
            col = e.LineTextLength();
            continue;
        }
        if (opt.local && !inBlock(s)) return;
        found = true;
        if (onMatch(s) == Step::stop) return;
    }
}

// The cursor stands on the last character of a forward match, on the first of a backward one.
Step SearchRun::onMatch(int s) {
    int cursor = opt.backward ? s : s + length() - 1;
    e.column = static_cast<std::uint8_t>(std::clamp(cursor, 1, 255));
    if (!replace) return Step::stop;
    if (ask) {
        showMatch(true);
        int answer = e.PromptYesNo(kPromptReplaceThis, "Replace?", false, true);
        e.options &= ~(efHighlightFound | efFoundBackward);
        e.RedrawCurrentLine();
        if (answer == kAnswerQuit) {
            quit = true;
            quitAt = e.CursorPos();
            return Step::stop;
        }
        if (answer == kAnswerAll) {
            ask = false;
            e.redrawAll = true;
        }
        if (answer == kAnswerNo) {
            col = opt.backward ? s - 1 : s + length();
            return continues() ? Step::next : Step::stop;
        }
    }
    if (!replaceAt(s)) {
        failed = true;
        failedAt = TextPos{e.currentLine, static_cast<std::int16_t>(cursor)};
        return Step::stop;
    }
    ++e.replaceCount;
    lastReplacement = e.CursorPos();
    if (ask) refresh(e);
    return continues() ? Step::next : Step::stop;
}

// Replaces the match at column s; the cursor goes to the last character of the replacement
// (forward) or stays on its first (backward), and col to where the scan goes on.
bool SearchRun::replaceAt(int s) {
    int r = static_cast<int>(with.size());
    int d = r - length();
    if (!e.RoomFor(d)) return false;
    if (e.LineTextLength() + d > kMaxLineLength) return replaceInBuffer(s);
    if (d != 0) e.AdjustForInsert(e.currentLine, s, d);
    e.lineText.replace(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(length()), with);
    int cursor = opt.backward ? s : s + r - 1;
    e.column = static_cast<std::uint8_t>(std::clamp(cursor, 1, 255));
    col = opt.backward ? s - 1 : s + r;
    return true;
}

// The line would pass the longest line: the change is made in the buffer and the line loaded
// again, which splits it ("Line too long, carriage return inserted").
bool SearchRun::replaceInBuffer(int s) {
    int r = static_cast<int>(with.size());
    int d = r - length();
    e.FlushLine(false);
    long at = static_cast<long>(e.currentLineStart) + s - 1;
    e.AdjustForInsert(e.currentLine, s, d);
    e.ShiftText(static_cast<std::uint16_t>(at), d);
    std::memcpy(e.text + at - 1, with.data(), with.size());
    e.textChanged = true;
    e.options |= efModified;
    int cursor = opt.backward ? s : s + r - 1;
    loadTracking(e.currentLine, cursor);
    // Without room to split the line the run cannot go on in it.
    if (e.LineLength(e.currentLine) > kMaxLineLength) return false;
    e.column = static_cast<std::uint8_t>(std::clamp(cursor, 1, 255));
    col = opt.backward ? cursor - 1 : cursor + 1;
    return true;
}

void SearchRun::putCursor(TextPos pos) {
    e.FlushLine(false);
    e.column = static_cast<std::uint8_t>(std::clamp<int>(pos.column, 1, 255));
    e.LoadLine(std::clamp<int>(pos.line, 1, e.lineCount), true);
}

void SearchRun::showMatch(bool highlight) {
    if (highlight) {
        e.options |= efHighlightFound;
        e.options = opt.backward ? e.options | efFoundBackward : e.options & ~efFoundBackward;
    }
    int first = opt.backward ? e.column : e.column - length() + 1;
    int last = first + length() - 1;
    if (first <= e.leftColumn) {
        e.leftColumn = static_cast<std::uint8_t>(std::max(first - 1, 0));
        e.redrawAll = true;
    } else if (last > e.leftColumn + e.windowWidth) {
        e.leftColumn = static_cast<std::uint8_t>(last - e.windowWidth);
        e.redrawAll = true;
    }
    int height = e.WindowHeight();
    if (height >= 3 && e.lineCount > height) {
        int h = height - 1, q = h / 4, line = e.currentLine;
        int top = e.topLine;
        if (line > top + h - q - 1)
            top = line - (h - q - 1);
        else if (line < top + q + 1)
            top = std::max(1, line - q - 1);
        if (top != e.topLine) {
            e.SetTopLine(top, false);
            e.redrawAll = true;
        }
    }
    refresh(e);
}

void SearchRun::finish() {
    e.FlushLine(false);
    // Replacements in lines above the window moved the top line in the buffer while the view
    // stayed: its start is found again, as the commands that later start from it need it.
    e.topLineStart = e.LineStart(e.topLine);
    if (!found) {
        e.topLine = static_cast<std::int16_t>(std::clamp<int>(savedTop, 1, e.lineCount));
        e.ResetLineCache();
        e.topLineStart = e.LineStart(e.topLine);
        if (e.leftColumn != savedLeft) e.redrawAll = true;
        e.leftColumn = savedLeft;
        putCursor(saved);
        e.GotError(kErrSearchNotFound, "Search string not found");
        return;
    }
    if (replace && continues() && !failed) {
        TextPos to = lastReplacement.isSet() ? lastReplacement : saved;
        if (quit && !opt.backward) to = quitAt;
        putCursor(to);
    }
    if (replace && !ask) e.redrawAll = true; // with N, or after All
    if (failed) putCursor(failedAt);
    bool find = !replace;
    showMatch(find);
    if (find) {
        waitForKey(e);
        e.options &= ~(efHighlightFound | efFoundBackward);
    }
}

void SearchRun::Run() {
    e.FlushLine(false);
    saved = e.CursorPos();
    savedTop = e.topLine;
    savedLeft = e.leftColumn;
    e.replaceCount = 0;
    start();
    if (opt.backward)
        scanBackward();
    else
        scanForward();
    finish();
    e.LoadLine(e.currentLine, true);
}

} // namespace

void TextEditor::Search(bool ask, int mode) {
    if (mode != kFind && mode != kReplaceMode) return;
    if (mode == kReplaceMode && (options & efReadOnly)) return; // a read-only text stays as it is
    if (ask) {
        if (!askFor(*this, kPromptSearch, "Search for: ", kMaxSearchText, searchText)) return;
        if (searchText.empty()) return;
        if (mode == kReplaceMode &&
            !askFor(*this, kPromptReplace, "Replace with: ", kMaxSearchText, replaceText))
            return;
        if (!askFor(*this, kPromptOptions, "Options: ", kMaxSearchOptions, searchOptions)) return;
    }
    if (searchText.empty()) return;
    lastSearch = static_cast<std::uint8_t>(mode);
    SearchOptions parsed = ParseSearchOptions(searchOptions);
    if (parsed.local && !RequireBlock(false)) return;
    SearchRun(*this, parsed, mode == kReplaceMode).Run();
}

bool TextEditor::DoSearchCommand(Command command) {
    switch (command) {
    case CmdFind:
        Search(true, kFind);
        break;
    case CmdReplace:
        Search(true, kReplaceMode);
        break;
    case CmdFindNext:
        Search(false, lastSearch);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
