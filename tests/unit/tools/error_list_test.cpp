// The error list: which captured rows are kept under each kind of marker, and the line number read
// from each kept row in forward and backward mode.
#include "tools/error_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

// One set of output markers for the settings. A row counts as an error when it holds one of the
// begin markers and one of the line markers, matched without regard to case. line2 has a second
// use: "/B" there switches line number reading to backward mode.
struct Markers {
    const char* begin1;
    const char* begin2;
    const char* line1;
    const char* line2;
};

// "**" catches "**Error**" and "**Fatal**", but "*Warning*" has a single star in front and is kept
// only through the second begin marker.
constexpr Markers kTasm{"**", "WARNI", "(", ""};
// Here the number stands before the colon, as in "PROG.C 12:", so "/B" asks for digits to be read
// backwards from the marker.
constexpr Markers kTcc{"ERROR", "", ":", "/B"};
constexpr Markers kNasm{"ERROR", "WARNI", ":", ""};

// The defaults go in first, because setting them after the markers could overwrite the four flags
// under test.
ConfigRecord configWith(const Markers& m) {
    ConfigRecord config{};
    setConfigDefaults(config);
    config.beginErrorFlag1.set(m.begin1);
    config.beginErrorFlag2.set(m.begin2);
    config.errorLineFlag1.set(m.line1);
    config.errorLineFlag2.set(m.line2);
    return config;
}

// Capture rows are numbered from 1, so rows[0] goes to row 1. A later parse works on the list in
// place.
ErrorList captured(const std::vector<std::string>& rows) {
    ErrorList list;
    for (std::size_t i = 0; i < rows.size(); ++i)
        storeCapturedRow(list, static_cast<int>(i) + 1, rows[i]);
    return list;
}

// Skips parseCapturedOutput and sets count and index by hand. That way errorLineNumber also meets
// rows that parsing would have dropped, such as an empty one or one without a begin marker.
int lineOf(const std::string& row, const Markers& m) {
    ErrorList list = captured({row});
    list.errorCount = 1;
    list.currentError = 1;
    return errorLineNumber(list, configWith(m));
}

TEST(ErrorListParse, KeepsOnlyRowsWithBothMarkersInScreenOrder) {
    ErrorList list = captured({
        "Turbo Assembler  Version 3.1",
        "**Error** PROG.ASM(12) Undefined symbol: FOO",
        "*Warning* PROG.ASM(7) Argument needs type override",
        "warning: no parenthesis here",
        "",
        "**Fatal** prog.asm(30) Unexpected end of file",
    });
    // Parsing moves the kept rows to the front: captured rows 2, 3 and 6 become entries 1, 2 and
    // 3.
    parseCapturedOutput(list, configWith(kTasm));
    ASSERT_EQ(list.errorCount, 3);
    EXPECT_EQ(errorEntry(list, 1), "**Error** PROG.ASM(12) Undefined symbol: FOO");
    EXPECT_EQ(errorEntry(list, 2), "*Warning* PROG.ASM(7) Argument needs type override");
    EXPECT_EQ(errorEntry(list, 3), "**Fatal** prog.asm(30) Unexpected end of file");
    // Entry 6 held the "**Fatal**" row before it moved to entry 3, so a parse that only copied
    // forward would leave the old text behind here.
    for (int k = 4; k <= kCaptureRows; ++k) {
        const ErrorLine& e = list.lines[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(e.length, 0);
        // Both strings are built with an explicit length, since a zero byte would otherwise end
        // the comparison at the first character.
        EXPECT_EQ(std::string(e.chars, kCaptureColumns), std::string(kCaptureColumns, '\0'))
            << "entry " << k << " must be all zero bytes";
    }
}

// A marker is in use only when it compares above a single blank. An empty marker treated as a
// match would keep rows here, as an empty string is found in any text.
TEST(ErrorListParse, MarkersNotInUseNeverMatch) {
    const std::vector<std::string> rows = {"x.asm:3: error: bad", " error  ", "ERROR (1)"};
    const Markers none[] = {
        {"", "", "", ""},      {" ", " ", " ", " "}, // a single blank is not in use
        {"ERROR", "", "", ""},                       // no line marker
        {"", "", ":", ""},                           // no begin marker
        {"\x01", "", ":", ""},                       // below a blank
    };
    for (const Markers& m : none) {
        // A fresh list for each marker set, because parsing rewrites the rows it is given.
        ErrorList list = captured(rows);
        parseCapturedOutput(list, configWith(m));
        EXPECT_EQ(list.errorCount, 0) << "markers '" << m.begin1 << "' '" << m.line1 << "'";
        EXPECT_TRUE(errorEntry(list, 1).empty());
    }
    // Two blanks compare above one blank, so they are in use.
    ErrorList list = captured({"a  b", "ab"});
    // The same two blanks serve as begin and line marker, so one run of blanks satisfies both: "a
    // b" is kept and "ab" is not.
    parseCapturedOutput(list, configWith({"  ", "", "  ", ""}));
    EXPECT_EQ(list.errorCount, 1);
}

TEST(ErrorListParse, SecondMarkersAndCaseAreIndependentOfPosition) {
    // Line marker before the begin marker, lower case row, second markers only.
    ErrorList list = captured({"prog.c(4) : warning C4101", "nothing", "(9) WARNING"});
    // A "(" in the second line slot is an ordinary marker; only "/B" changes the reading
    // direction. The middle row has neither marker and drops out.
    parseCapturedOutput(list, configWith({"", "WARNI", "", "("}));
    EXPECT_EQ(list.errorCount, 2);
    EXPECT_EQ(errorEntry(list, 1),
              "prog.c(4) : warning C4101"); // kept as captured, not upper-cased
}

TEST(ErrorListParse, AllTwentyFiveRowsCanBeErrors) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kCaptureRows; ++r)
        rows.push_back("x.asm:" + std::to_string(r) + ": error: row");
    ErrorList list = captured(rows);
    storeCapturedRow(list, 26, "x.asm:99: error: past the capture"); // ignored
    storeCapturedRow(list, 0, "x.asm:98: error: before it");         // ignored
    parseCapturedOutput(list, configWith(kNasm));
    ASSERT_EQ(list.errorCount, kCaptureRows);
    // The last entry is still valid: the index runs from 1 up to and including errorCount. One
    // step further, at 26, there is no line to give.
    list.currentError = kCaptureRows;
    EXPECT_EQ(errorLineNumber(list, configWith(kNasm)), 25);
    list.currentError = 26;
    EXPECT_EQ(errorLineNumber(list, configWith(kNasm)), 0);
}

