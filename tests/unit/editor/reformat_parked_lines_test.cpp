// Parked lines: the lines below the work of a reformat wait at the end of the buffer. Parking and
// putting them back leave the text as it was; while they are parked, room and line limit checks
// give the answers they give on the whole text, going to a line brings it back, and an error
// report shows the whole text.
#include "commands_fixture.h"

#include <string>

namespace brask::test {
namespace {

std::string lines(int count, int length) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        if (n > 0) text += '\n';
        text += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + n % 26));
    }
    return text;
}

std::string bytes(const TextEditor& e) {
    return std::string(reinterpret_cast<const char*>(e.text), e.textLength);
}

TEST(ParkedLines, ParkAndUnparkKeepTheText) {
    Session s(lines(200, 30));
    std::string whole = bytes(s.ed);
    int count = s.ed.lineCount;
    s.ed.GotoLine(50, true);
    s.ed.ParkLinesBelow();
    ASSERT_TRUE(s.ed.LinesParked());
    EXPECT_LT(s.ed.lineCount, count);
    EXPECT_GE(s.ed.lineCount, 52); // the line after the cursor and one more stay in front
    EXPECT_EQ(whole.compare(0, s.ed.textLength - 1u, bytes(s.ed), 0, s.ed.textLength - 1u), 0);
    s.ed.GotoLine(150, true); // brings the lines up to it back
    EXPECT_EQ(s.ed.currentLine, 150);
    EXPECT_EQ(s.ed.lineText, std::string(30, static_cast<char>('a' + 149 % 26)));
    s.ed.UnparkLines();
    EXPECT_FALSE(s.ed.LinesParked());
    EXPECT_EQ(bytes(s.ed), whole);
    EXPECT_EQ(s.ed.lineCount, count);
}

TEST(ParkedLines, ChecksCountTheParkedLines) {
    struct Case {
        const char* name;
        int spare;     // bytes beyond the text and its two spare bytes
        int maxLines;  // line limit
        long room;     // bytes asked for
        bool roomOk;   // RoomFor answer
        bool limitHit; // LineLimitReached answer
    } cases[] = {
        {"full buffer", 0, kMaxLines, 1, false, false},
        {"room for exactly that", 5, kMaxLines, 5, true, false},
        {"one byte short", 4, kMaxLines, 5, false, false},
        {"line limit at the count", 100, 100, 0, true, true},
        {"line limit one above", 100, 101, 0, true, false},
    };
    for (const Case& c : cases) {
        std::string text = lines(100, 20);
        auto size = static_cast<std::uint16_t>(100 * 22 - 2 + 3 + c.spare);
        Session s(text, 22, size);
        s.ed.maxLines = static_cast<std::int16_t>(c.maxLines);
        s.ed.GotoLine(10, true);
        s.ed.ParkLinesBelow();
        ASSERT_TRUE(s.ed.LinesParked()) << c.name;
        EXPECT_EQ(s.ed.RoomFor(c.room), c.roomOk) << c.name;
        EXPECT_EQ(s.ed.LineLimitReached(), c.limitHit) << c.name;
        s.ed.UnparkLines();
    }
}

TEST(ParkedLines, ErrorReportsShowTheWholeText) {
    Session s(lines(300, 40), 22, static_cast<std::uint16_t>(300 * 42 - 2 + 3));
    std::string whole = bytes(s.ed);
    std::string seen;
    s.ed.errorProc = [&](std::uint8_t, ErrorCode&, std::string_view) { seen = bytes(s.ed); };
    s.ed.GotoLine(20, true);
    s.ed.ParkLinesBelow();
    ASSERT_TRUE(s.ed.LinesParked());
    std::string front = bytes(s.ed);
    EXPECT_FALSE(s.ed.RoomFor(1)); // reported: "Edit buffer is full"
    EXPECT_EQ(seen, whole);
    EXPECT_EQ(bytes(s.ed), front); // parked again afterwards
    s.ed.UnparkLines();
    EXPECT_EQ(bytes(s.ed), whole);
}

} // namespace
} // namespace brask::test
