// Word moves and the character classes behind them: Ctrl-Left lands on the first character of
// the word before the cursor (or goes to the end of the previous line from column 1), Ctrl-Right
// on the start of the next word (or the start of the next line from beyond the line end). Also
// the code page 437 case mappings shared by the case commands.
#include "editor/commands_support.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace brask {

namespace {

constexpr std::string_view kDelimiters = "\t !\"#$'()*+,-./:;<=>?[\\]^{}";

constexpr std::array<bool, 256> makeWordTable() {
    std::array<bool, 256> table{};
    for (auto& w : table)
        w = true;
    for (char d : kDelimiters)
        table[static_cast<std::uint8_t>(d)] = false;
    return table;
}
constexpr std::array<bool, 256> kWordChar = makeWordTable();

// Upper-case forms of the accented letters 129..167 (0 where a byte keeps its form).
constexpr std::uint8_t kUpperAccented[167 - 129 + 1] = {
    154, 144, 65, 142, 65, 143, 128, 69, 69, 69, 73, 73, 73, 0,  0,  0,   146, 0,  79, 153,
    79,  85,  85, 89,  0,  0,   0,   0,  0,  0,  0,  65, 73, 79, 85, 165, 0,   65, 79};

void wordRight(TextEditor& e) {
    int length = e.LineTextLength();
    if (e.column > length) {
        if (e.currentLine < e.lineCount) {
            e.GotoLine(e.currentLine + 1, true);
            setEntryColumn(e, 1);
        }
        return;
    }
    int c = e.column;
    while (c <= length && isWordChar(charAt(e, c)))
        ++c;
    while (c <= length && !isWordChar(charAt(e, c)))
        ++c;
    e.column = static_cast<std::uint8_t>(std::min(c, kMaxLineCopy));
}

} // namespace

bool isWordChar(std::uint8_t c) {
    return kWordChar[c];
}

int charClass(std::uint8_t c) {
    if (c == ' ') return 0;
    return isWordChar(c) ? 1 : 2;
}

std::uint8_t upperCase437(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
    if (c >= 129 && c <= 167 && kUpperAccented[c - 129] != 0) return kUpperAccented[c - 129];
    return c;
}

std::uint8_t lowerCase437(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 32);
    switch (c) {
    case 128:
        return 135;
    case 142:
        return 132;
    case 143:
        return 134;
    case 144:
        return 130;
    case 146:
        return 145;
    case 153:
        return 148;
    case 154:
        return 129;
    case 165:
        return 164;
    default:
        return c;
    }
}

std::uint8_t toggleCase437(std::uint8_t c) {
    if (c < 33) return c;
    return upperCase437(c) == c ? lowerCase437(c) : upperCase437(c);
}

void wordLeft(TextEditor& e) {
    if (e.column <= 1) {
        if (e.currentLine > 1) {
            e.GotoLine(e.currentLine - 1, true);
            setEntryColumn(e, e.LineTextLength() + 1);
        }
        return;
    }
    int c = std::min<int>(e.column, e.LineTextLength() + 1);
    do
        --c;
    while (c >= 1 && !isWordChar(charAt(e, c)));
    while (c >= 1 && isWordChar(charAt(e, c)))
        --c;
    e.column = static_cast<std::uint8_t>(c + 1);
}

bool doWordCommand(TextEditor& e, Command command) {
    if (command == CmdWordLeft)
        wordLeft(e);
    else if (command == CmdWordRight)
        wordRight(e);
    else
        return false;
    return true;
}

std::optional<long> parseNumber(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace brask
