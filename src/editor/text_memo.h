// TextMemo: a command window holding one text in one contiguous buffer and editing it line by
// line. The buffer holds the lines separated by CR LF and ended by one Ctrl-Z; offsets are
// 1-based. All typing edits a copy of the current line (lineText), which is written back into
// the buffer when the cursor leaves the line or the text is read as a whole.
#pragma once

#include "editor/editor_types.h"
#include "platform/swap_arena.h"
#include "ui/command_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

class TextMemo;
using StatusHook = std::function<void(TextMemo& memo)>;

class TextMemo : public CommandWindow {
public:
    TextMemo(Screen& screen, const WindowRect& interior, const ColourSet& colours,
             std::uint32_t windowOptions);
    ~TextMemo() override;

    // Takes a buffer of bufferSize bytes (at most 65521) from the swappable arena, holding the
    // empty text; sets efOwnBuffer. Returns 0, or 8 when the buffer cannot be had (size below 3
    // or above 65521, or the arena is full).
    ErrorCode Create(std::uint16_t size);
    // The same on the caller's buffer, which must hold a text ended by a Ctrl-Z within size
    // bytes; a buffer without one is refused with 8, so that none of the caller's bytes is
    // overwritten.
    ErrorCode CreateOnBuffer(std::uint8_t* buffer, std::uint16_t size);

    // ---- Options ----
    void SetOptions(EditorOptions mask) { options |= mask & ~internalOptions(); }
    void ClearOptions(EditorOptions mask) { options &= ~(mask & ~internalOptions()); }
    bool OptionsAreOn(EditorOptions mask) const { return (options & mask) == mask; }
    // A tab size or right margin of 0 (as an options file may carry) leaves the value unchanged.
    void SetTabSize(int size);
    void SetRightMargin(int margin);

    // ---- Whole text ----
    // Makes the buffer content (everything before its first Ctrl-Z) the new text; cursor and
    // view to line 1, column 1; line 1 loaded with screen output suppressed.
    virtual void ResetText();

    // ---- Line access (a line number above lineCount stands for no line) ----
    std::uint16_t LineStart(int n) {
        // Most calls ask again for the line found last.
        if (n == cacheLine && n > 1 && n <= lineCount) return cacheStart;
        return findLineStart(n);
    }
    int LineLength(int n);
    std::string GetLine(int n); // cut to 254 characters
    // Offset of column c of line n, for c up to the line length + 1.
    std::uint16_t ColumnOffset(int n, int c) {
        return static_cast<std::uint16_t>(LineStart(n) + c - 1);
    }
    void ResetLineCache() { cacheLine = 1, cacheStart = 1; }

    // ---- Current line ----
    virtual void LoadLine(int n, bool split);
    void FlushLine(bool trim);
    void GotoLine(int n, bool flush);
    void SetTopLine(int n, bool redraw);
    virtual void TrimLine();
    // Bytes by which the current line has grown since it was loaded (may be negative).
    int PendingGrowth() const {
        return static_cast<int>(lineText.size()) - static_cast<int>(lineOriginal.size());
    }
    int LineTextLength() const { return static_cast<int>(lineText.size()); }

    // ---- Buffer changes ----
    bool RoomFor(long n);
    bool LineLimitReached();
    void ShiftText(std::uint16_t offset, int delta);
    void InsertLineBreak(int n, int column);
    void DeleteLine(int n);
    void JoinLine(int n);
    // Reports 27113 after redrawing when lineCount exceeds maxLines.
    void CheckLineLimit();
    // Reports one of 27110..27113 with its message; other codes with "Error".
    void ReportBufferError(ErrorCode code);
    // Recounts lineCount and textLength from the buffer (after bulk changes).
    void RecountText();

    // ---- Parked lines. A bulk change that works its way down the text (reformatting) parks
    // the lines below the few it works on at the end of the buffer, so that each change moves
    // only those few lines and not the whole rest of the text. While lines are parked,
    // textLength and lineCount describe the lines in front of them, a text of its own; loading
    // or going to a line brings parked lines back as they are needed, and room and line limit
    // checks count the parked ones. The error hook is called with the whole text in place; the
    // status hook (progress at every 16th line) sees the lines in front. ----
    // Parks the lines below the current line and the few after it (nothing when few are left).
    void ParkLinesBelow();
    // Puts the parked lines back after the others: the buffer holds the whole text again.
    void UnparkLines();
    bool LinesParked() const { return parkedBytes_ != 0; }

    // ---- Adjustment hooks, called before the buffer changes so that stored positions follow
    // the text. Empty here; the editor moves block bounds, markers and lastPosition. ----
    virtual void AdjustForInsert(int line, int column, int delta);
    virtual void AdjustForLinesDeleted(int line, int count);
    virtual void AdjustForSplit(int line, int column);
    virtual void AdjustForJoin(int line);

    // ---- Display ----
    virtual void UpdateStatus();
    // Draws line n (the given text) in its screen row if n is in the window.
    virtual void DrawLine(std::string_view lineBytes, int n);
    void RedrawAll();
    void RedrawCurrentLine();
    void DrawContents() override;
    void ScrollBy(int n);
    void UpdateIndicators();
    // Column and line of the cursor kept in view, scrolling the least that shows it.
    void KeepCursorInView();
    // The update step before each command: view, trim, modified state, drawing, cursor, status.
    void UpdateScreen();
    // Puts the screen cursor at the text cursor.
    void PlaceCursor();
    int WindowHeight() const { return interior().height(); }
    // True while output goes to the screen: the window is the current one on screen.
    bool OutputToScreen() const { return outputToScreen(); }

