// The status line text: positions of the fields and mode words, names shown as they are, long
// names and numbers; and where it is written with one and with two windows.
#include "shell/status_line.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// The characters of the line from 1-based position `at`.
std::string at(const std::string& line, int position, int length) {
    return line.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length));
}

TEST(StatusLineText, FieldsAtTheirPositions) {
    std::string line = statusLineText({"/w/prog.pas", 1, 1, true, false, true, false, false});
    ASSERT_EQ(line.size(), 78u);
    EXPECT_EQ(at(line, 1, 10), "   Line: 1");
    EXPECT_EQ(at(line, 16, 6), "Col: 1");
    EXPECT_EQ(at(line, 27, 21), "Insert  Fixed  Indent");
    EXPECT_EQ(at(line, 52, 8), "prog.pas") << "names are shown as they are";
    EXPECT_EQ(at(line, 60, 19), std::string(19, ' ')) << "no W, no star";
}

TEST(StatusLineText, ModeWordsAndNumbers) {
    std::string line = statusLineText({"/w/Prog.Pas", 12345, 255, false, true, false, true, true});
    EXPECT_EQ(at(line, 10, 5), "12345");
    EXPECT_EQ(at(line, 21, 3), "255");
    EXPECT_EQ(at(line, 27, 6), " Over ");
    EXPECT_EQ(at(line, 35, 6), "Smart ");
    EXPECT_EQ(at(line, 42, 6), "      ");
    EXPECT_EQ(at(line, 52, 8), "Prog.Pas");
    EXPECT_EQ(at(line, 68, 3), "W *");
}

TEST(StatusLineText, LongNames) {
    // 18 characters reach position 69 and cover the W; the word-wrap blank is put in after the
    // name, so with word wrap off its 17th character gives way.
    std::string line =
        statusLineText({"/w/abcdefghijklmnop.x", 1, 1, true, false, true, true, false});
    EXPECT_EQ(at(line, 52, 19), "abcdefghijklmnop x*");
    line = statusLineText({"/w/abcdefghijklmnop.x", 1, 1, true, false, true, true, true});
    EXPECT_EQ(at(line, 52, 19), "abcdefghijklmnop.x*");
    // Longer names are cut at 18 characters; the star keeps its place.
    line = statusLineText({"/w/abcdefghijklmnopqrstuvwxyz", 7, 3, true, false, true, true, true});
    EXPECT_EQ(at(line, 52, 19), "abcdefghijklmnopqr*");
    EXPECT_EQ(line.size(), 78u);
}

class StatusLineRows : public ShellRun {};

TEST_F(StatusLineRows, OneWindowFromColumnOneTwoWindowsOnTheActiveStatusRow) {
    then([&] {
        EXPECT_EQ(row(2).substr(0, 10), "   Line: 1");
        type({kF6}); // window 2 becomes active
    });
    then([&] {
        EXPECT_EQ(row(15).substr(1, 10), "   Line: 1") << "from column 2 with two windows";
        typeText("ab");
    });
    then([&] {
        EXPECT_EQ(row(15).substr(1, 20), "   Line: 1     Col: ");
        EXPECT_EQ(row(15).substr(21, 1), "3");
        EXPECT_EQ(row(15)[70], '*');
        type({kIns});
    });
    then([&] {
        EXPECT_EQ(row(15).substr(27, 6), " Over ");
        type({kF6}); // back to window 1: its status goes to row 2
    });
    then([&] {
        EXPECT_EQ(row(2).substr(27, 6), "Insert");
        type({kAltX, ch('n')});
    });
    run();
}

} // namespace
} // namespace brask
