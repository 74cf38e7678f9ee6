// The stored string of every settings record: one length byte followed by N character bytes.
// Only the first `length` characters are the value; the bytes behind them are kept as they are
// (so a record read from a file is written back byte for byte) and never read as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brask {

template <std::size_t N>
struct StoredString {
    static_assert(N >= 1 && N <= 255);
    static constexpr std::size_t capacity = N;

    // No member initialisers: the type stays trivial, so records built from it can be copied
    // to and from file bytes as they are. Value-initialise ({}) for an empty string.
    std::uint8_t length;
    char chars[N];

    // The value. A length byte above N (a damaged or foreign file) reads as N characters.
    std::string_view view() const { return std::string_view(chars, length <= N ? length : N); }
    bool empty() const { return length == 0; }

    // Stores the first N characters of text; the bytes behind the new value keep what they held.
    // Returns false when the text had to be cut.
    bool set(std::string_view text) {
        std::size_t n = text.size() <= N ? text.size() : N;
        std::memcpy(chars, text.data(), n);
        length = static_cast<std::uint8_t>(n);
        return n == text.size();
    }

    // Stores text only when it fits whole; a path cut short could name another file, so callers
    // that hold paths keep the old value instead of storing a cut one.
    bool setWhole(std::string_view text) {
        if (text.size() > N) return false;
        set(text);
        return true;
    }
};

// Initialiser for records built as constant data: length byte and characters, rest zero.
template <std::size_t N>
constexpr StoredString<N> storedString(std::string_view text) {
    StoredString<N> s{};
    std::size_t n = text.size() <= N ? text.size() : N;
    for (std::size_t i = 0; i < n; ++i)
        s.chars[i] = text[i];
    s.length = static_cast<std::uint8_t>(n);
    return s;
}

// Stored booleans: 0 is off, every other value is on.
constexpr bool storedOn(std::uint8_t b) {
    return b != 0;
}
constexpr std::uint8_t storedBool(bool on) {
    return on ? 1 : 0;
}

} // namespace brask