TEST(ErrorListParse, RowsAreCutAtColumn79) {
    ErrorList list;
    // The text is 80 characters long: "b" is the 79th and stays, "c" is the 80th and is cut.
    storeCapturedRow(list, 1, std::string(78, 'a') + "bc");
    EXPECT_EQ(errorEntry(list, 1), std::string(78, 'a') + "b");
}

// Forward mode takes digits straight after the marker, backward mode the digits straight before
// it. In "Error C:\PROG.C 12:" the drive colon is character 8, inside the part that backward mode
// skips, so the next colon counts and gives 12. Forward mode has no such skip: "Errorx:12" has its
// colon at character 7 and still gives 12.
TEST(ErrorLineNumber, ReadsTheLineInBothModes) {
    struct Case {
        const char* row;
        Markers markers;
        int line;
    } cases[] = {
        {"**Error** PROG.ASM(12) Undefined symbol", kTasm, 12},
        {"*Warning* prog.asm(7) Argument", kTasm, 7},
        {"**Error** PROG.ASM Undefined", kTasm, 0},    // no line marker
        {"**Error** PROG.ASM(x12)", kTasm, 0},         // digits must follow the marker
        {"**Error** PROG.ASM(1234567)", kTasm, 12345}, // first five digits forwards
        {"hello.asm:3: error: label or instruction expected", kNasm, 3},
        {"Error C:\\PROG.C 12: Undefined symbol 'x'", kTcc, 12}, // drive colon skipped
        {"Error PROG.C 12: Undefined symbol", kTcc, 12},
        {"Error C:\\PROG.C 1234567: x", kTcc, 34567}, // last five digits backwards
        {"Error C:\\PROG.C: no number", kTcc, 0},
        {"Error5:", kTcc, 0}, // the only colon stands within the first 8 characters
        {"Errorx:12", kNasm, 12},
        {"nothing here 12:", kTcc, 0}, // no begin marker
        {"", kNasm, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(c.row, c.markers), c.line) << c.row;
}

// Forward reading starts one character after the start of the marker, whatever its length. With
// "L" that is the 1 of "L12"; with "LINE" it is the "I", which is no digit, so the result is 0.
TEST(ErrorLineNumber, MultiCharacterForwardMarkerReadsFromItsSecondCharacter) {
    const Markers line{"ERROR", "", "L", ""};
    EXPECT_EQ(lineOf("error x L12", line), 12);
    const Markers word{"ERROR", "", "LINE", ""};
    EXPECT_EQ(lineOf("error LINE 12", word), 0);
    EXPECT_EQ(lineOf("error L7NE", word), 0); // marker not present at all
}

TEST(ErrorLineNumber, EmptyOrOutOfRangeEntryGivesNoLine) {
    ErrorList list = captured({"x.asm:3: error: bad"});
    parseCapturedOutput(list, configWith(kNasm));
    // Below the first entry, just past the count of 1, the last capture row, and the largest value
    // the 8-bit index can hold.
    for (int index : {0, 2, 25, 255}) {
        list.currentError = static_cast<std::uint8_t>(index);
        EXPECT_EQ(errorLineNumber(list, configWith(kNasm)), 0) << index;
    }
    list.currentError = 1;
    // The jump is only noted in the list: the pending flag is set and the target is the line read
    // from the current entry, here 3.
    requestErrorJump(list, configWith(kNasm));
    EXPECT_TRUE(list.gotoLinePending);
    EXPECT_EQ(list.gotoLineTarget, 3);
    // Index 1 is still within the count afterwards, so the 0 below comes from the emptied row and
    // not from the range check.
    clearCaptureArea(list);
    EXPECT_EQ(list.errorCount, 1); // count and index keep their values
    EXPECT_EQ(errorLineNumber(list, configWith(kNasm)), 0);
}

// Unlike the markers themselves, "/B" is matched with its case. Text in front of it does no harm.
TEST(ErrorListModes, BackwardOnlyWithExactSlashB) {
    EXPECT_TRUE(backwardLineMode(configWith({"", "", "", "/B"})));
    EXPECT_TRUE(backwardLineMode(configWith({"", "", "", "x/B"})));
    EXPECT_FALSE(backwardLineMode(configWith({"", "", "", "/b"})));
    EXPECT_FALSE(backwardLineMode(configWith({"", "", "", ""})));
}

} // namespace
} // namespace brask
