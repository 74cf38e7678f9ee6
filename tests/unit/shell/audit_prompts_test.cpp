// The VERIFY box as drawn: its interior at columns 10 to 68 and rows 10 to 14 with the frame one
// cell outside and the heading in the top side, the picture's cells and attributes on a colour
// and a monochrome screen, the question at row 12, column 23, and a long name widening the box.
#include "shell/prompts.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// The picture as characters (blanks where the bytes are blanks) and as attribute numbers.
constexpr const char* kPictureChars[5] = {
    "            ",
    "\xDE\xB3\xB3\xB3\xDD  \xDD\xB3\xB3\xB3\xDE",
    "\xDE\xDB\xDB\xDB\xB3\xDD\xDD\xB3   \xDE",
    " \xDF\xDF\xDF\xDF  \xDF\xDF\xDF\xDF ",
    "   VERIFY   ",
};
constexpr const char* kPictureAttrs[5] = {
    "000000000000", "022233312221", "333313222222", "000000003333", "000000000000",
};

class VerifyBox : public ShellContext {
protected:
    VerifyBox() : ShellContext("a.txt") {}
    std::uint8_t chAt(int r, int c) const { return screen.cellAt(r, c).ch; }
    std::uint8_t attrAt(int r, int c) const { return screen.cellAt(r, c).attr; }

    // Runs the question and looks at the screen while it waits.
    void whileAsked(std::function<void()> look) {
        terminal.setIdleHandler([&](HeadlessTerminal&) {
            look();
            type({kEsc});
        });
        EXPECT_EQ(askModified(app, app.window(1)), 'X');
        terminal.setIdleHandler({});
    }
};

TEST_F(VerifyBox, InteriorFrameHeadingPictureAndQuestion) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        terminal.setColour(colour);
        screen.detectScreen();
        const std::uint8_t attrs[4] = {static_cast<std::uint8_t>(colour ? 0x04 : 0x07),
                                       static_cast<std::uint8_t>(colour ? 0x40 : 0x70),
                                       static_cast<std::uint8_t>(colour ? 0x40 : 0x70),
                                       static_cast<std::uint8_t>(colour ? 0x04 : 0x07)};
        whileAsked([&] {
            EXPECT_EQ(chAt(9, 9), 0xD5);
            EXPECT_EQ(chAt(15, 9), 0xD4);
            EXPECT_EQ(chAt(9, 69), 0xB8);
            EXPECT_EQ(chAt(15, 69), 0xBE);
            EXPECT_EQ(chAt(12, 9), 0xB3);
            EXPECT_EQ(chAt(12, 69), 0xB3);
            EXPECT_NE(row(9).find(" VERIFY "), std::string::npos) << row(9);
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 12; ++c) {
                    SCOPED_TRACE(testing::Message() << "picture row " << r + 1 << " cell " << c);
                    EXPECT_EQ(chAt(10 + r, 10 + c), static_cast<std::uint8_t>(kPictureChars[r][c]));
                    EXPECT_EQ(attrAt(10 + r, 10 + c), attrs[kPictureAttrs[r][c] - '0']);
                }
            }
            EXPECT_EQ(row(12).substr(22, 40), " File a.txt Modified, Save (Y/N) ? [Y]  ");
            EXPECT_EQ(attrAt(12, 23), app.elementAttr(10));
        });
    }
}

TEST_F(VerifyBox, ALongNameWidensTheBoxWithinTheScreen) {
    app.window(1).fileName = std::string(60, 'n') + ".txt";
    whileAsked([&] {
        EXPECT_EQ(chAt(9, 78), 0xB8) << "the frame's right side at column 78";
        EXPECT_EQ(row(12).substr(22, 10), " File nnnn");
        EXPECT_EQ(chAt(12, 78), 0xB3);
    });
}

} // namespace
} // namespace brask
