// The core of TextEditor: creation and reset, the snapshot taken when a line is loaded, the
// stored positions (block bounds, markers, last position) following the text through the
// adjustment hooks, the block helpers and the prompt operations. The command loop is in
// editor_process.cpp.
#include "editor/text_editor.h"

#include "platform/path.h"

#include <algorithm>

namespace brask {

namespace {
constexpr std::string_view kNoBlockMessage = "No block defined";
}

TextEditor::TextEditor(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                       std::uint32_t windowOptions)
    : TextMemo(screen, interior, colours, windowOptions) {
    options = kEditorInitialOptions & ~efOwnBuffer;
    // Bytes 30/31, 32/33 and 10/11 of the colour set: pairs 15, 16 and 5.
    blockColor = colours[15].colour;
    blockMono = colours[15].mono;
    markerColor = colours[16].colour;
    markerMono = colours[16].mono;
    foundColor = colours[5].colour;
    foundMono = colours[5].mono;
}

ErrorCode TextEditor::Create(std::uint16_t size) {
    options = kEditorInitialOptions & ~efOwnBuffer;
    return TextMemo::Create(size);
}

ErrorCode TextEditor::CreateOnBuffer(std::uint8_t* buffer, std::uint16_t size) {
    options = kEditorInitialOptions & ~efOwnBuffer;
    return TextMemo::CreateOnBuffer(buffer, size);
}

void TextEditor::SetIndentLevel(int n) {
    if (n <= 0) return;
    indentLevel = static_cast<std::uint8_t>(std::min(n, 10));
}

void TextEditor::ResetText() {
    TextMemo::ResetText();
    blockBegin = blockEnd = savedBlockBegin = savedBlockEnd = TextPos{};
    markers.fill(TextPos{});
    markersSet = savedMarkersSet = 0;
    lastPosition = TextPos{};
    options &= ~(efBlockShown | efShowMarkers);
    ClearUndoHistory(); // a text loaded or made new starts a history of its own
}

void TextEditor::LoadLine(int n, bool split) {
    TextMemo::LoadLine(n, split);
    savedBlockBegin = blockBegin;
    savedBlockEnd = blockEnd;
    savedMarkersSet = markersSet;
}

void TextEditor::TrimLine() {
    // Markers beyond the line end stay where they are when its trailing blanks go.
    adjustMarkers_ = false;
    TextMemo::TrimLine();
    adjustMarkers_ = true;
}

// ---- Positions following the text ---------------------------------------------------------
// Markers and the last position stick to the text after them; block bounds at the very column
// of an insertion stay put.

void TextEditor::followInsert(TextPos& pos, int line, int column, int delta, bool sticky) const {
    if (pos.line != line) return;
    bool moves = sticky ? pos.column >= column : pos.column > column;
    if (!moves) return;
    int moved = pos.column + delta;
    if (delta < 0) moved = std::max(moved, column);
    pos.column = static_cast<std::int16_t>(std::clamp(moved, 1, 32767));
}

void TextEditor::hideInvalidBlock() {
    if (!BlockIsValid()) options &= ~efBlockShown;
}

bool TextEditor::blockBoundSet() const {
    return blockBegin.isSet() || blockEnd.isSet();
}

template <typename F>
void TextEditor::forEachSticky(F&& f) {
    if (markersSet != 0 && adjustMarkers_) {
        for (int i = 0; i < 10; ++i) {
            if (!(markersSet & (1u << i))) continue;
            if (!f(markers[static_cast<std::size_t>(i)])) {
                markers[static_cast<std::size_t>(i)] = TextPos{};
                markersSet = static_cast<std::uint16_t>(markersSet & ~(1u << i));
            }
        }
    }
    if (lastPosition.isSet() && !f(lastPosition)) lastPosition = TextPos{};
}

// A line split or join moves every stored position by the same rule, block bounds included.
template <typename F>
void TextEditor::followEverywhere(F&& follow) {
    forEachSticky(follow);
    if (!blockBoundSet()) return;
    follow(blockBegin);
    follow(blockEnd);
    hideInvalidBlock();
}

void TextEditor::AdjustForInsert(int line, int column, int delta) {
    if (delta == 0) return;
    forEachSticky([&](TextPos& p) {
        followInsert(p, line, column, delta, true);
        return true;
    });
    if (!blockBoundSet()) return;
    followInsert(blockBegin, line, column, delta, false);
    followInsert(blockEnd, line, column, delta, false);
    hideInvalidBlock();
}

void TextEditor::AdjustForSplit(int line, int column) {
    auto follow = [&](TextPos& p) {
        if (!p.isSet()) return true;
        if (p.line == line && p.column >= column) {
            p.line = static_cast<std::int16_t>(line + 1);
            p.column = static_cast<std::int16_t>(p.column - (column - 1));
        } else if (p.line > line) {
            p.line = static_cast<std::int16_t>(std::min(p.line + 1, 32767));
        }
        return true;
    };
    followEverywhere(follow);
}

void TextEditor::AdjustForJoin(int line) {
    int above = LineLength(line - 1); // called before the CR LF goes
    auto follow = [&](TextPos& p) {
        if (!p.isSet()) return true;
        if (p.line == line) {
            p.line = static_cast<std::int16_t>(line - 1);
            p.column = static_cast<std::int16_t>(std::min(p.column + above, 32767));
        } else if (p.line > line) {
            --p.line;
        }
        return true;
    };
    followEverywhere(follow);
}

void TextEditor::AdjustForLinesDeleted(int line, int count) {
    if (count <= 0) return;
    forEachSticky([&](TextPos& p) {
        if (p.line >= line && p.line < line + count) return false; // unset
        if (p.line >= line + count) p.line = static_cast<std::int16_t>(p.line - count);
        return true;
    });
    if (!blockBoundSet()) return;
    for (TextPos* p : {&blockBegin, &blockEnd}) {
        if (!p->isSet()) continue;
        if (p->line >= line && p->line < line + count) {
            // The bound now refers to the line that moved up.
            p->line = static_cast<std::int16_t>(line);
            p->column = 1;
        } else if (p->line >= line + count) {
            p->line = static_cast<std::int16_t>(p->line - count);
        }
    }
    hideInvalidBlock();
}

// ---- Block helpers ------------------------------------------------------------------------

bool TextEditor::BlockIsValid() const {
    return blockBegin.isSet() && blockBegin < blockEnd;
}

bool TextEditor::CursorInBlock(bool endIncluded) const {
    if (!BlockIsValid()) return false;
    TextPos cursor = CursorPos();
    if (cursor < blockBegin) return false;
    return cursor < blockEnd || (endIncluded && cursor == blockEnd);
}

bool TextEditor::RequireBlock(bool allowHidden) {
    if (BlockIsValid() && (allowHidden || (options & efBlockShown))) return true;
    GotError(kErrNoBlock, kNoBlockMessage);
    return false;
}

void TextEditor::JumpToPosition(TextPos pos) {
    if (!pos.isSet()) {
        if (!(BlockIsValid() && (options & efBlockShown))) GotError(kErrNoBlock, kNoBlockMessage);
        return;
    }
    column = static_cast<std::uint8_t>(std::clamp<int>(pos.column, 1, 255));
    GotoLine(std::min<int>(pos.line, lineCount), true);
}

// ---- Prompts ------------------------------------------------------------------------------

bool TextEditor::PromptString(std::uint16_t id, std::string_view prompt, bool upperCase,
                              bool secondFlag, int maxLength, std::string& answer) {
    if (!promptHook) return false;
    return promptHook(id, prompt, upperCase, secondFlag, maxLength, answer);
}

bool TextEditor::PromptFileName(std::uint16_t id, std::string_view prompt, std::string& name,
                                bool confirmOverwrite, bool mustExist) {
    if (!fileNamePromptHook) return false;
    // The field holds the whole default name: a name cut to the field's length would be another
    // file, and a save would land there. A name longer than any field is not offered at all.
    int room = std::max(kMaxFileName, static_cast<int>(name.size()));
    if (room > kMaxPromptText) {
        name.clear();
        room = kMaxFileName;
    }
    // File names keep the case they are typed in.
    if (!fileNamePromptHook(id, prompt, false, true, confirmOverwrite, mustExist, room,
                            defaultExtension, name))
        return false;
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!defaultExtension.empty() && !hasExtension && !name.empty()) name += "." + defaultExtension;
    // The name is kept with its whole path: a name taken relative to the current directory
    // would be another file once the directory is changed, and a save would land there.
    if (!name.empty()) name = fullPath(name);
    return !name.empty(); // an empty answer names no file
}

int TextEditor::PromptYesNo(std::uint16_t id, std::string_view prompt, bool defaultYes,
                            bool allowAllAndQuit) {
    if (!yesNoHook) return kAnswerQuit;
    return yesNoHook(id, prompt, defaultYes, allowAllAndQuit);
}

} // namespace brask
