// Reformatting to the right margin: a paragraph (Ctrl-B) or the whole text (Ctrl-K G). Lines
// longer than the margin are wrapped; a following line of the same paragraph is joined when its
// first word fits. A paragraph ends at an empty line, at a line of blanks and, with indented
// paragraphs, at a line that begins with a blank. Output is suppressed and the line limit
// lifted while it runs; the limit is checked once at the end. The lines below the ones being
// worked on are parked at the end of the buffer, so that a join or a wrap moves a few lines
// rather than the whole rest of the text.
#include "editor/commands_support.h"

#include <algorithm>
#include <string_view>

namespace brask {

namespace {

// Screen output off and the line limit raised for the duration of a reformat; the lines parked
// below the work (see TextMemo::ParkLinesBelow) go back into place at its end.
class BulkEdit {
public:
    explicit BulkEdit(TextEditor& e)
        : e_(e), quiet_(e.options & efNoRedraw), maxLines_(e.maxLines) {
        e.options |= efNoRedraw;
        e.maxLines = kMaxLines;
    }
    ~BulkEdit() {
        e_.UnparkLines();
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
    // A line break was refused for want of room (reported then): the reformat stops there, so
    // that the message comes once and not for every line still to do.
    bool refused = false;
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

// The first 254 characters of line n (as GetLine gives them), read in place; `full` gets the
// whole length.
std::string_view lineInBuffer(TextEditor& e, int n, int& full) {
    full = e.LineLength(n);
    if (full == 0) return {};
    return {reinterpret_cast<const char*>(e.text + e.LineStart(n) - 1),
            static_cast<std::size_t>(std::min<int>(full, kMaxLineLength))};
}

NextLine lookAtNext(TextEditor& e) {
    NextLine next;
    int full = 0;
    std::string_view line = lineInBuffer(e, e.currentLine + 1, full);
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) { // empty, or blanks only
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
    int joined = length + 1 + full - next.blanks;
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

void reformatParagraph(TextEditor& e) {
    if (e.LineTextLength() == 0) {
        if (e.currentLine < e.lineCount) e.GotoLine(e.currentLine + 1, true);
        return;
    }
    Progress progress;
    {
        BulkEdit bulk(e);
        e.ParkLinesBelow();
        reformatLines(e, progress);
        finish(e);
    }
    e.CheckLineLimit();
}

void reformatAll(TextEditor& e) {
    e.FlushLine(true);
    if (e.textLength <= 1) return;
    Progress progress{true};
    {
        BulkEdit bulk(e);
        textStart(e);
        e.ParkLinesBelow();
        while (e.currentLine < e.lineCount) {
            int before = e.currentLine;
            reformatLines(e, progress);
            if (progress.refused) break;        // the buffer is full: reported once, text whole
            if (e.currentLine <= before) break; // no progress: nothing more can change
        }
        // A last paragraph of one line is reached only by the move to it: wrap it too.
        wrapLongLine(e, progress);
        finish(e);
    }
    e.CheckLineLimit();
}

} // namespace brask
