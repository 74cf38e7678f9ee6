// The keyboard buffer and the hook point in front of it. The buffer is a ring of 16 key words of
// which 15 can wait at once, as the PC BIOS keeps it; the keyboard hook (macro playback) sits
// between every reader of keys and that ring.
#pragma once

#include "screen/key_word.h"

#include <array>
#include <optional>

namespace brask {

// What a keyboard hook finds below itself: the keys waiting in the ring. Neither call waits.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The next waiting key, left in place (the BIOS check call); nullopt when none waits.
    virtual std::optional<KeyWord> peekKey() = 0;
    // The next waiting key, taken out (the BIOS read call on a key that waits); nullopt when none.
    virtual std::optional<KeyWord> takeKey() = 0;
};

// A handler every key read passes through. serveKey is asked for a check (take = false: report the
// key that the next read would give, without consuming it) or a read (take = true: give the key
// and consume it). It may answer from its own store (a macro being played) or from below, and it
// sees every key the program reads. nullopt means no key is available now: a reader that waits
// then waits for terminal input and asks again, so a hook never blocks.
class KeyboardHook {
public:
    virtual ~KeyboardHook() = default;
    virtual std::optional<KeyWord> serveKey(bool take, KeySource& below) = 0;
    // True while the hook answers reads from keys of its own (a macro being played), so that
    // the terminal is not waited for; stopPlaying ends that at once.
    virtual bool playing() const { return false; }
    virtual void stopPlaying() {}
};

// The ring of 16 words with head and tail positions: the tail moves on by one for each stored
// word, wrapping at the end; when the next tail would reach the head the ring is full and the
// word is dropped. So at most 15 words wait at once.
class KeyRing : public KeySource {
public:
    static constexpr int kSlots = 16;
    static constexpr int kCapacity = kSlots - 1;

    // Appends a word after those waiting; false (word dropped) when 15 already wait.
    bool push(KeyWord key);
    std::optional<KeyWord> peekKey() override;
    std::optional<KeyWord> takeKey() override;
    int count() const { return (tail_ - head_ + kSlots) % kSlots; }
    bool empty() const { return head_ == tail_; }
    void clear() { head_ = tail_ = 0; }

private:
    std::array<KeyWord, kSlots> words_{};
    int head_ = 0;
    int tail_ = 0;
};

} // namespace brask
