// The text buffer of a memo: creation, options, line addressing with its one-entry cache, the
// current-line copy (load and write back) and the buffer changes every editing command is built
// from, with their limits. Drawing is in editor_display.cpp.
#include "editor/text_memo.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace brask {

TextMemo::TextMemo(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                   std::uint32_t windowOptions)
    : CommandWindow(screen, interior, colours, windowOptions, kSourceTextEditor) {
    // Control characters take bytes 2 and 3 of the colour set: its second pair.
    controlColor = colours[1].colour;
    controlMono = colours[1].mono;
    windowWidth = static_cast<std::uint8_t>(std::clamp(interior.width(), 1, 255));
}

TextMemo::~TextMemo() = default; // an own buffer goes with ownBuffer_; a caller's stays theirs

ErrorCode TextMemo::Create(std::uint16_t size) {
    if (size < 3 || size > kMaxBufferSize) return kErrNoMemory;
    ArenaBuffer buffer(size);
    if (!buffer) return kErrNoMemory;
    ownBuffer_ = std::move(buffer);
    text = ownBuffer_.get();
    std::memset(text, 0, size); // a reused block starts as clean as a new one
    bufferSize = size;
    text[0] = kCtrlZ;
    initFields();
    options |= efOwnBuffer;
    ResetText();
    return 0;
}

ErrorCode TextMemo::CreateOnBuffer(std::uint8_t* buffer, std::uint16_t size) {
    // A buffer without a Ctrl-Z would leave the text unbounded; it is refused rather than
    // having one of the caller's bytes overwritten.
    if (buffer == nullptr || size < 3 || size > kMaxBufferSize ||
        std::memchr(buffer, kCtrlZ, size) == nullptr)
        return kErrNoMemory;
    ownBuffer_.reset();
    text = buffer;
    bufferSize = size;
    initFields();
    options &= ~efOwnBuffer;
    ResetText();
    return 0;
}

void TextMemo::initFields() {
    windowWidth = static_cast<std::uint8_t>(std::clamp(interior().width(), 1, 255));
    rightMargin = static_cast<std::uint8_t>(std::max(1, windowWidth - 1));
    tabSize = 8;
    maxLines = kMaxLines;
    maxLineLength = kMaxLineLength;
    shownLine = 0;
    shownColumn = 0;
    shownLineCount = 0;
    parkedBytes_ = 0; // a new buffer has nothing parked
    parkedLines_ = 0;
}

// A tab size or right margin of 0 (options files written by the installer carry them) leaves the
// window's own value: a margin of 1 would break every word onto a line of its own at the next
// wrap or reformat. A margin beyond the longest line is the longest line: reformatting to it
// would join lines longer than a line can be.
void TextMemo::SetTabSize(int size) {
    if (size < 1) return;
    tabSize = static_cast<std::uint8_t>(std::min(size, 255));
}

void TextMemo::SetRightMargin(int margin) {
    if (margin < 1) return;
    rightMargin = static_cast<std::uint8_t>(std::min<int>(margin, maxLineLength));
}

// ---- Whole text ---------------------------------------------------------------------------

void TextMemo::RecountText() {
    UnparkLines();
    const void* z = std::memchr(text, kCtrlZ, bufferSize);
    if (z == nullptr) { // cannot happen while the invariant holds; bound the text anyway
        text[bufferSize - 1] = kCtrlZ;
        z = text + bufferSize - 1;
    }
    textLength = static_cast<std::uint16_t>(static_cast<const std::uint8_t*>(z) - text + 1);
    int pairs = 0;
    for (int i = 0; i + 1 < textLength - 1; ++i)
        if (text[i] == kCR && text[i + 1] == kLF) ++pairs;
    lineCount = static_cast<std::int16_t>(pairs + 1);
}

void TextMemo::ResetText() {
    options &= ~efModified;
    textChanged = false;
    currentLine = topLine = 1;
    currentLineStart = topLineStart = 1;
    column = 1;
    leftColumn = 0;
    RecountText();
    ResetLineCache();
    lineText.clear();
    lineOriginal.clear();
    EditorOptions quiet = options & efNoRedraw;
    options |= efNoRedraw;
    LoadLine(1, true);
    options = (options & ~efNoRedraw) | quiet;
    redrawAll = true;
}

