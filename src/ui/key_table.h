// Key tables: a byte array of fixed capacity holding entries (length byte, one or two keys as key
// bytes, command byte or word) ended by a zero length byte. Matching and in-place changes.
#pragma once

#include "screen/key_word.h"
#include "ui/command_codes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace brask {

enum class MatchResult : std::uint8_t { None, Partial, Full };

struct KeyMatch {
    MatchResult result = MatchResult::None;
    Command command = CmdNone;
    std::size_t entry = 0; // offset of the deciding entry's length byte (0-based)
};

// Up to two keys as key bytes: an ordinary key is its character, an extended key 0 and its scan
// code. At most 4 bytes.
struct KeySequence {
    std::uint8_t bytes[4] = {};
    std::uint8_t length = 0;
    // Appends the bytes of one key word; false when they do not fit.
    bool add(KeyWord key);
    std::span<const std::uint8_t> view() const { return {bytes, length}; }
};

class KeyTable {
public:
    // An empty table (all zeros) of that capacity in bytes.
    explicit KeyTable(std::size_t capacity);
    // A table holding a copy of the entries in image, which must be a well-formed table image
    // (a zero length byte ends it); bytes beyond the capacity are not taken.
    KeyTable(std::initializer_list<std::uint8_t> image, std::size_t capacity);
    KeyTable(std::span<const std::uint8_t> image, std::size_t capacity);

    std::size_t capacity() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // Offset of the end marker (the bytes in use), and the number of entries before it.
    std::size_t usedBytes() const;
    int entryCount() const;

    // First entry that agrees with keys over the shorter of the two key lengths decides.
    // Removed entries (every key byte 255) and malformed entries never match.
    KeyMatch Match(std::span<const std::uint8_t> keys, bool wordCommands) const;

    // Appends an entry before the end marker when key length + command size + 2 bytes remain
    // free; false (nothing changed) otherwise.
    bool Append(std::span<const std::uint8_t> keys, Command command, bool wordCommands);
    // Changes the command of the entry at that offset, or removes the entry (key bytes 255).
    void SetCommand(std::size_t entry, Command command, bool wordCommands);
    void Remove(std::size_t entry, bool wordCommands);

private:
    // The entry at offset is not the end marker and lies wholly inside the capacity.
    bool entryFits(std::size_t offset) const;
    // Key bytes of a fitting entry; 0 or less for a malformed entry without keys.
    int entryKeyLength(std::size_t offset, bool wordCommands) const;
    std::vector<std::uint8_t> bytes_;
};

} // namespace brask
