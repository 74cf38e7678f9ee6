// Steps shared by the block commands (block_*.cpp): getting the cursor line ready for a change at
// the cursor, and finishing a bulk change of the buffer.
#pragma once

#include "editor/block_positions.h"
#include "editor/text_editor.h"

namespace brask {

// A cursor beyond the line end gets blanks up to it (which needs room); then the line is written
// back. False when the room is missing (reported as "Edit buffer is full").
bool PrepareCursorLine(TextEditor& editor);

// The buffer offset of the cursor (its column within the line or just after it).
long CursorOffset(const TextEditor& editor);

// After copying, moving or reading: the text is marked changed, the window redrawn, and the
// cursor, which stands at blockBegin, reloaded there with splitting (a split of a long line
// carries the block begin along, and the cursor with it).
void FinishBlockInsert(TextEditor& editor);

} // namespace brask
