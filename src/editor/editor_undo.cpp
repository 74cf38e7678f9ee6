// Undo and redo of the editor: after each command the text the user sees is compared with the
// copy kept after the one before (the shadow), and the span that differs is recorded with the
// places before and after it. Undo and redo put the recorded bytes back and restore the places.
// The shadow follows the line copy apart from the rest of the text. A command that only edited
// the line copy is compared on that line alone, one that changed the buffer through the memo's
// own line changes only where they touched it, and a run of typed characters once, when it
// ends: typing costs the length of a line, not of the text.
#include "editor/text_editor.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

namespace brask {

namespace {

bool onlyBlanks(const std::string& s) {
    return !s.empty() && s.find_first_not_of(' ') == std::string::npos;
}

// Commands that delete text themselves: blanks they remove are an edit of their own.
bool deletes(Command c) {
    switch (c) {
    case CmdBackspace:
    case CmdDeleteChar:
    case CmdDeleteWord:
    case CmdDeleteToLineEnd:
    case CmdDeleteLine:
    case CmdBlockDelete:
    case CmdBlockMove:
    case CmdReplace:
    case CmdFindNext:
    case CmdReformatParagraph:
    case CmdReformatAll:
        return true;
    default:
        return false;
    }
}

// Commands that move the cursor or mark places and change no text: a change found after one is
// the editor's own (a line too long split as it was loaded, trailing blanks dropped from the line
// left) and goes with the step before, as trailing blanks dropped do, so that a line an undo
// brought back unsplit does not make a step of its own when the cursor comes to it again.
bool movesOnly(Command c) {
    switch (c) {
    case CmdBlockBegin:
    case CmdBlockEnd:
    case CmdBlockHide:
    case CmdMarkWord:
    case CmdJumpLastPosition:
    case CmdJumpBlockBegin:
    case CmdJumpBlockEnd:
    case CmdGotoLine:
    case CmdFind:
        return true;
    default:
        return (c >= CmdLineStart && c <= CmdTextEnd) ||
               (c >= CmdSetMarker0 && c <= CmdToggleMarkers);
    }
}

// Commands whose changes of the buffer all go through the line copy and the memo's own line
// changes, which note what they touch: what such a command changed lies in the line copy and in
// the part noted. The block, search, reformat, paste and file commands write into the buffer
// themselves and are not among them.
bool editsThroughLines(Command c) {
    switch (c) {
    case CmdInsertChar:
    case CmdNewLine:
    case CmdRestoreLine:
    case CmdBackspace:
    case CmdDeleteChar:
    case CmdDeleteToLineEnd:
    case CmdDeleteLine:
    case CmdDeleteWord:
    case CmdToggleInsert:
    case CmdTab:
    case CmdToggleAutoIndent:
    case CmdToggleWordWrap:
    case CmdInsertLine:
    case CmdToggleMarkers:
    case CmdJumpLastPosition:
    case CmdGotoLine:
        return true;
    default:
        return (c >= CmdLineStart && c <= CmdTextEnd) ||
               (c >= CmdSetMarker0 && c <= CmdJumpMarker9);
    }
}

// A text read in place: `bytes` bytes of `base` with the run `line` standing for the `original`
// bytes at `at`. The text the user sees is the buffer with the line copy for its line; the
// shadow is its string with the line it follows. It is read in pieces, each one run of bytes
// in `base` or in `line`.
struct PatchedText {
    const char* base;
    std::size_t bytes, at, original;
    std::string_view line;

