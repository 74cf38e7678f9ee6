// The keyboard ring: 16 slots, head and tail, one slot always free so that full and empty differ.
#include "screen/keyboard.h"

namespace brask {

bool KeyRing::push(KeyWord key) {
    int next = (tail_ + 1) % kSlots;
    if (next == head_) return false; // 15 keys wait: the new one is dropped
    words_[tail_] = key;
    tail_ = next;
    return true;
}

std::optional<KeyWord> KeyRing::peekKey() {
    if (empty()) return std::nullopt;
    return words_[head_];
}

std::optional<KeyWord> KeyRing::takeKey() {
    if (empty()) return std::nullopt;
    KeyWord key = words_[head_];
    head_ = (head_ + 1) % kSlots;
    return key;
}

} // namespace brask