// ---- Line access --------------------------------------------------------------------------

std::uint16_t TextMemo::findLineStart(int n) {
    if (n <= 1) {
        ResetLineCache();
        return 1;
    }
    if (n > lineCount) return textLength; // no such line: the offset of the final Ctrl-Z
    if (n < cacheLine / 2) ResetLineCache();
    const std::uint8_t* end = text + textLength - 1; // the Ctrl-Z
    // Forward: only an LF preceded by CR ends a line.
    while (cacheLine < n) {
        const std::uint8_t* from = text + cacheStart - 1;
        if (from >= end) break;
        const void* lf = std::memchr(from, kLF, static_cast<std::size_t>(end - from));
        if (lf == nullptr) break; // the count and the text disagree: stop at the end
        auto p = static_cast<std::uint16_t>(static_cast<const std::uint8_t*>(lf) - text + 1);
        cacheStart = static_cast<std::uint16_t>(p + 1);
        if (p > 1 && At(static_cast<std::uint16_t>(p - 1)) == kCR) ++cacheLine;
    }
    // Backward: the line before starts after the previous CR LF, or at 1.
    while (cacheLine > n) {
        cacheStart = startOfLineBefore(cacheStart);
        --cacheLine;
    }
    return cacheStart;
}

std::uint16_t TextMemo::startOfLineBefore(std::uint16_t start) const {
    int q = start - 3; // the line before ends before the CR LF at start - 2
    while (q >= 2) {
        const void* lf = memrchr(text + 1, kLF, static_cast<std::size_t>(q - 1));
        if (lf == nullptr) return 1;
        q = static_cast<int>(static_cast<const std::uint8_t*>(lf) - text); // the LF is at q + 1
        if (text[q - 1] == kCR) return static_cast<std::uint16_t>(q + 2);
    }
    return 1;
}

int TextMemo::LineLength(int n) {
    if (n < 1 || n > lineCount) return 0;
    std::uint16_t start = LineStart(n);
    const std::uint8_t* from = text + start - 1;
    const std::uint8_t* end = text + textLength - 1; // the Ctrl-Z
    // The line ends at the first CR that an LF follows within the text.
    for (const std::uint8_t* p = from; p < end;) {
        const void* cr = std::memchr(p, kCR, static_cast<std::size_t>(end - p));
        if (cr == nullptr) break;
        p = static_cast<const std::uint8_t*>(cr);
        if (p + 1 < end && p[1] == kLF) return static_cast<int>(p - from);
        ++p;
    }
    return static_cast<int>(end - from);
}

std::string TextMemo::GetLine(int n) {
    int length = std::min<int>(LineLength(n), kMaxLineLength);
    if (length == 0) return {};
    std::uint16_t start = LineStart(n);
    return std::string(reinterpret_cast<const char*>(text + start - 1), length);
}

// ---- Current line -------------------------------------------------------------------------

void TextMemo::splitLongLine(int n, int limit) {
    std::uint16_t start = LineStart(n);
    int splitColumn = limit;
    for (int c = limit; c >= 2; --c) {
        if (At(static_cast<std::uint16_t>(start + c - 1)) == ' ') {
            splitColumn = c;
            break;
        }
    }
    // The loader's own split may pass the line limit by one (counted apart from maxLines,
    // which may already be the largest 16-bit value).
    extraLines = 1;
    InsertLineBreak(n, splitColumn);
    extraLines = 0;
    if (!lastEditOk) return;
    if (!(options & efNoRedraw) && !lineTooLongShown) {
        lineTooLongShown = true;
        ReportBufferError(kErrLineTooLong);
    }
    redrawAll = true;
}

void TextMemo::LoadLine(int n, bool split) {
    reachLine(n);
    n = std::clamp<int>(n, 1, lineCount);
    // The old copy is given up: its pending growth must not count against the split below.
    lineText.clear();
    lineOriginal.clear();
    currentLine = static_cast<std::int16_t>(n);
    currentLineStart = LineStart(n);
    int length = LineLength(n);
    int limit = split ? maxLineLength : kMaxLineCopy;
    if (length > limit && !keepLongLines) {
        splitLongLine(n, limit);
        currentLineStart = LineStart(n);
        length = LineLength(n);
    }
    // Without room to split, the line keeps its length and only its head is edited; writing
    // back replaces only that head, so nothing beyond it is lost.
    lineUnsplit = length > kMaxLineCopy;
    length = std::min(length, kMaxLineCopy);
    lineText.assign(reinterpret_cast<const char*>(text + currentLineStart - 1), length);
    lineOriginal = lineText;
    lineOriginalColumn = column;
    setCache(n, currentLineStart);
    options = textChanged ? options | efModified : options & ~efModified;
}

