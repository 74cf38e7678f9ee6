// The help file reader on small hand-built files (names, the literal escape, missing topics) and
// on damaged ones (signature, cut short, offsets past the end, a buffer too small), and the help
// compiler's output read back through the reader.
#include "help/help_builtin.h"
#include "help/help_file.h"
#include "help/help_layout.h"

#include "help_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace brask {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(HelpNames, ComplementedBytesAndTheirEdges) {
    // "AB" stored as ~2, ~'A', ~'B'; 80h gives 127 characters; FFh gives none.
    std::vector<std::uint8_t> table = {0xFD, 0xBE, 0xBD, 0xFF};
    EXPECT_EQ(decodeHelpName(table, 0), "AB");
    EXPECT_EQ(decodeHelpName(table, 3), "");
    EXPECT_EQ(decodeHelpName(table, kHelpNoName), "");
    EXPECT_EQ(decodeHelpName(table, 9), ""); // past the table
    std::vector<std::uint8_t> longName(128, static_cast<std::uint8_t>(~'x'));
    longName[0] = 0x80;
    EXPECT_EQ(decodeHelpName(longName, 0), std::string(127, 'x'));
    longName.resize(10); // cut short: only what the table holds
    EXPECT_EQ(decodeHelpName(longName, 0), std::string(9, 'x'));
}

TEST(HelpExpansion, NibblesLiteralsAndTheBufferRule) {
    std::array<std::uint8_t, 16> nibbles{'a', 'b', 'c'};
    std::vector<std::uint8_t> out;
    // Codes 15, 1, 4 give 41h; the last byte's high nibble (code 0) gives one more character.
    EXPECT_EQ(expandHelpText(std::vector<std::uint8_t>{0x1F, 0x04}, nibbles, 8, out), 0);
    EXPECT_EQ(text(out), "Aa");
    EXPECT_EQ(expandHelpText(std::vector<std::uint8_t>{0x10, 0x22}, nibbles, 8, out), 0);
    EXPECT_EQ(text(out), "abcc");
    // Four characters from two bytes need four bytes of buffer; three would overwrite the
    // second compressed byte before it is read.
    EXPECT_EQ(expandHelpText(std::vector<std::uint8_t>{0x10, 0x22}, nibbles, 4, out), 0);
    EXPECT_EQ(expandHelpText(std::vector<std::uint8_t>{0x10, 0x22}, nibbles, 3, out),
              kHelpDosInvalidData);
    EXPECT_EQ(expandHelpText(std::vector<std::uint8_t>{0x10, 0x22}, nibbles, 1, out),
              kHelpDosInvalidData); // shorter than the compressed text
}

class HelpFileTest : public testing::Test {
protected:
    HandHelpFile hand;
    HelpFile file;
    void SetUp() override {
        hand.names = {0xFD, 0xBE, 0xBD};     // "AB"
        hand.nameOffsets = {0, kHelpNoName}; // topic 2 has no name
        hand.index = {2, 1};
        hand.texts = {{0x10, 0x43}, {}, {0x12}}; // "ab \r", none, "cb"
    }
    int open() { return file.openBytes(hand.bytes()); }
};

TEST_F(HelpFileTest, ReadsHeaderTablesNamesAndTopics) {
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(file.header().topicCount, 3);
    EXPECT_EQ(file.header().indexCount, 2);
    HelpTables tables;
    ASSERT_EQ(file.readTables(tables), 0);
    EXPECT_EQ(tables.index, (std::vector<std::uint16_t>{2, 1}));
    std::string name;
    EXPECT_EQ(file.topicName(1, name), 0);
    EXPECT_EQ(name, "AB");
    EXPECT_EQ(file.topicName(2, name), 0);
    EXPECT_EQ(name, "");
    std::vector<std::uint8_t> t;
    EXPECT_EQ(file.readTopic(1, t), 0);
    EXPECT_EQ(text(t), "ab \r");
    struct Case {
        std::uint16_t topic;
        int status;
    };
    for (Case c : {Case{0, kHelpStatusNoTopic}, Case{2, kHelpStatusNoTopic},
                   Case{4, kHelpStatusNoTopic}, Case{3, 0}})
        EXPECT_EQ(file.readTopic(c.topic, t), c.status) << c.topic;
    file.close();
    EXPECT_EQ(file.readTopic(1, t), kHelpStatusNotOpen);
    EXPECT_EQ(file.readTables(tables), kHelpStatusNotOpen);
    EXPECT_EQ(file.topicName(1, name), kHelpStatusNotOpen);
}

