// Stored positions across bulk changes: positions to buffer offsets and back, with the shift of
// an insertion, a deletion or any other mapping in between.
#include "editor/block_positions.h"

#include <algorithm>
#include <numeric>

namespace brask {

PositionOffset OffsetOfPosition(TextEditor& editor, TextPos pos) {
    int line = std::clamp<int>(pos.line, 1, editor.lineCount);
    int length = editor.LineLength(line);
    int column = std::max<int>(pos.column, 1);
    int inLine = std::min(column, length + 1);
    return {static_cast<long>(editor.LineStart(line)) + inLine - 1, column - inLine};
}

BlockOffsets BlockToOffsets(TextEditor& editor) {
    BlockOffsets block;
    block.begin = OffsetOfPosition(editor, editor.blockBegin).offset;
    block.end = OffsetOfPosition(editor, editor.blockEnd).offset - 1;
    // Never beyond the last byte of the text (the final Ctrl-Z is not text).
    block.end = std::min<long>(block.end, editor.textLength - 1);
    return block;
}

std::vector<TextPos> PositionsOfOffsets(const TextEditor& editor,
                                        const std::vector<long>& offsets) {
    std::vector<std::size_t> order(offsets.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    std::vector<TextPos> positions(offsets.size());
    const long last = editor.textLength;
    long scan = 1, start = 1;
    int line = 1;
    for (std::size_t i : order) {
        long offset = std::clamp<long>(offsets[i], 1, last);
        // A line starts after a CR LF whose LF lies before the final Ctrl-Z.
        while (scan + 2 <= offset) {
            if (editor.At(static_cast<std::uint16_t>(scan)) == kCR &&
                editor.At(static_cast<std::uint16_t>(scan + 1)) == kLF && scan + 1 < last) {
                ++line;
                start = scan + 2;
                scan += 2;
            } else {
                ++scan;
            }
        }
        long column = std::min<long>(offset - start + 1, 32767);
        positions[i] = TextPos{static_cast<std::int16_t>(line), static_cast<std::int16_t>(column)};
    }
    return positions;
}

TextPos PositionOfOffset(const TextEditor& editor, long offset) {
    return PositionsOfOffsets(editor, {offset}).front();
}

KeptPositions PositionsToOffsets(TextEditor& editor, bool withBlock) {
    KeptPositions kept;
    kept.withBlock = withBlock;
    auto keep = [&](TextPos& pos, int marker) {
        PositionOffset at = OffsetOfPosition(editor, pos);
        kept.entries.push_back(KeptPosition{at.offset, at.beyond, &pos, marker});
    };
    if (editor.lastPosition.isSet()) keep(editor.lastPosition, -1);
    for (int n = 0; n < 10; ++n)
        if (editor.markersSet & (1u << n)) keep(editor.markers[static_cast<std::size_t>(n)], n);
    if (withBlock) {
        if (editor.blockBegin.isSet()) keep(editor.blockBegin, -1);
        if (editor.blockEnd.isSet()) keep(editor.blockEnd, -1);
    }
    return kept;
}

void MapKeptPositions(TextEditor& editor, KeptPositions& kept,
                      const std::function<long(long)>& map) {
    std::vector<long> offsets;
    std::vector<KeptPosition*> live;
    for (KeptPosition& entry : kept.entries) {
        entry.offset = map(entry.offset);
        if (entry.offset >= 1) {
            offsets.push_back(entry.offset);
            live.push_back(&entry);
            continue;
        }
        *entry.target = TextPos{};
        if (entry.marker >= 0)
            editor.markersSet =
                static_cast<std::uint16_t>(editor.markersSet & ~(1u << entry.marker));
    }
    std::vector<TextPos> positions = PositionsOfOffsets(editor, offsets);
    for (std::size_t i = 0; i < live.size(); ++i) {
        TextPos pos = positions[i];
        pos.column = static_cast<std::int16_t>(std::min(pos.column + live[i]->beyond, 32767));
        *live[i]->target = pos;
    }
    if (kept.withBlock && !editor.BlockIsValid()) editor.options &= ~efBlockShown;
}

void OffsetsToPositions(TextEditor& editor, KeptPositions& kept, long at, long delta) {
    MapKeptPositions(editor, kept, [at, delta](long offset) -> long {
        if (delta >= 0) return offset >= at ? offset + delta : offset;
        long removed = -delta;
        if (offset >= at && offset < at + removed) return 0; // inside the deleted text
        return offset >= at + removed ? offset - removed : offset;
    });
}

} // namespace brask