    // ---- Buffer bytes (offset 1 is the first byte) ----
    std::uint8_t& At(std::uint16_t offset) { return text[offset - 1]; }
    std::uint8_t At(std::uint16_t offset) const { return text[offset - 1]; }

    // ---- Fields ----
    std::uint8_t* text = nullptr;
    std::uint16_t bufferSize = 0;
    EditorOptions options = kMemoInitialOptions;
    std::int16_t maxLines = kMaxLines;
    std::uint8_t maxLineLength = kMaxLineLength;
    std::uint8_t tabSize = 8;
    std::uint8_t rightMargin = 1;
    std::uint8_t controlColor = 0, controlMono = 0;
    StatusHook statusHook;
    std::uint16_t textLength = 1;
    std::int16_t lineCount = 1;
    std::int16_t topLine = 1;
    std::uint16_t topLineStart = 1;
    std::int16_t currentLine = 1;
    std::uint16_t currentLineStart = 1;
    std::uint8_t column = 1;
    std::uint8_t leftColumn = 0;
    std::uint16_t cacheLine = 1, cacheStart = 1;
    std::int16_t shownLine = 0;
    std::uint8_t shownColumn = 0;
    std::string lineText;     // at most 255 characters
    std::string lineOriginal; // the buffer's copy of (the first 255 characters of) the line
    std::uint8_t lineOriginalColumn = 1;
    bool textChanged = false;
    bool redrawAll = false;
    bool lastEditOk = true;
    // "Line too long" was shown during the current command: a command that visits many long
    // lines (a search through a text of one long line) shows it once.
    bool lineTooLongShown = false;
    std::uint8_t windowWidth = 1;
    std::int16_t shownLineCount = 0;
    // The current line is longer than the line copy because there was no room to split it:
    // only its first 255 characters are in lineText, and writing back replaces only those.
    bool lineUnsplit = false;
    // Set while a text is restored as it was (undo, redo): a line too long for the line copy
    // is loaded unsplit, since splitting it would change the restored text.
    bool keepLongLines = false;
    // Lines allowed beyond maxLines for the duration of one operation (the loader's split).
    int extraLines = 0;
    // What the memo's own changes of the buffer (ShiftText, the line breaks and line writes,
    // parking) touched since ForgetBufferChanges: the text (without its Ctrl-Z) is as it was
    // before offset changedFrom (0-based) and in its last keptTail bytes. Untouched, both are
    // kUntouched. Bytes written by anything else are not seen here.
    static constexpr std::size_t kUntouched = static_cast<std::size_t>(-1);
    std::size_t changedFrom = kUntouched, keptTail = kUntouched;
    void ForgetBufferChanges() { changedFrom = keptTail = kUntouched; }

protected:
    virtual EditorOptions internalOptions() const { return kMemoInternalOptions; }
    void initFields();
    // Bytes [from, to) (0-based) of the text as it is now were written.
    void noteWritten(std::size_t from, std::size_t to) {
        std::size_t length = textLength - 1u;
        changedFrom = std::min(changedFrom, from);
        keptTail = std::min(keptTail, length - std::min(to, length));
    }
    // Moves the cache to line n starting at offset start (both already known).
    void setCache(int n, std::uint16_t start) {
        cacheLine = static_cast<std::uint16_t>(n), cacheStart = start;
    }
    void splitLongLine(int n, int limit);
    std::uint16_t findLineStart(int n);
    // The offset of the line before the one that starts at `start` (after a CR LF).
    std::uint16_t startOfLineBefore(std::uint16_t start) const;
    std::uint8_t textAttr() const { return screen().pickAttr(textColour); }
    std::uint8_t controlAttr() const { return screen().pickAttr(controlColor, controlMono); }
    // The line image of DrawLine: the text and blanks over max(255, leftColumn + windowWidth)
    // columns in the text attribute, control characters shown when asked for. Index 0 is
    // column 1.
    std::vector<Cell> lineImage(std::string_view lineBytes) const;
    // Writes the visible columns of the image to the screen row of line n.
    void writeLineImage(const std::vector<Cell>& image, int n);
    bool lineInWindow(int n) const { return n >= topLine && n < topLine + WindowHeight(); }
    // The text drawn for line n: the line copy for the current line, else the buffer's.
    std::string lineForDrawing(int n);
    void scrollArea(int n);
    // The horizontal part of keeping the cursor in view.
    void keepColumnInView();

private:
    // Lines kept in front of the parked ones below the line being loaded, and the least number
    // of bytes brought back at a time.
    static constexpr int kLinesAhead = 2;
    static constexpr int kChunkBytes = 128;
    // Parks the CR LF at `cr` and everything after it up to the Ctrl-Z: `lines` lines.
    void parkFrom(std::uint8_t* cr, int lines);
    void bringParkedLines(int n);
    // Makes lines up to n + kLinesAhead present while lines are parked.
    void reachLine(int n) {
        if (parkedBytes_ != 0 && n + kLinesAhead > lineCount) bringParkedLines(n);
    }
    // Runs f (a call out of the editor) with the whole text in the buffer.
    void withWholeText(const std::function<void()>& f);

    ArenaBuffer ownBuffer_; // taken from the swappable arena, so a tool run swaps it out
    // The parked bytes (the CR LF before the first parked line, the parked lines, no Ctrl-Z) end
    // at the end of the buffer.
    std::uint16_t parkedBytes_ = 0;
    int parkedLines_ = 0;
};

} // namespace brask
