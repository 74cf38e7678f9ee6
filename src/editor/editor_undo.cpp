// Undo and redo of the editor: after each command the text the user sees is compared with the
// copy kept after the one before, and the span that differs is recorded with the places before
// and after it. Undo and redo put the recorded bytes back and restore the places.
#include "editor/text_editor.h"

#include <algorithm>
#include <cstring>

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
    logicalText(undoShadow_);
}

void TextEditor::NoteUndoChanges() {
    recordUndo(CmdNone, undoPlace(), cursorOffset(), 0);
    undo_.closeStep();
}

void TextEditor::recordUndo(Command command, const UndoPlace& before, std::size_t offsetBefore,
                            std::uint32_t group) {
    if (LinesParked()) return; // only inside a bulk change, never between commands
    logicalText(undoScratch_);
    bool typing = command == CmdInsertChar;
    UndoChange change;
    // A typed character goes in at the cursor: the change is looked for from there, so that a
    // character typed before an equal one joins the run it belongs to.
    if (FindChange(undoShadow_, undoScratch_, typing ? offsetBefore : std::string::npos, change)) {
        // Trailing blanks dropped as the cursor leaves the line go with the step before.
        std::size_t end = change.offset + change.removed.size();
        bool atLineEnd = end == undoShadow_.size() || undoShadow_[end] == '\r';
        bool trim = !typing && !deletes(command) && change.inserted.empty() &&
                    onlyBlanks(change.removed) && atLineEnd;
        UndoKind kind = trim ? UndoKind::trim : typing ? UndoKind::typing : UndoKind::edit;
        undo_.record(std::move(change), before, undoPlace(), kind, group);
        undoShadow_.swap(undoScratch_);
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
    logicalText(undoShadow_);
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
