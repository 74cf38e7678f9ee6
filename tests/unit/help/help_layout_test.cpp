// The page layout of topic texts: line and page breaks, the page limit, the attribute stack at
// page starts and the cross-reference table.
#include "help/help_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

using namespace std::string_literals;

HelpTopicLayout layoutOf(const std::string& text, int rows = 3) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(kHelpEnd);
    return layoutHelpTopic(bytes, rows);
}

TEST(HelpLayout, PagesFromBreaksAndRows) {
    struct Case {
        std::string text;
        int pages;
    };
    const Case cases[] = {
        {"one", 1},
        {"\x0C"
         "one",
         1}, // a break at the very start
        {"one\x0C\x0C"
         "two",
         2},               // a break after a break: no empty page
        {"a\rb\rc", 1},    // three rows fill the page
        {"a\rb\rc\rd", 2}, // the fourth row starts page 2
        {"a\rb\rc\r", 1},  // nothing after the last break: no page
        {"a\x0C", 1},
        {"a\rb\rc\r\x0C"
         "d",
         2}, // the row break already began page 2
        {"a\x0C"
         "b\x0C"
         "c"s +
             "\0\x0C"
             "d"s,
         3}, // nothing after the end marker
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(layoutOf(c.text).pages.size()), c.pages) << c.text;

    std::string many;
    for (int i = 0; i < 21; ++i)
        many += "p\x0C";
    HelpTopicLayout layout = layoutOf(many);
    EXPECT_EQ(layout.pages.size(), 20u); // a 21st page cannot be reached
    EXPECT_EQ(layout.pagesInText, 21);
}

TEST(HelpLayout, AttributeStackAtPageStartsAndItsDepth) {
    HelpTopicLayout layout = layoutOf("\x01"
                                      "a\x02"
                                      "b\x0C"
                                      "c\x02"
                                      "d\x0C"
                                      "e");
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_EQ(layout.pages[1].attrs.depth, 2);
    EXPECT_EQ(layout.pages[1].attrs.top(), 2);
    EXPECT_EQ(layout.pages[2].attrs.top(), 1); // the second 02h switched it off again

    HelpAttrStack stack;
    for (std::uint8_t a : {1, 2, 3, 5, 2})
        stack.toggle(a);
    EXPECT_EQ(stack.depth, 4); // the fifth switch is ignored (not on top, stack full)
    EXPECT_EQ(stack.top(), 5);
    stack.toggle(5);
    EXPECT_EQ(stack.top(), 3);
}

TEST(HelpLayout, CrossReferencesWithTheirPlaces) {
    HelpTopicLayout layout = layoutOf("ab \x04\x07\x00\x05"
                                      "see\x05\rx\x04\x00\x00\x05"
                                      "idx\x05\x0C\x04\x2C\x01\x05"
                                      "p\x05"s);
    ASSERT_EQ(layout.references.size(), 3u);
    const HelpReference& a = layout.references[0];
    EXPECT_EQ(a.page, 1);
    EXPECT_EQ(a.row, 1);
    EXPECT_EQ(a.column, 4);
    EXPECT_EQ(a.target, 7);
    EXPECT_EQ(a.textPosition, 7u);
    EXPECT_EQ(layout.references[1].row, 2);
    EXPECT_EQ(layout.references[1].column, 2);
    EXPECT_EQ(layout.references[1].target, 0);
    EXPECT_EQ(layout.references[2].page, 2);
    EXPECT_EQ(layout.references[2].target, 300);
    EXPECT_EQ(layout.widestLine, 6);

    std::string many;
    for (int i = 0; i < 51; ++i)
        many += "\x04\x01\x00\x05r\x05 "s;
    layout = layoutOf(many, 1);
    EXPECT_EQ(layout.references.size(), 50u); // the 51st is drawn but cannot be selected
    EXPECT_EQ(layout.referencesInText, 51);
    // A reference cut short at the end of the text ends the layout.
    std::vector<std::uint8_t> cut = {'a', kHelpRefStart, 1};
    EXPECT_TRUE(layoutHelpTopic(cut, 3).references.empty());
}

} // namespace
} // namespace brask
