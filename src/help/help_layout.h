// The page layout of an expanded topic text in the help window: where each page starts with the
// attribute stack in force there, and where each cross-reference stands. Pure over the bytes, so
// the viewer draws from it and the help compiler checks its sources with it.
#pragma once

#include "help/help_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brask {

// The attribute of a cross-reference on the attribute stack.
inline constexpr std::uint8_t kHelpRefAttr = kHelpRefMark;

// Up to four attributes; empty means normal text (0).
struct HelpAttrStack {
    std::array<std::uint8_t, kHelpAttrStackDepth> items{};
    int depth = 0;
    std::uint8_t top() const { return depth == 0 ? 0 : items[static_cast<std::size_t>(depth - 1)]; }
    // The attribute switch: off when it is on top, else on (ignored when the stack is full).
    void toggle(std::uint8_t attr);
};

struct HelpPage {
    std::size_t start = 0; // text position of the page's first byte
    HelpAttrStack attrs;
};

struct HelpReference {
    int page = 1; // 1-based page, row and column of the first character of its text
    int row = 1;
    int column = 1;
    std::size_t textPosition = 0; // the byte after its opening 05h
    std::uint16_t target = 0;     // 0 = the topic index
};

struct HelpTopicLayout {
    std::vector<HelpPage> pages;           // at most 20
    std::vector<HelpReference> references; // at most 50, in text order
    int pagesInText = 0;                   // pages the text would fill without the limit
    int referencesInText = 0;              // cross-references in the text without the limit
    int widestLine = 0;                    // characters on the longest line
    std::size_t end = 0;                   // position of the end marker (or the text's length)
};

HelpTopicLayout layoutHelpTopic(std::span<const std::uint8_t> text, int rows);

} // namespace brask