    std::size_t size() const { return bytes - original + line.size(); }
    // The piece that starts at byte i and runs for n bytes.
    const char* pieceFrom(std::size_t i, std::size_t& n) const {
        if (i < at) return n = at - i, base + i;
        if (i - at < line.size()) return n = line.size() - (i - at), line.data() + (i - at);
        return n = size() - i, base + i - line.size() + original;
    }
    // The end of the piece that ends with byte i, and its n bytes.
    const char* pieceTo(std::size_t i, std::size_t& n) const {
        if (i < at) return n = i + 1, base + i + 1;
        if (i - at < line.size()) return n = i - at + 1, line.data() + (i - at) + 1;
        return n = i - at - line.size() + 1, base + i - line.size() + original + 1;
    }
    void copy(std::size_t from, std::size_t to, std::string& out) const {
        out.clear();
        for (std::size_t i = from, n = 0; i < to; i += n) {
            const char* piece = pieceFrom(i, n);
            n = std::min(n, to - i);
            out.append(piece, n);
        }
    }
};

// FindChange of two texts whose first `head` and last `tail` bytes are known to be equal: the
// comparison starts there and gives what the whole one would.
bool findChangeIn(const PatchedText& from, const PatchedText& to, std::size_t headLimit,
                  std::size_t head, std::size_t tail, UndoChange& change) {
    std::size_t shorter = std::min(from.size(), to.size());
    std::size_t limit = std::min(headLimit, shorter);
    for (std::size_t n = 0, same = 0; head < limit && same == n; head += same) {
        std::size_t m = 0;
        const char* a = from.pieceFrom(head, n);
        const char* b = to.pieceFrom(head, m);
        n = std::min({n, m, limit - head});
        same = CommonHead(a, b, n);
    }
    head = std::min(head, limit);
    std::size_t room = shorter - head;
    for (std::size_t n = 0, same = 0; tail < room && same == n; tail += same) {
        std::size_t m = 0;
        const char* a = from.pieceTo(from.size() - 1 - tail, n);
        const char* b = to.pieceTo(to.size() - 1 - tail, m);
        n = std::min({n, m, room - tail});
        same = CommonTail(a, b, n);
    }
    tail = std::min(tail, room);
    if (head + tail == from.size() && from.size() == to.size()) return false;
    change.offset = head;
    from.copy(head, from.size() - tail, change.removed);
    to.copy(head, to.size() - tail, change.inserted);
    return true;
}

} // namespace

UndoPlace TextEditor::undoPlace() const {
    UndoPlace p;
    p.line = currentLine;
    p.column = column;
    p.topLine = topLine;
    p.blockBegin = blockBegin;
    p.blockEnd = blockEnd;
    p.blockShown = (options & efBlockShown) != 0;
    p.markers = markers;
    p.markersSet = markersSet;
    return p;
}

std::size_t TextEditor::cursorOffset() const {
    return static_cast<std::size_t>(currentLineStart - 1) +
           std::min<std::size_t>(static_cast<std::size_t>(column - 1), lineText.size());
}

void TextEditor::logicalText(std::string& out) {
    const char* bytes = reinterpret_cast<const char*>(text);
    std::size_t end = textLength - 1u; // the Ctrl-Z is not part of the text
    std::size_t start = std::min<std::size_t>(currentLineStart - 1u, end);
    std::size_t after = std::min(end, start + lineOriginal.size());
    out.clear();
    out.append(bytes, start);
    out.append(lineText);
    out.append(bytes + after, end - after);
}

void TextEditor::ClearUndoHistory() {
    undo_.clear();
    pendingTyping_.active = false;
    shadowFromText();
}

void TextEditor::shadowFromText() {
    logicalText(undoShadow_);
    shadowLine_.active = false;
    followLineCopy();
    if (checkUndoChanges) checkShadow_ = undoShadow_;
}

void TextEditor::NoteUndoChanges() {
    recordUndo(CmdNone, undoPlace(), cursorOffset(), 0);
    undo_.closeStep();
}

void TextEditor::noteLoadChanges() {
    recordUndo(CmdNone, undoPlace(), cursorOffset(), 0, true);
    undo_.closeStep();
}

void TextEditor::followLineCopy() {
    ShadowLine& line = shadowLine_;
    line.active = true;
    line.bytes = lineText;
    line.at = std::min<std::size_t>(currentLineStart - 1u, textLength - 1u);
    line.span = lineText.size();
    line.lineStart = currentLineStart;
    line.original = lineOriginal.size();
    line.textBytes = textLength - 1u;
    ForgetBufferChanges();
}

void TextEditor::settleShadow() {
    ShadowLine& line = shadowLine_;
    if (!line.active) return;
    line.active = false;
    if (line.bytes.size() != line.span || undoShadow_.compare(line.at, line.span, line.bytes) != 0)
        undoShadow_.replace(line.at, line.span, line.bytes);
}

bool TextEditor::lineCopyChange(std::size_t headLimit, UndoChange& change, bool& found,
                                bool& atLineEnd) const {
    const ShadowLine& line = shadowLine_;
    if (!line.active || changedFrom != kUntouched || line.lineStart != currentLineStart ||
        line.original != lineOriginal.size() || headLimit < line.at)
        return false;
    std::size_t limit = headLimit == std::string::npos ? headLimit : headLimit - line.at;
    found = FindChange(line.bytes, lineText, limit, change);
    if (!found) return true;
    // The bytes after the line are the same in both texts: a head that reached the end of the
    // shorter line without a limit would go on into them while they match the longer one.
    std::size_t next = line.at + lineOriginal.size(); // in the buffer
    bool more = next < textLength - 1u;
    std::size_t shorter = std::min(line.bytes.size(), lineText.size());
    if (change.offset == shorter && limit > shorter && more) {
        const std::string& longer = line.bytes.size() > shorter ? line.bytes : lineText;
        if (static_cast<char>(text[next]) == longer[shorter]) return false;
    }
    std::size_t end = change.offset + change.removed.size();
    atLineEnd = end < line.bytes.size() ? line.bytes[end] == '\r' : !more || text[next] == kCR;
    change.offset += line.at;
    return true;
}

bool TextEditor::wholeTextChange(std::size_t headLimit, bool around, UndoChange& change,
                                 bool& atLineEnd) {
    ShadowLine& line = shadowLine_;
    if (!line.active) line.at = line.span = 0, line.bytes.clear();
    PatchedText was{undoShadow_.data(), undoShadow_.size(), line.at, line.span, line.bytes};
    PatchedText now{reinterpret_cast<const char*>(text), textLength - 1u,
                    std::min<std::size_t>(currentLineStart - 1u, textLength - 1u),
                    lineOriginal.size(), lineText};
    // Equal in both: the bytes before the first one touched or either line copy, and the last
    // ones after them.
    std::size_t head = 0, tail = 0;
    if (around && line.active) {
        head = std::min({changedFrom, line.at, now.at});
        tail = std::min({keptTail, line.textBytes - (line.at + line.original),
                         now.bytes - (now.at + now.original)});
    }
    bool found = findChangeIn(was, now, headLimit, head, tail, change);
    if (found) {
        std::size_t end = change.offset + change.removed.size();
        if (end == was.size()) {
            atLineEnd = true;
        } else {
            std::size_t n = 0;
            atLineEnd = *was.pieceFrom(end, n) == '\r';
        }
        // The shadow's string becomes the text: what differs from it lies between the change
        // and the line it followed.
        std::size_t from = change.offset, kept = was.size() - end;
        if (line.active) {
            from = std::min(from, line.at);
            kept = std::min(kept, undoShadow_.size() - (line.at + line.span));
        }
        now.copy(from, now.size() - kept, undoScratch_);
        undoShadow_.replace(from, undoShadow_.size() - kept - from, undoScratch_);
        line.active = false;
    }
    settleShadow(); // when nothing changed
    followLineCopy();
    return found;
}

// The change told from the line copy or the part the memo touched must be the one the whole
// texts give, and the shadow must then be the text.
void TextEditor::checkChange(std::size_t headLimit, bool found, const UndoChange& change,
                             bool atLineEnd) {
    logicalText(undoScratch_);
    UndoChange whole;
    bool wholeFound = FindChange(checkShadow_, undoScratch_, headLimit, whole);
    assert(wholeFound == found);
    std::size_t end = whole.offset + whole.removed.size();
    assert(!found || (whole.offset == change.offset && whole.removed == change.removed &&
                      whole.inserted == change.inserted &&
                      atLineEnd == (end == checkShadow_.size() || checkShadow_[end] == '\r')));
    std::string shadow = undoShadow_;
    if (shadowLine_.active) shadow.replace(shadowLine_.at, shadowLine_.span, shadowLine_.bytes);
    assert(shadow == undoScratch_);
    checkShadow_.swap(undoScratch_);
    (void)wholeFound, (void)end;
}

bool TextEditor::onlyLineCopyChanged() const {
    const ShadowLine& line = shadowLine_;
    return line.active && changedFrom == kUntouched && line.lineStart == currentLineStart &&
           line.original == lineOriginal.size();
}

void TextEditor::endTypingRun(Command next, std::uint32_t group) {
    // A typed character that finds only the line copy changed goes on with the run.
    if (!pendingTyping_.active || (next == CmdInsertChar && group == 0 && onlyLineCopyChanged()))
        return;
    pendingTyping_.active = false;
    recordChange(CmdInsertChar, pendingTyping_.before, &pendingTyping_.after, pendingTyping_.offset,
                 0, false);
}

void TextEditor::recordUndo(Command command, const UndoPlace& before, std::size_t offsetBefore,
                            std::uint32_t group, bool editorsOwn) {
    // Parked lines only happen inside a bulk change, never between commands.
    if (!undoRecording || LinesParked()) return;
    // Typed characters that change only the line copy are compared once, when the run ends: its
    // change is that of the line from before the first to after the last.
    bool typing = command == CmdInsertChar;
    if (typing && group == 0 && onlyLineCopyChanged()) {
        if (!pendingTyping_.active) pendingTyping_ = {true, before, {}, offsetBefore};
        pendingTyping_.after = undoPlace();
        return;
    }
    if (pendingTyping_.active && typing) {
        // The character went beyond the line copy (a word wrap): it ends the run with it.
        pendingTyping_.active = false;
        recordChange(command, pendingTyping_.before, nullptr, pendingTyping_.offset, group,
                     editorsOwn);
        return;
    }
    endTypingRun(CmdNone, 0);
    recordChange(command, before, nullptr, offsetBefore, group, editorsOwn);
}

void TextEditor::recordChange(Command command, const UndoPlace& before, const UndoPlace* after,
                              std::size_t offsetBefore, std::uint32_t group, bool editorsOwn) {
    bool typing = command == CmdInsertChar;
    // A typed character goes in at the cursor: the change is looked for from there, so that a
    // character typed before an equal one joins the run it belongs to.
    std::size_t headLimit = typing ? offsetBefore : std::string::npos;
    UndoChange change;
    bool found = false, atLineEnd = false;
    bool inLine = editsThroughLines(command) && lineCopyChange(headLimit, change, found, atLineEnd);
    if (!inLine) found = wholeTextChange(headLimit, editsThroughLines(command), change, atLineEnd);
    if (inLine && found) shadowLine_.bytes = lineText;
    if (checkUndoChanges) checkChange(headLimit, found, change, atLineEnd);
    if (found) {
        // Trailing blanks dropped as the cursor leaves the line, and the editor's own changes,
        // go with the step before.
        bool trim = editorsOwn || movesOnly(command) ||
                    (!typing && !deletes(command) && change.inserted.empty() &&
                     onlyBlanks(change.removed) && atLineEnd);
        UndoKind kind = trim ? UndoKind::trim : typing ? UndoKind::typing : UndoKind::edit;
        undo_.record(std::move(change), before, after ? *after : undoPlace(), kind, group);
    }
    if (!typing && group == 0) undo_.closeStep();
}

void TextEditor::restorePlace(const UndoPlace& place) {
    blockBegin = place.blockBegin;
    blockEnd = place.blockEnd;
    options = place.blockShown ? options | efBlockShown : options & ~efBlockShown;
    markers = place.markers;
    markersSet = place.markersSet;
    column = std::max<std::uint8_t>(place.column, 1);
    keepLongLines = true;
    LoadLine(std::clamp<int>(place.line, 1, lineCount), false);
    keepLongLines = false;
    topLine = static_cast<std::int16_t>(std::clamp<int>(place.topLine, 1, lineCount));
    std::uint16_t keepLine = cacheLine, keepStart = cacheStart;
    topLineStart = LineStart(topLine);
    setCache(keepLine, keepStart);
    redrawAll = true;
}

bool TextEditor::applyStep(const UndoStep& step, bool forward) {
    FlushLine(false); // the buffer now holds the text as recorded, trailing blanks and all
    UnparkLines();
    // The text passes through the lengths between the changes; each must fit the buffer.
    long length = textLength - 1, peak = length;
    for (const UndoChange& c : step.changes) {
        long grow = static_cast<long>(c.inserted.size()) - static_cast<long>(c.removed.size());
        length += forward ? grow : -grow;
        peak = std::max(peak, length);
    }
    if (peak + 1 > bufferSize) {
        ReportBufferError(kErrBufferFull);
        return false;
    }
    std::size_t n = step.changes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const UndoChange& c = step.changes[forward ? i : n - 1 - i];
        const std::string& out = forward ? c.removed : c.inserted;
        const std::string& in = forward ? c.inserted : c.removed;
        // The bytes to replace must be there as recorded; a history that no longer matches
        // the text is given up rather than applied to the wrong bytes.
        if (c.offset + out.size() > textLength - 1u ||
            std::memcmp(text + c.offset, out.data(), out.size()) != 0) {
            RecountText();
            restorePlace(undoPlace());
            ClearUndoHistory();
            return false;
        }
        int delta = static_cast<int>(in.size()) - static_cast<int>(out.size());
        auto at = static_cast<std::uint16_t>(c.offset + 1);
        if (delta > 0) ShiftText(static_cast<std::uint16_t>(at + out.size()), delta);
        if (delta < 0) ShiftText(static_cast<std::uint16_t>(at + in.size()), delta);
        std::memcpy(text + c.offset, in.data(), in.size());
    }
    RecountText();
    ResetLineCache();
    textChanged = true;
    options |= efModified;
    restorePlace(forward ? step.after : step.before);
    shadowFromText();
    return true;
}

bool TextEditor::Undo() {
    NoteUndoChanges();
    if (!undo_.canUndo() || !applyStep(undo_.nextUndo(), false)) return false;
    undo_.undone();
    return true;
}

bool TextEditor::Redo() {
    NoteUndoChanges();
    if (!undo_.canRedo() || !applyStep(undo_.nextRedo(), true)) return false;
    undo_.redone();
    return true;
}

} // namespace brask
