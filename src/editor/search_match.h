// The pure parts of search and replace: the option letters, and finding a pattern within one
// line forward or backward, exactly or ignoring case by the code page 437 upper-case mapping.
#pragma once

#include <string>
#include <string_view>

namespace brask {

// B backward, U ignore case, G whole text, L only inside the block (off with G), N replace
// without asking. Letters in either case; anything else is ignored.
struct SearchOptions {
    bool backward = false;
    bool ignoreCase = false;
    bool global = false;
    bool local = false;
    bool noAsk = false;
};
SearchOptions ParseSearchOptions(std::string_view letters);

// The text upper-cased byte by byte (code page 437).
std::string UpperCase437(std::string_view text);

// Start column (1-based) of the first occurrence of the pattern that starts at or after column
// `from` and lies wholly in the line; 0 when there is none. With ignoreCase the pattern must
// already be upper-cased; the line is compared upper-cased.
int FindForward(std::string_view line, std::string_view pattern, int from, bool ignoreCase);

// Start column of the last occurrence that ends at or before column `to`; 0 when none.
int FindBackward(std::string_view line, std::string_view pattern, int to, bool ignoreCase);

} // namespace brask
