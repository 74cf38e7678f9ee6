// Key table walking, matching and in-place changes. Every walk stops at the end marker or at an
// entry that would run past the capacity, so a damaged table can never be read out of bounds.
#include "ui/key_table.h"

#include <algorithm>
#include <cassert>

namespace brask {

bool KeySequence::add(KeyWord key) {
    if (charCode(key) == 0) {
        if (length + 2 > 4) return false;
        bytes[length++] = 0;
        bytes[length++] = scanCode(key);
        return true;
    }
    if (length + 1 > 4) return false;
    bytes[length++] = charCode(key);
    return true;
}

KeyTable::KeyTable(std::size_t capacity) : bytes_(std::max<std::size_t>(capacity, 1), 0) {}

KeyTable::KeyTable(std::initializer_list<std::uint8_t> image, std::size_t capacity)
    : KeyTable(std::span<const std::uint8_t>(image.begin(), image.size()), capacity) {}

KeyTable::KeyTable(std::span<const std::uint8_t> image, std::size_t capacity) : KeyTable(capacity) {
    std::size_t n = std::min(image.size(), bytes_.size() - 1); // keep room for the end marker
    std::copy_n(image.begin(), n, bytes_.begin());
    // An image cut by the capacity must not leave a partial entry before the end: drop it.
    std::size_t end = usedBytes();
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(end), bytes_.end(), 0);
}

bool KeyTable::entryFits(std::size_t offset) const {
    return offset < bytes_.size() && bytes_[offset] != 0 &&
           offset + 1 + bytes_[offset] <= bytes_.size();
}

int KeyTable::entryKeyLength(std::size_t offset, bool wordCommands) const {
    return static_cast<int>(bytes_[offset]) - (wordCommands ? 2 : 1);
}

std::size_t KeyTable::usedBytes() const {
    std::size_t offset = 0;
    // The command size does not matter for walking: the length byte covers the whole entry.
    while (entryFits(offset))
        offset += 1 + bytes_[offset];
    return offset;
}

int KeyTable::entryCount() const {
    int count = 0;
    for (std::size_t offset = 0; entryFits(offset); offset += 1 + bytes_[offset])
        ++count;
    return count;
}

namespace {
bool allRemoved(const std::uint8_t* keys, int length) {
    return std::all_of(keys, keys + length, [](std::uint8_t b) { return b == 255; });
}
} // namespace

KeyMatch KeyTable::Match(std::span<const std::uint8_t> keys, bool wordCommands) const {
    int count = static_cast<int>(keys.size());
    for (std::size_t offset = 0; entryFits(offset); offset += 1 + bytes_[offset]) {
        int keyLength = entryKeyLength(offset, wordCommands);
        if (keyLength <= 0) continue; // an entry without key bytes never matches
        const std::uint8_t* entryKeys = &bytes_[offset + 1];
        if (allRemoved(entryKeys, keyLength)) continue;
        int common = std::min(count, keyLength);
        if (!std::equal(keys.begin(), keys.begin() + common, entryKeys)) continue;
        if (keyLength != count) return {MatchResult::Partial, CmdNone, offset};
        Command command = entryKeys[keyLength];
        if (wordCommands) command = static_cast<Command>(command | entryKeys[keyLength + 1] << 8);
        return {MatchResult::Full, command, offset};
    }
    return {};
}

bool KeyTable::Append(std::span<const std::uint8_t> keys, Command command, bool wordCommands) {
    assert(!keys.empty() && keys.size() <= 4);
    std::size_t commandSize = wordCommands ? 2 : 1;
    std::size_t end = usedBytes();
    std::size_t free = bytes_.size() - end;
    if (free < keys.size() + commandSize + 2) return false;
    bytes_[end] = static_cast<std::uint8_t>(keys.size() + commandSize);
    std::copy(keys.begin(), keys.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(end + 1));
    std::size_t at = end + 1 + keys.size();
    bytes_[at] = static_cast<std::uint8_t>(command & 0xFF);
    if (wordCommands) bytes_[at + 1] = static_cast<std::uint8_t>(command >> 8);
    bytes_[at + commandSize] = 0; // the end marker
    return true;
}

void KeyTable::SetCommand(std::size_t entry, Command command, bool wordCommands) {
    if (!entryFits(entry)) return;
    int keyLength = entryKeyLength(entry, wordCommands);
    if (keyLength <= 0) return;
    std::size_t at = entry + 1 + static_cast<std::size_t>(keyLength);
    bytes_[at] = static_cast<std::uint8_t>(command & 0xFF);
    if (wordCommands) bytes_[at + 1] = static_cast<std::uint8_t>(command >> 8);
}

void KeyTable::Remove(std::size_t entry, bool wordCommands) {
    if (!entryFits(entry)) return;
    int keyLength = entryKeyLength(entry, wordCommands);
    if (keyLength <= 0) return;
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(entry + 1), keyLength, 255);
}

} // namespace brask
