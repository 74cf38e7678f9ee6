// Option letters and the line matching of search and replace.
#include "editor/search_match.h"

#include "editor/commands_support.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace brask {

namespace {

// Turns option letters into flags and looks for a pattern in one line, counting columns from 1 so
// that 0 can mean not found. Ignoring case folds only the line, through a table built on first
// use, so callers pass the pattern through UpperCase437 beforehand. Exact forward search uses the
// library's find; the other searches try start after start with matchesAt.
const std::array<std::uint8_t, 256>& upperTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = upperCase437(static_cast<std::uint8_t>(c));
        return t;
    }();
    return table;
}

// The caller keeps at + pattern.size() within the line, since the folded loop indexes without a
// check.
bool matchesAt(std::string_view line, std::string_view pattern, std::size_t at, bool ignoreCase) {
    if (!ignoreCase) return line.compare(at, pattern.size(), pattern) == 0;
    const auto& upper = upperTable();
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (upper[static_cast<std::uint8_t>(line[at + i])] != static_cast<std::uint8_t>(pattern[i]))
            return false;
    return true;
}

} // namespace

SearchOptions ParseSearchOptions(std::string_view letters) {
    SearchOptions options;
    for (char c : letters) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'B':
            options.backward = true;
            break;
        case 'U':
            options.ignoreCase = true;
            break;
        case 'G':
            options.global = true;
            break;
        case 'L':
            options.local = true;
            break;
        case 'N':
            options.noAsk = true;
            break;
        default:
            break;
        }
    }
    // Done after the loop so that "GL" and "LG" give the same result.
    if (options.global) options.local = false;
    return options;
}

std::string UpperCase437(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(upperTable()[static_cast<std::uint8_t>(c)]);
    return out;
}

int FindForward(std::string_view line, std::string_view pattern, int from, bool ignoreCase) {
    // The length test also keeps the unsigned subtraction for lastStart from wrapping.
    if (pattern.empty() || pattern.size() > line.size()) return 0;
    std::size_t start = static_cast<std::size_t>(std::max(from, 1) - 1);
    std::size_t lastStart = line.size() - pattern.size();
    if (!ignoreCase) {
        // A start beyond the line end is allowed here and simply gives npos.
        std::size_t at = line.find(pattern, start);
        return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    }
    for (std::size_t at = start; at <= lastStart; ++at)
        if (matchesAt(line, pattern, at, true)) return static_cast<int>(at) + 1;
    return 0;
}

int FindBackward(std::string_view line, std::string_view pattern, int to, bool ignoreCase) {
    if (pattern.empty() || pattern.size() > line.size()) return 0;
    int end = std::min(to, static_cast<int>(line.size()));
    // With `to` 5 and a pattern of 3 bytes, first is 3, covering columns 3 to 5. A pattern longer
    // than `to` makes first less than 1, so the signed loop never runs.
    int first = end - static_cast<int>(pattern.size()) + 1; // latest start that ends by `to`
    for (int s = first; s >= 1; --s)
        if (matchesAt(line, pattern, static_cast<std::size_t>(s - 1), ignoreCase)) return s;
    return 0;
}

} // namespace brask
