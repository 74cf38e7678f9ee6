// Line-end detection and conversion between file bytes and the buffer format.
#include "platform/text_file.h"

#include "platform/dos_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// Checks that text read in either line-end style reaches the buffer with CR LF ends and goes back
// to disk as the bytes it came from. A table drives the conversions alone: a DOS text passes
// unchanged, a Linux one gains a CR before each LF. The later tests take the same path through
// real files in a scratch directory, where the style found on reading has to be handed back on
// writing.
struct Conversion {
    const char* what;
    std::string file;
    LineEndStyle style;
    std::string buffer;
};

TEST(TextFile, DetectAndConvertTable) {
    const LineEndStyle dos = LineEndStyle::dosText, lin = LineEndStyle::linuxText;
    const Conversion cases[] = {
        {"empty", "", lin, ""},
        {"dos", "a\r\nb\r\n\x1a", dos, "a\r\nb\r\n\x1a"},
        {"linux", "a\nb\n", lin, "a\r\nb\r\n"},
        {"linux no final LF", "a\nb", lin, "a\r\nb"},
        {"mixed counts as dos", "a\r\nb\nc", dos, "a\r\nb\nc"},
        {"one line", "abc", lin, "abc"},
        {"one line with ctrl-z", "abc\x1a", dos, "abc\x1a"},
        {"lone CR is kept", "a\rb\n", lin, "a\rb\r\n"},
        {"blank lines", "\n\n", lin, "\r\n\r\n"},
        {"linux with ctrl-z inside",
         "a\n\x1a"
         "b\n",
         lin,
         "a\r\n\x1a"
         "b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detectLineEnds(c.file), c.style);
        EXPECT_EQ(toBufferText(c.file, c.style), c.buffer);
        // The size is asked for separately and must agree with the conversion: "a\nb\n" is 4 bytes
        // in the file and 6 in the buffer.
        EXPECT_EQ(bufferTextSize(c.file, c.style), c.buffer.size());
        // Reading and writing back gives the file's own bytes.
        EXPECT_EQ(toFileBytes(c.buffer, c.style), c.file);
    }
}

// Only a Ctrl-Z at the very end is dropped, and only for Linux style; a CR with no LF after it is
// not a line end and stays.
TEST(TextFile, LinuxFileIsWrittenWithoutFinalCtrlZ) {
    EXPECT_EQ(toFileBytes("a\r\nb\r\n\x1a", LineEndStyle::linuxText), "a\nb\n");
    EXPECT_EQ(toFileBytes("\x1a", LineEndStyle::linuxText), "");
    EXPECT_EQ(toFileBytes("\x1a", LineEndStyle::dosText), "\x1a");
    EXPECT_EQ(toFileBytes("x\r", LineEndStyle::linuxText), "x\r");
}

TEST(TextFile, ReadWholeFileRemembersStyleAndRoundTrips) {
    ScratchDir dir;
    writeFileBytes(dir / "unix.c", "int a;\nint b;\n");
    writeFileBytes(dir / "dos.asm", "mov ax,1\r\n\x1a");
    TextFileRead in;
    ASSERT_EQ(readTextFile(dir / "unix.c", in), dosOk);
    EXPECT_TRUE(in.exists);
    EXPECT_EQ(in.style, LineEndStyle::linuxText);
    EXPECT_EQ(in.text, "int a;\r\nint b;\r\n");
    // The size on disk; the text itself has grown to 16.
    EXPECT_EQ(in.fileSize, 14);
    ASSERT_EQ(writeTextFile(dir / "unix.c", in.text + "x\r\n\x1a", in.style), dosOk);
    EXPECT_EQ(readFileBytes(dir / "unix.c"), "int a;\nint b;\nx\n");

    ASSERT_EQ(readTextFile(dir / "DOS.ASM", in), dosOk); // found ignoring case
    EXPECT_EQ(in.name, dir / "dos.asm");
    EXPECT_EQ(in.style, LineEndStyle::dosText);
    EXPECT_EQ(in.text, "mov ax,1\r\n\x1a");
}

TEST(TextFile, MissingFileIsAnEmptyLinuxText) {
    ScratchDir dir;
    TextFileRead in;
    // The error still leaves a usable result, so a new file can start from it.
    EXPECT_EQ(readTextFile(dir / "new.txt", in), dosFileNotFound);
    EXPECT_FALSE(in.exists);
    EXPECT_EQ(in.style, LineEndStyle::linuxText);
    EXPECT_TRUE(in.text.empty());
    EXPECT_EQ(readTextFile(dir / "nodir/new.txt", in), dosPathNotFound);
}

TEST(TextFile, ReadStopsAtTheLimit) {
    ScratchDir dir;
    writeFileBytes(dir / "big", std::string(1000, 'x'));
    TextFileRead in;
    // Stopping at the limit is not an error; only fileSize shows that 900 bytes were left out.
    ASSERT_EQ(readTextFile(dir / "big", in, 100), dosOk);
    EXPECT_EQ(in.text.size(), 100u);
    EXPECT_EQ(in.fileSize, 1000);
}

} // namespace
} // namespace brask
