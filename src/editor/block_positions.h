// Keeping stored positions (the last position, the set markers and, when asked for, the block
// bounds) across bulk changes of the buffer: they are turned into buffer offsets before the
// change, the offsets are shifted for it, and turned back into lines and columns afterwards.
#pragma once

#include "editor/text_editor.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace brask {

// One kept position: its buffer offset, the columns it lay beyond its line end, and where it
// goes back to (marker is the marker number, or -1).
struct KeptPosition {
    long offset = 0;
    int beyond = 0;
    TextPos* target = nullptr;
    int marker = -1;
};

struct KeptPositions {
    std::vector<KeptPosition> entries;
    bool withBlock = false; // the block bounds are among them: an invalid block is hidden
};

// The buffer offset of a position (its column taken at most to the line end + 1) and the
// columns beyond that. The line is taken within 1..lineCount.
struct PositionOffset {
    long offset = 1;
    int beyond = 0;
};
PositionOffset OffsetOfPosition(TextEditor& editor, TextPos pos);

// The buffer offsets of the block: its first byte and its last byte (end < begin for a block
// that holds nothing). Columns beyond a line end count as the line end + 1.
struct BlockOffsets {
    long begin = 0;
    long end = -1;
    long length() const { return end - begin + 1; }
};
BlockOffsets BlockToOffsets(TextEditor& editor);

// Line and column of each offset (1..textLength): the line whose start is the last line start
// at or before it, the column counted from that start. One pass over the buffer.
std::vector<TextPos> PositionsOfOffsets(const TextEditor& editor, const std::vector<long>& offsets);
TextPos PositionOfOffset(const TextEditor& editor, long offset);

// Takes lastPosition, the set markers and, with withBlock, the block bounds.
KeptPositions PositionsToOffsets(TextEditor& editor, bool withBlock);

// Shifts the kept offsets for an insertion of delta bytes at `at` (delta > 0: offsets at or after
// it move up) or a deletion of -delta bytes from `at` (offsets inside the range become unset,
// those after it move down) and writes the positions back. The buffer must already hold the
// changed text with its line count.
void OffsetsToPositions(TextEditor& editor, KeptPositions& kept, long at, long delta);

// The same with any mapping of old offsets to new ones; a mapping result below 1 unsets the
// position.
void MapKeptPositions(TextEditor& editor, KeptPositions& kept,
                      const std::function<long(long)>& map);

} // namespace brask