TEST_F(HelpFileTest, DamagedFilesGiveStatusNumbers) {
    std::vector<std::uint8_t> good = hand.bytes();
    std::vector<std::uint8_t> t;
    HelpTables tables;
    std::string name;

    std::vector<std::uint8_t> bad = good;
    bad[3] = '2';
    EXPECT_EQ(file.openBytes(bad), kHelpStatusBadSignature);
    EXPECT_EQ(file.openBytes(std::vector<std::uint8_t>{'O', 'P'}), kHelpStatusBadSignature);
    EXPECT_EQ(file.openBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + 20)),
              kHelpDosReadFault); // the header cut short
    bad = good;
    bad[6] = bad[7] = 0; // no text buffer
    EXPECT_EQ(file.openBytes(bad), kHelpStatusNoMemory);

    // Cut inside the tables: the index cannot be read, nor any topic.
    ASSERT_EQ(file.openBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + 42)), 0);
    EXPECT_EQ(file.readTables(tables), kHelpDosReadFault);
    EXPECT_EQ(file.readTopic(1, t), kHelpStatusTopicBase + kHelpDosReadFault);
    EXPECT_EQ(file.topicName(1, name), kHelpStatusTopicBase + kHelpDosReadFault);

    // A text offset past the end, a length past the end, a buffer smaller than a topic.
    std::size_t directory = kHelpHeaderSize + 2 * 3 + 3 + 2 * 2;
    bad = good;
    bad[directory + 3] = 0x7F;
    ASSERT_EQ(file.openBytes(bad), 0);
    EXPECT_EQ(file.readTopic(1, t), kHelpStatusTopicBase + kHelpDosReadFault);
    bad = good;
    bad[directory + 4] = 0xFF;
    ASSERT_EQ(file.openBytes(bad), 0);
    EXPECT_EQ(file.readTopic(1, t), kHelpStatusTopicBase + kHelpDosReadFault);
    bad = good;
    bad[6] = 3, bad[7] = 0;
    ASSERT_EQ(file.openBytes(bad), 0);
    EXPECT_EQ(file.readTopic(1, t), kHelpStatusTopicBase + kHelpDosInvalidData);
    // A name offset past the name table, and a name longer than the table holds.
    bad = good;
    bad[kHelpHeaderSize] = 9;
    ASSERT_EQ(file.openBytes(bad), 0);
    EXPECT_EQ(file.topicName(1, name), kHelpStatusTopicBase + kHelpDosReadFault);
    bad = good;
    bad[kHelpHeaderSize + 6] = 0x80;
    ASSERT_EQ(file.openBytes(bad), 0);
    EXPECT_EQ(file.topicName(1, name), kHelpStatusTopicBase + kHelpDosReadFault);
}

