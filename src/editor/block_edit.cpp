// Copying, moving and deleting the block. Stored positions (markers, the last position) are
// kept as buffer offsets across the change and follow the text; the copied or moved text
// becomes the shown block, a deleted block is unset.
#include "editor/block_support.h"

#include <algorithm>
#include <cstring>

namespace brask {

namespace {

// Puts the view on the line holding `offset` (a top line inside removed or moved text has been
// given an offset next to it first).
void setTopFromOffset(TextEditor& e, long offset) {
    e.topLine = PositionOfOffset(e, offset).line;
    e.topLineStart = e.LineStart(e.topLine);
}

// Old offset -> new offset for moving the bytes [begin, end] so that they start before `dest`
// (dest lies outside them); the text between the two places moves the other way.
struct BlockMove {
    long begin, end, dest;
    long length() const { return end - begin + 1; }
    long newStart() const { return begin < dest ? dest - length() : dest; }
    long operator()(long o) const {
        if (o >= begin && o <= end) return o - begin + newStart();
        if (begin < dest && o > end && o < dest) return o - length();
        if (dest < begin && o >= dest && o < begin) return o + length();
        return o;
    }
};

void moveWithinLine(TextEditor& e, const BlockMove& move) {
    int length = static_cast<int>(move.length());
    int at = e.column;
    if (at > e.blockEnd.column) at -= length;
    std::string cut = e.lineText.substr(static_cast<std::size_t>(e.blockBegin.column - 1),
                                        static_cast<std::size_t>(length));
    e.lineText.erase(static_cast<std::size_t>(e.blockBegin.column - 1),
                     static_cast<std::size_t>(length));
    e.lineText.insert(static_cast<std::size_t>(at - 1), cut);
    e.column = static_cast<std::uint8_t>(at);
    e.blockBegin.column = static_cast<std::int16_t>(at);
    e.blockEnd.column = static_cast<std::int16_t>(at + length);
    e.FlushLine(false);
}

// Moves the bytes in place by rotating the stretch between the two places: no temporary copy
// is needed, so a move never fails for want of memory.
void moveInBuffer(TextEditor& e, const BlockMove& move) {
    std::uint8_t* base = e.text - 1; // offsets are 1-based
    if (move.begin < move.dest)
        std::rotate(base + move.begin, base + move.end + 1, base + move.dest);
    else
        std::rotate(base + move.dest, base + move.begin, base + move.end + 1);
    e.RecountText();
    e.ResetLineCache();
    long top = e.topLineStart;
    if (top >= move.begin && top <= move.end) top = move.end + 1;
    setTopFromOffset(e, move(top));
    long start = move.newStart();
    std::vector<TextPos> at = PositionsOfOffsets(e, {start, start + move.length()});
    e.currentLine = at[0].line;
    e.column = static_cast<std::uint8_t>(std::clamp<int>(at[0].column, 1, 255));
    e.blockBegin = at[0];
    e.blockEnd = at[1];
}

// Stored positions on the current line after cutting columns [from, from + length): inside the
// cut they are unset, after it they move left with their text.
void followCutInLine(TextEditor& e, int from, int length) {
    auto follow = [&](TextPos& p) {
        if (p.line != e.currentLine || p.column < from) return true;
        if (p.column < from + length) return false;
        p.column = static_cast<std::int16_t>(p.column - length);
        return true;
    };
    if (e.lastPosition.isSet() && !follow(e.lastPosition)) e.lastPosition = TextPos{};
    for (int n = 0; n < 10; ++n) {
        if (!(e.markersSet & (1u << n)) || follow(e.markers[static_cast<std::size_t>(n)])) continue;
        e.markers[static_cast<std::size_t>(n)] = TextPos{};
        e.markersSet = static_cast<std::uint16_t>(e.markersSet & ~(1u << n));
    }
}

// The cut stays in the line copy, to be written back like typing: the buffer keeps the line as
// it was before the deletion, which is what Ctrl-Q L brings back (its copy and column).
void deleteWithinLine(TextEditor& e, int length) {
    e.lineOriginal = e.lineText;
    e.lineOriginalColumn = e.column;
    int from = e.blockBegin.column;
    e.lineText.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length));
    if (e.column >= e.blockEnd.column)
        e.column = static_cast<std::uint8_t>(e.column - length);
    else if (e.column >= from)
        e.column = static_cast<std::uint8_t>(from);
    followCutInLine(e, from, length);
}

