// UndoHistory: the undo and redo steps of one editor window. A step is a list of changes to the
// text, each one span of bytes replaced by another ({offset, removed, inserted}), with the
// places (cursor, view, block, markers) before the first and after the last change. Only the
// changed bytes are kept, never a copy of the whole text; the history keeps at most kByteLimit
// bytes of changes, and the oldest steps go first when a new one would pass it.
#pragma once

#include "editor/editor_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// Where the user was: restored together with the text by an undo or a redo.
struct UndoPlace {
    std::int16_t line = 1;
    std::uint8_t column = 1;
    std::int16_t topLine = 1;
    TextPos blockBegin, blockEnd;
    bool blockShown = false;
    std::array<TextPos, 10> markers{};
    std::uint16_t markersSet = 0;
};

// One span replaced: at offset (0-based, in the text without its Ctrl-Z) the bytes `removed`
// gave way to `inserted`.
struct UndoChange {
    std::size_t offset = 0;
    std::string removed;
    std::string inserted;
};

// What made a change: the kind decides which changes join the step before. A trim (trailing
// blanks dropped as the cursor leaves a line) always goes with the step before it.
enum class UndoKind : std::uint8_t { edit, typing, trim, group };

struct UndoStep {
    std::vector<UndoChange> changes; // in the order they were made
    UndoPlace before, after;
    UndoKind kind = UndoKind::edit;
    std::uint32_t group = 0; // the playback the step came from, 0 for none
    std::size_t bytes = 0;
};

// The number of bytes a and b have in common at their starts (CommonHead) or at their ends
// (CommonTail, given the ends), comparing at most n.
std::size_t CommonHead(const char* a, const char* b, std::size_t n);
std::size_t CommonTail(const char* aEnd, const char* bEnd, std::size_t n);

// The change that turns `from` into `to`: the longest common head (at most headLimit bytes)
// and then the longest common tail of what is left. False when the two are equal.
bool FindChange(std::string_view from, std::string_view to, std::size_t headLimit,
                UndoChange& change);

// Joins `next` (made right after `first`) into `first` when the span it touches meets or
// overlaps what `first` inserted; false, leaving both alone, when it does not.
bool JoinChanges(UndoChange& first, const UndoChange& next);

class UndoHistory {
public:
    static constexpr std::size_t kByteLimit = 1u << 20;

    void clear();
    // Adds a change as a step of its own, or to the last step: while the same playback group
    // goes on, and for a typing change that meets the last typing step's text. A trim amends
    // the steps on either side of the text it was made in and keeps what can be redone.
    void record(UndoChange change, const UndoPlace& before, const UndoPlace& after, UndoKind kind,
                std::uint32_t group);
    // No further change joins the last step (a command other than typing came between).
    void closeStep() { open_ = false; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    const UndoStep& nextUndo() const { return undo_.back(); }
    const UndoStep& nextRedo() const { return redo_.back(); }
    // The step was applied: it moves to the other list.
    void undone();
    void redone();

    std::size_t bytes() const { return bytes_; }
    std::size_t undoSteps() const { return undo_.size(); }

private:
    static std::size_t sizeOf(const UndoChange& c) {
        return c.removed.size() + c.inserted.size() + sizeof(UndoChange);
    }
    void recordTrim(const UndoChange& trim);
    bool joinLast(UndoChange& change, const UndoPlace& after, UndoKind kind, std::uint32_t group);
    void dropOldest();

    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    std::size_t bytes_ = 0; // of both lists
    bool open_ = false;
};

} // namespace brask
