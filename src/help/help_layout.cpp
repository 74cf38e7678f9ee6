// The page layout of a topic text: line breaks, page breaks (ignored on an empty page), a new
// page after the window's last row, attribute switches and cross-references.
#include "help/help_layout.h"

#include <algorithm>

namespace brask {

void HelpAttrStack::toggle(std::uint8_t attr) {
    if (depth > 0 && top() == attr) {
        --depth;
        return;
    }
    if (depth >= kHelpAttrStackDepth) return;
    items[static_cast<std::size_t>(depth++)] = attr;
}

namespace {

struct Cursor {
    int row = 1;
    int column = 1;
    bool pageEmpty = true;
    std::size_t pageStart = 0;
};

void startPage(HelpTopicLayout& layout, Cursor& at, std::size_t position,
               const HelpAttrStack& attrs) {
    ++layout.pagesInText;
    if (static_cast<int>(layout.pages.size()) < kHelpMaxPages)
        layout.pages.push_back({position, attrs});
    at = Cursor{};
    at.pageStart = position;
}

} // namespace

HelpTopicLayout layoutHelpTopic(std::span<const std::uint8_t> text, int rows) {
    HelpTopicLayout layout;
    HelpAttrStack attrs;
    Cursor at;
    rows = std::max(1, rows);
    startPage(layout, at, 0, attrs);
    int lineLength = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != kHelpEnd; ++i) {
        std::uint8_t b = text[i];
        if (b >= kHelpAttr1 && b <= kHelpAttr3) {
            attrs.toggle(b);
        } else if (b == kHelpRefMark) {
            attrs.toggle(kHelpRefAttr);
        } else if (b == kHelpRefStart) {
            if (text.size() - i < 3) break; // cut short: no number
            std::uint16_t target = static_cast<std::uint16_t>(text[i + 1] | text[i + 2] << 8);
            ++layout.referencesInText;
            int page = layout.pagesInText;
            if (page <= kHelpMaxPages &&
                static_cast<int>(layout.references.size()) < kHelpMaxReferences)
                layout.references.push_back({page, at.row, at.column, i + 4, target});
            i += 2; // the opening 05h that follows switches like any other
        } else if (b == kHelpPageBreak) {
            lineLength = 0;
            if (!at.pageEmpty) startPage(layout, at, i + 1, attrs);
        } else if (b == kHelpLineBreak) {
            at.pageEmpty = false;
            lineLength = 0;
            ++at.row;
            at.column = 1;
            if (at.row > rows) startPage(layout, at, i + 1, attrs);
        } else {
            at.pageEmpty = false;
            ++at.column;
            layout.widestLine = std::max(layout.widestLine, ++lineLength);
        }
    }
    // A break just before the end leaves an empty page behind it: there is nothing to show there.
    if (layout.pagesInText > 1 && at.pageEmpty && at.pageStart >= i) {
        --layout.pagesInText;
        if (static_cast<int>(layout.pages.size()) > layout.pagesInText) layout.pages.pop_back();
    }
    layout.end = i;
    return layout;
}

} // namespace brask