void deleteInBuffer(TextEditor& e, const BlockOffsets& block) {
    long length = block.length();
    PositionOffset cursor = OffsetOfPosition(e, e.CursorPos());
    if (e.CursorInBlock(false)) cursor = PositionOffset{block.end + 1, 0};
    long top = e.topLineStart;
    if (top >= block.begin && top <= block.end) top = block.end + 1;
    e.ShiftText(static_cast<std::uint16_t>(block.begin), static_cast<int>(-length));
    e.RecountText();
    e.ResetLineCache();
    auto shifted = [&](long o) { return o > block.end ? o - length : std::min(o, block.begin); };
    std::vector<TextPos> at = PositionsOfOffsets(e, {shifted(cursor.offset), shifted(top)});
    e.currentLine = at[0].line;
    e.column = static_cast<std::uint8_t>(std::clamp(at[0].column + cursor.beyond, 1, 255));
    e.topLine = at[1].line;
    e.topLineStart = e.LineStart(e.topLine);
    e.textChanged = true;
    e.options |= efModified;
    // Unset before the reload, so that the line's snapshot cannot bring back bounds into text
    // that is gone.
    e.blockBegin = e.blockEnd = TextPos{};
    e.options &= ~efBlockShown;
    e.LoadLine(e.currentLine, true);
}

} // namespace

void TextEditor::CopyBlock() {
    if (!RequireBlock(false)) return;
    if (CursorInBlock(false) && CursorPos() != blockBegin) return;
    if (!PrepareCursorLine(*this)) return;
    BlockOffsets block = BlockToOffsets(*this);
    long length = block.length();
    long dest = CursorOffset(*this);
    if (length <= 0 || (dest > block.begin && dest <= block.end)) return;
    if (!RoomFor(length)) return;
    KeptPositions kept = PositionsToOffsets(*this, false);
    // Once the gap is open, a block at or after it lies length bytes further on.
    long source = block.begin >= dest ? block.begin + length : block.begin;
    ShiftText(static_cast<std::uint16_t>(dest), static_cast<int>(length));
    std::memmove(text + dest - 1, text + source - 1, static_cast<std::size_t>(length));
    RecountText();
    ResetLineCache();
    blockBegin = CursorPos();
    OffsetsToPositions(*this, kept, dest, length);
    blockEnd = PositionOfOffset(*this, dest + length);
    options |= efBlockShown;
    FinishBlockInsert(*this);
}

void TextEditor::MoveBlock() {
    if (!RequireBlock(false) || CursorInBlock(true)) return;
    if (!PrepareCursorLine(*this)) return;
    BlockOffsets block = BlockToOffsets(*this);
    BlockMove move{block.begin, block.end, CursorOffset(*this)};
    if (block.length() <= 0 || (move.dest >= block.begin && move.dest <= block.end + 1)) return;
    KeptPositions kept = PositionsToOffsets(*this, false);
    if (blockBegin.line == currentLine && blockEnd.line == currentLine)
        moveWithinLine(*this, move);
    else
        moveInBuffer(*this, move);
    MapKeptPositions(*this, kept, move);
    options |= efBlockShown;
    FinishBlockInsert(*this);
}

void TextEditor::DeleteBlock() {
    if (!RequireBlock(false)) return;
    FlushLine(false);
    BlockOffsets block = BlockToOffsets(*this);
    long length = block.length();
    if (length > 0 && blockBegin.line == blockEnd.line && blockBegin.line == currentLine) {
        deleteWithinLine(*this, static_cast<int>(length));
    } else if (length > 0) {
        KeptPositions kept = PositionsToOffsets(*this, false);
        deleteInBuffer(*this, block);
        OffsetsToPositions(*this, kept, block.begin, -length);
    }
    blockBegin = blockEnd = TextPos{};
    options &= ~efBlockShown;
    redrawAll = true;
}

} // namespace brask