void TextMemo::FlushLine(bool trim) {
    setCache(currentLine, currentLineStart);
    if (trim) TrimLine();
    if (lineText == lineOriginal) return;
    int old = lineUnsplit ? static_cast<int>(lineOriginal.size()) : LineLength(currentLine);
    int delta = static_cast<int>(lineText.size()) - old;
    // Commands check the room before they grow the line; should one not have, only the typed
    // characters that do not fit are given up, never text of the buffer.
    int room = bufferSize - parkedBytes_ - textLength;
    if (delta > room) {
        lineText.erase(lineText.size() - static_cast<std::size_t>(delta - room));
        delta = room;
        ReportBufferError(kErrBufferFull);
    }
    ShiftText(currentLineStart, delta);
    std::memcpy(text + currentLineStart - 1, lineText.data(), lineText.size());
    noteWritten(currentLineStart - 1u, currentLineStart - 1u + lineText.size());
    lineOriginal = lineText;
    options |= efModified;
    textChanged = true;
}

void TextMemo::GotoLine(int n, bool flush) {
    FlushLine(flush);
    n = std::max(n, 1);
    reachLine(n);
    LoadLine(std::min<int>(n, lineCount), flush);
    int height = WindowHeight();
    if (currentLine < topLine) {
        SetTopLine(currentLine, false);
        redrawAll = true;
    } else if (currentLine > topLine + height - 1) {
        SetTopLine(currentLine - (height - 1), false);
        redrawAll = true;
    }
}

void TextMemo::SetTopLine(int n, bool redraw) {
    FlushLine(redraw);
    int oldTop = topLine;
    topLine = static_cast<std::int16_t>(std::clamp<int>(n, 1, lineCount));
    std::uint16_t keepLine = cacheLine, keepStart = cacheStart;
    // While lines are parked only the buffer changes of this class have run, and they keep the
    // old top line's start right: a view moving down is found from there, not back from the
    // cursor.
    if (parkedBytes_ != 0 && oldTop > 1 && oldTop <= topLine && oldTop <= currentLine)
        setCache(oldTop, topLineStart);
    topLineStart = LineStart(topLine);
    setCache(keepLine, keepStart); // the cache stays on the current line
    if (redraw) RedrawAll();
}

void TextMemo::TrimLine() {
    // The copy of a line that could not be split ends inside the line: blanks at its end are
    // followed by more text and are not trailing blanks.
    if (lineUnsplit) return;
    std::size_t length = lineText.find_last_not_of(' ');
    length = length == std::string::npos ? 0 : length + 1;
    int removed = static_cast<int>(lineText.size() - length);
    if (removed == 0) return;
    lineText.resize(length);
    AdjustForInsert(currentLine, static_cast<int>(length) + 1, -removed);
}

// ---- Buffer changes -----------------------------------------------------------------------

bool TextMemo::RoomFor(long n) {
    long need = static_cast<long>(textLength) + parkedBytes_ + 2 + PendingGrowth() + n;
    if (need <= bufferSize) return true;
    ReportBufferError(kErrBufferFull);
    return false;
}

bool TextMemo::LineLimitReached() {
    if (lineCount + parkedLines_ < maxLines + extraLines) return false;
    ReportBufferError(kErrLineLimitReached);
    lastEditOk = false;
    return true;
}