TEST(HelpFileOnDisk, OpensByNameAndReportsAMissingFile) {
    ScratchDir dir;
    HelpFile file;
    EXPECT_EQ(file.open((dir / "BRASK.HLP").string()), kHelpStatusNotFound);
    std::vector<std::uint8_t> bytes = compileHelp(".topic 1 One\nHello\n");
    {
        std::ofstream out(dir / "brask.hlp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(file.open((dir / "BRASK.HLP").string()), 0); // the name's case does not matter
    std::vector<std::uint8_t> t;
    EXPECT_EQ(file.readTopic(1, t), 0);
    EXPECT_EQ(text(t).substr(0, 6), std::string("Hello\0", 6));
}

// ---- The compiler -----------------------------------------------------------------------------

constexpr std::string_view kBook = R"(.rem A small book.
.topic 555 Editor
Press {key F1} for {em help}, {warn not} {{this}}.
See {link Blocks} or {link 7|block seven}
and the {link 0|index}.

.page
Second	page.
.topic 7 Blocks
Blocks are marked with {key Ctrl-K B}.
.index Blocks
.index 555
)";

TEST(HelpCompiler, RoundTripThroughTheReader) {
    HelpBook book;
    std::vector<std::string> errors;
    ASSERT_TRUE(readHelpSource("book.txt", kBook, book, errors));
    ASSERT_TRUE(resolveHelpBook(book, {}, errors)) << errors.front();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(writeHelpFile(book, bytes, errors));
    HelpFile file;
    ASSERT_EQ(file.openBytes(bytes), 0);
    EXPECT_EQ(file.header().topicCount, 555);
    HelpTables tables;
    ASSERT_EQ(file.readTables(tables), 0);
    EXPECT_EQ(tables.index, (std::vector<std::uint16_t>{7, 555}));
    EXPECT_EQ(file.header().indexWidth, 6);
    std::string name;
    EXPECT_EQ(file.topicName(555, name), 0);
    EXPECT_EQ(name, "Editor");
    EXPECT_EQ(file.topicName(100, name), 0);
    EXPECT_EQ(name, "");
    std::vector<std::uint8_t> t;
    EXPECT_EQ(file.readTopic(100, t), kHelpStatusNoTopic);
    for (const HelpSourceTopic& topic : book.topics) {
        ASSERT_EQ(file.readTopic(topic.number, t), 0);
        t.resize(std::min(t.size(), topic.text.size())); // the character after the end marker
        EXPECT_EQ(t, topic.text) << topic.number;
    }
    ASSERT_EQ(file.readTopic(555, t), 0);
    using namespace std::string_literals;
    const std::string expected = "Press \x01"s + "F1\x01 for \x02help\x02, \x03not\x03 {this}.\r"s +
                                 "See \x04\x07\x00\x05"s + "Blocks\x05 or \x04\x07\x00\x05"s +
                                 "block seven\x05\rand the \x04\x00\x00\x05"s + "index\x05.\x0C"s +
                                 "Second  page."s;
    EXPECT_EQ(text(t).substr(0, expected.size()), expected);
    EXPECT_EQ(t[expected.size()], kHelpEnd);
}

TEST(HelpCompiler, NibbleTableAndTheSmallestBuffer) {
    std::vector<std::uint8_t> bytes = compileHelp(
        ".topic 1 A\nzzzzzzzzzzyyyyyyyyxxxxxxwwwwvvv\n.topic 2 B\nqqqqqqqqqqqqqqqqqqqqqqq\n");
    HelpFile file;
    ASSERT_EQ(file.openBytes(bytes), 0);
    const auto& n = file.header().nibbles;
    EXPECT_EQ(n[0], 'q');
    EXPECT_EQ(n[1], 'z');
    EXPECT_EQ(n[2], 'y');
    // The buffer is as small as the rule allows: one byte less and a topic fails to expand.
    std::uint16_t size = file.header().bufferSize;
    std::vector<std::uint8_t> smaller = bytes;
    smaller[kHelpOffBufferSize] = static_cast<std::uint8_t>(size - 1);
    smaller[kHelpOffBufferSize + 1] = static_cast<std::uint8_t>((size - 1) >> 8);
    ASSERT_EQ(file.openBytes(smaller), 0);
    std::vector<std::uint8_t> t;
    int failures = 0;
    for (std::uint16_t topic : {1, 2})
        failures += file.readTopic(topic, t) != 0;
    EXPECT_GT(failures, 0);
}

TEST(HelpCompiler, SourceErrorsNameTheLine) {
    const std::string longLine(52, 'x');
    std::string manyPages = ".topic 1 A\n";
    for (int i = 0; i < 21; ++i)
        manyPages += "p\n.page\n";
    std::string manyRefs = ".topic 1 A\n";
    for (int i = 0; i < 51; ++i)
        manyRefs += i % 6 == 5 ? "{link 1|r}\n" : "{link 1|r} ";
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"text\n.topic 1 A\n", "test.txt:1: text before the first .topic"},
        {".topic 1 A\n.frobnicate\n", "test.txt:2: unknown directive .frobnicate"},
        {".topic x A\n", "test.txt:1: .topic needs a number"},
        {".topic 1 A\n{link Nowhere}\n", "test.txt:2: no topic named \"Nowhere\""},
        {".topic 1 A\n.topic 1 B\n", "topic 1 defined twice"},
        {".topic 1 A\n.topic 2 a\n", "topic name \"a\" used twice"},
        {".topic 1 A\n{bold x}\n", "unknown markup {bold ...}"},
        {".topic 1 A\n{key x\n", "{ without }"},
        {".topic 1 A\n{link 9}\n", "refers to topic 9, which does not exist"},
        {".topic 1 A\n.index 3\n", "index: no topic 3"},
        {".topic 1 A\n" + longLine + "\n", "has a line of 52 characters; the window shows 51"},
        {manyPages, "fills 21 pages; at most 20 can be shown"},
        {".topic 1 A\nfirst\n" + std::string(14, '\n') + "last\n",
         "page 1 has more than 14 rows: \"first\"; put a .page in it"},
        {manyRefs, "has more than 50 cross-references"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors = helpErrors(c.source);
        ASSERT_FALSE(errors.empty()) << c.message;
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
}

// The help that ships: the editor's page is there, the Topic Index lists every topic, and every
// cross-reference leads to the index or to a topic with text.
TEST(ShippedHelp, TheIndexListsEveryTopicAndEveryReferenceLeadsToOne) {
    HelpFile file;
    ASSERT_EQ(file.openBytes(builtInHelpFile()), 0);
    HelpTables tables;
    ASSERT_EQ(file.readTables(tables), 0);
    std::vector<std::uint8_t> t;
    ASSERT_EQ(file.readTopic(555, t), 0);
    for (std::uint16_t topic = 1; topic <= file.header().topicCount; ++topic) {
        if (file.readTopic(topic, t) != 0) continue;
        std::string name;
        EXPECT_EQ(file.topicName(topic, name), 0);
        EXPECT_TRUE(std::find(tables.index.begin(), tables.index.end(), topic) !=
                    tables.index.end())
            << "not in the index: " << topic << " " << name;
        for (const HelpReference& ref : layoutHelpTopic(t, 14).references) {
            std::vector<std::uint8_t> target;
            EXPECT_TRUE(ref.target == 0 || file.readTopic(ref.target, target) == 0)
                << name << " leads to " << ref.target;
        }
    }
}

} // namespace
} // namespace brask
