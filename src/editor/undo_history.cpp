// The undo history: finding the one span in which two texts differ, joining changes that meet
// into one, and the steps with their byte limit.
#include "editor/undo_history.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace brask {

// Long equal runs are passed a page at a time, shorter ones a word at a time.
std::size_t CommonHead(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= 4096 && std::memcmp(a + i, b + i, 4096) == 0)
        i += 4096;
    for (std::uint64_t x = 0, y = 0; n - i >= 8; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

std::size_t CommonTail(const char* aEnd, const char* bEnd, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= 4096 && std::memcmp(aEnd - i - 4096, bEnd - i - 4096, 4096) == 0)
        i += 4096;
    for (std::uint64_t x = 0, y = 0; n - i >= 8; i += 8) {
        std::memcpy(&x, aEnd - i - 8, 8);
        std::memcpy(&y, bEnd - i - 8, 8);
        if (x != y) break;
    }
    while (i < n &&
           aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

bool FindChange(std::string_view from, std::string_view to, std::size_t headLimit,
                UndoChange& change) {
    std::size_t shorter = std::min(from.size(), to.size());
    std::size_t head = CommonHead(from.data(), to.data(), std::min(headLimit, shorter));
    std::size_t tailRoom = shorter - head;
    std::size_t tail = CommonTail(from.data() + from.size(), to.data() + to.size(), tailRoom);
    // Equal texts (also when the head was cut short) have no change.
    if (head + tail == from.size() && from.size() == to.size()) return false;
    change.offset = head;
    change.removed.assign(from.substr(head, from.size() - head - tail));
    change.inserted.assign(to.substr(head, to.size() - head - tail));
    return true;
}

// Both changes touch one stretch of the text between them (first's inserted bytes, next's
// removed bytes, which meet or overlap). That stretch is rebuilt from the two, and the joined
// change replaces what the stretch was before `first` with what it is after `next`.
bool JoinChanges(UndoChange& first, const UndoChange& next) {
    std::size_t aBegin = first.offset, aEnd = first.offset + first.inserted.size();
    std::size_t bBegin = next.offset, bEnd = next.offset + next.removed.size();
    if (bBegin > aEnd || aBegin > bEnd) return false;
    // The common cases of typing: a character added at the end of the run, or the run's last
    // characters taken back.
    if (next.removed.empty() && bBegin == aEnd) {
        first.inserted += next.inserted;
        return true;
    }
    if (next.inserted.empty() && bEnd == aEnd && bBegin >= aBegin) {
        first.inserted.erase(bBegin - aBegin);
        return true;
    }
    std::size_t begin = std::min(aBegin, bBegin), end = std::max(aEnd, bEnd);
    std::string middle(end - begin, '\0'); // the stretch between the two changes
    middle.replace(aBegin - begin, first.inserted.size(), first.inserted);
    middle.replace(bBegin - begin, next.removed.size(), next.removed);
    std::string removed =
        middle.substr(0, aBegin - begin) + first.removed + middle.substr(aEnd - begin);
    std::string inserted =
        middle.substr(0, bBegin - begin) + next.inserted + middle.substr(bEnd - begin);
    first.offset = begin;
    first.removed = std::move(removed);
    first.inserted = std::move(inserted);
    return true;
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    open_ = false;
}

bool UndoHistory::joinLast(UndoChange& change, const UndoPlace& after, UndoKind kind,
                           std::uint32_t group) {
    if (undo_.empty()) return false;
    UndoStep& last = undo_.back();
    // A playback stays one step even where it leaves the editor (a menu it opens).
    bool sameGroup = group != 0 && last.group == group;
    bool typing = open_ && kind == UndoKind::typing && last.kind == UndoKind::typing;
    if (!sameGroup && !typing) return false;
    std::size_t size = sizeOf(change);
    UndoChange& previous = last.changes.back();
    std::size_t oldSize = sizeOf(previous);
    if (JoinChanges(previous, change)) {
        bytes_ = bytes_ - oldSize + sizeOf(previous);
        last.bytes = last.bytes - oldSize + sizeOf(previous);
    } else if (sameGroup) {
        last.changes.push_back(std::move(change));
        bytes_ += size;
        last.bytes += size;
    } else {
        return false;
    }
    last.after = after;
    return true;
}

// Trailing blanks dropped from the text the history stands at: the step that led here now
// leads to the trimmed text, and the step to redo starts from it. Nothing to redo is lost.
void UndoHistory::recordTrim(const UndoChange& trim) {
    if (!undo_.empty()) {
        UndoStep& last = undo_.back();
        std::size_t before = sizeOf(last.changes.back());
        if (JoinChanges(last.changes.back(), trim)) {
            bytes_ = bytes_ - before + sizeOf(last.changes.back());
            last.bytes = last.bytes - before + sizeOf(last.changes.back());
        } else {
            last.changes.push_back(trim);
            bytes_ += sizeOf(trim);
            last.bytes += sizeOf(trim);
        }
    }
    if (!redo_.empty()) {
        UndoStep& next = redo_.back();
        UndoChange back{trim.offset, trim.inserted, trim.removed}; // the blanks put back
        std::size_t before = sizeOf(next.changes.front());
        if (JoinChanges(back, next.changes.front())) {
            next.changes.front() = std::move(back);
            bytes_ = bytes_ - before + sizeOf(next.changes.front());
            next.bytes = next.bytes - before + sizeOf(next.changes.front());
        } else {
            next.changes.insert(next.changes.begin(), back);
            bytes_ += sizeOf(back);
            next.bytes += sizeOf(back);
        }
    }
}

void UndoHistory::record(UndoChange change, const UndoPlace& before, const UndoPlace& after,
                         UndoKind kind, std::uint32_t group) {
    if (kind == UndoKind::trim) {
        recordTrim(change);
        return;
    }
    // A new change makes the undone steps unreachable.
    for (const UndoStep& s : redo_)
        bytes_ -= s.bytes;
    redo_.clear();
    if (!joinLast(change, after, kind, group)) {
        UndoStep step;
        step.before = before;
        step.after = after;
        step.kind = group != 0 ? UndoKind::group : kind;
        step.group = group;
        step.bytes = sizeOf(change);
        step.changes.push_back(std::move(change));
        bytes_ += step.bytes;
        undo_.push_back(std::move(step));
    }
    open_ = true;
    dropOldest();
}

void UndoHistory::dropOldest() {
    // The step just made stays even when it alone passes the limit: the last change can always
    // be undone.
    while (bytes_ > kByteLimit && undo_.size() > 1) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

void UndoHistory::undone() {
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    open_ = false;
}

void UndoHistory::redone() {
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    open_ = false;
}

} // namespace brask