void TextMemo::ShiftText(std::uint16_t offset, int delta) {
    assert(offset >= 1 && offset <= textLength);
    assert(static_cast<long>(textLength) + parkedBytes_ + delta <= bufferSize);
    std::uint8_t* at = text + offset - 1;
    int tail = textLength - offset + 1; // up to and including the Ctrl-Z
    // The bytes from offset on (less those removed) keep their place before the text's end.
    changedFrom = std::min<std::size_t>(changedFrom, offset - 1u);
    keptTail = std::min<std::size_t>(keptTail, tail - 1 - std::max(0, -delta));
    if (delta > 0) {
        std::memmove(at + delta, at, tail);
    } else if (delta < 0) {
        assert(-delta < tail);
        std::memmove(at, at - delta, tail + delta);
    }
    textLength = static_cast<std::uint16_t>(textLength + delta);
}

void TextMemo::InsertLineBreak(int n, int column) {
    if (LineLimitReached()) return;
    std::uint16_t start = LineStart(n);
    column = std::clamp(column, 1, LineLength(n) + 1);
    int p = start + column - 2; // the byte before the split
    while (p >= start && At(static_cast<std::uint16_t>(p)) == ' ')
        --p;
    int dropped = start + column - 2 - p;
    int growth = 2 - dropped;
    lastEditOk = RoomFor(growth);
    if (!lastEditOk) return;
    AdjustForSplit(n, column);
    if (dropped > 0) AdjustForInsert(n, column - dropped, -dropped);
    ShiftText(static_cast<std::uint16_t>(p + 1), growth);
    At(static_cast<std::uint16_t>(p + 1)) = kCR;
    At(static_cast<std::uint16_t>(p + 2)) = kLF;
    noteWritten(static_cast<std::size_t>(p), static_cast<std::size_t>(p) + 2);
    ++lineCount;
    if (currentLine > n) {
        ++currentLine;
        currentLineStart = static_cast<std::uint16_t>(currentLineStart + growth);
    }
    if (topLine > n) {
        ++topLine;
        topLineStart = static_cast<std::uint16_t>(topLineStart + growth);
    }
    setCache(n, start);
    options |= efModified;
    textChanged = true;
}

void TextMemo::DeleteLine(int n) {
    if (n < 1 || n > lineCount) return;
    AdjustForLinesDeleted(n, 1);
    std::uint16_t from = LineStart(n);
    std::uint16_t to = n < lineCount ? LineStart(n + 1) : textLength;
    // The last line goes with the CR LF before it, so that the line count stays the number of
    // CR LF pairs plus one.
    if (n == lineCount && n > 1) from = static_cast<std::uint16_t>(from - 2);
    ShiftText(from, -(to - from));
    int removed = to - from;
    --lineCount;
    if (lineCount == 0) {
        lineCount = 1; // the text is empty: the Ctrl-Z alone
        textLength = 1;
        text[0] = kCtrlZ;
        noteWritten(0, 0);
    }
    if (currentLine > n) {
        --currentLine;
        currentLineStart = static_cast<std::uint16_t>(currentLineStart - removed);
    }
    if (topLine > n) {
        --topLine;
        topLineStart = static_cast<std::uint16_t>(topLineStart - removed);
    }
    if (currentLine > lineCount) currentLine = lineCount;
    if (topLine > lineCount) topLine = lineCount;
    ResetLineCache();
    currentLineStart = LineStart(currentLine);
    topLineStart = LineStart(topLine);
    setCache(currentLine, currentLineStart);
    options |= efModified;
    textChanged = true;
}

void TextMemo::JoinLine(int n) {
    if (n < 2 || n > lineCount) return;
    AdjustForJoin(n);
    // The line above first: it is usually the cached one, and line n is one step on from it.
    std::uint16_t above = LineStart(n - 1);
    std::uint16_t start = LineStart(n);
    ShiftText(static_cast<std::uint16_t>(start - 2), -2);
    --lineCount;
    if (currentLine >= n) {
        --currentLine;
        currentLineStart = currentLine == n - 1 ? above : currentLineStart - 2;
    }
    if (topLine >= n) {
        --topLine;
        topLineStart = topLine == n - 1 ? above : topLineStart - 2;
    }
    setCache(n - 1, above);
    options |= efModified;
    textChanged = true;
}

void TextMemo::CheckLineLimit() {
    if (lineCount <= maxLines) return;
    RedrawAll();
    ReportBufferError(kErrLineLimitExceeded);
}

void TextMemo::ReportBufferError(ErrorCode code) {
    withWholeText([&] { GotError(code, bufferErrorMessage(code)); });
}

// While lines are parked (a whole-text reformat shows its progress at every 16th line) the hook
// sees the text down to a few lines below the cursor: putting the rest back and parking it again
// at every call would cost more than the reformat itself.
void TextMemo::UpdateStatus() {
    if (statusHook) statusHook(*this);
}

// ---- Parked lines -------------------------------------------------------------------------

namespace {

// Passes whole lines from `from` (the start of a line) towards `end`: returns the CR of the
// CR LF that ends the last line passed once at least `lines` lines and `bytes` bytes are
// passed, or `end` when the text runs out first. `passed` counts the CR LF pairs passed.
std::uint8_t* passLines(std::uint8_t* from, std::uint8_t* end, int lines, int bytes, int& passed) {
    passed = 0;
    std::uint8_t* p = from;
    while (p < end) {
        auto* lf =
            static_cast<std::uint8_t*>(std::memchr(p, kLF, static_cast<std::size_t>(end - p)));
        if (lf == nullptr) return end;
        if (lf > from && lf[-1] == kCR) {
            ++passed;
            if (passed >= lines && lf - 1 - from >= bytes) return lf - 1;
        }
        p = lf + 1;
    }
    return end;
}

} // namespace

void TextMemo::ParkLinesBelow() {
    if (parkedBytes_ != 0) return;
    // Below the current line, the top line and the cached line, whichever is lowest.
    int line = currentLine;
    std::uint16_t start = currentLineStart;
    if (topLine > line) line = topLine, start = topLineStart;
    if (cacheLine > line) line = cacheLine, start = cacheStart;
    if (line >= lineCount) return;
    std::uint8_t* end = text + textLength - 1; // the Ctrl-Z
    int passed = 0;
    std::uint8_t* cr = passLines(text + start - 1, end, kLinesAhead + 1, kChunkBytes, passed);
    if (cr == end) return; // too little below to be worth parking
    parkFrom(cr, lineCount - (line + passed - 1));
}

void TextMemo::parkFrom(std::uint8_t* cr, int lines) {
    changedFrom = keptTail = 0;
    auto bytes = static_cast<std::size_t>(text + textLength - 1 - cr);
    std::memmove(text + bufferSize - bytes, cr, bytes);
    *cr = kCtrlZ;
    textLength = static_cast<std::uint16_t>(cr - text + 1);
    lineCount = static_cast<std::int16_t>(lineCount - lines);
    parkedBytes_ = static_cast<std::uint16_t>(bytes);
    parkedLines_ = lines;
}

void TextMemo::bringParkedLines(int n) {
    changedFrom = keptTail = 0;
    std::uint8_t* parked = text + bufferSize - parkedBytes_;
    std::uint8_t* end = text + bufferSize;
    int passed = 0;
    std::uint8_t* cr = passLines(parked + 2, end, n + kLinesAhead - lineCount, kChunkBytes, passed);
    int lines = cr == end ? parkedLines_ : passed;
    auto bytes = static_cast<std::size_t>(cr - parked);
    std::memmove(text + textLength - 1, parked, bytes);
    textLength = static_cast<std::uint16_t>(textLength + bytes);
    At(textLength) = kCtrlZ;
    lineCount = static_cast<std::int16_t>(lineCount + lines);
    parkedBytes_ = static_cast<std::uint16_t>(parkedBytes_ - bytes);
    parkedLines_ -= lines;
}

void TextMemo::UnparkLines() {
    if (parkedBytes_ != 0) bringParkedLines(lineCount + parkedLines_);
}

void TextMemo::withWholeText(const std::function<void()>& f) {
    if (parkedBytes_ == 0) {
        f();
        return;
    }
    std::uint16_t front = textLength;
    int frontLines = lineCount;
    UnparkLines();
    f();
    // Parked again where they were, unless the call changed the text there.
    if (lineCount > frontLines && textLength > front + 1 && At(front) == kCR &&
        At(static_cast<std::uint16_t>(front + 1)) == kLF)
        parkFrom(text + front - 1, lineCount - frontLines);
}

void TextMemo::AdjustForInsert(int, int, int) {}
void TextMemo::AdjustForLinesDeleted(int, int) {}
void TextMemo::AdjustForSplit(int, int) {}
void TextMemo::AdjustForJoin(int) {}

} // namespace brask
