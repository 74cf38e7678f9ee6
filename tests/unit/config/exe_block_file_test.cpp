// The marked-block file: the backward chunked marker search at every kind of position, and the
// replacement by copy and rename that keeps the mode and never damages the file.
#include "config/exe_block_file.h"

#include "config_test_files.h"
#include "platform/dos_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace brask {
namespace {

// The hex escape stops at M, which is no hex digit, so the marker is four bytes long, matching the
// literal 4 that the tests pass to findMarker.
const std::string kMarker = "\x03MRK"; // any byte run serves: the search knows no marker

// A file of `size` filler bytes with the marker at each given position.
std::string fileWithMarkers(std::size_t size, std::initializer_list<std::size_t> positions) {
    // The filler byte does not occur in the marker, so no match can arise except where a marker
    // was placed.
    std::string bytes(size, '.');
    // A position must leave room for all four bytes: with p + 4 above size, replace would lengthen
    // the string, and with p above size it would throw.
    for (std::size_t p : positions)
        bytes.replace(p, kMarker.size(), kMarker);
    return bytes;
}

struct FindCase {
    const char* what;
    std::size_t size;
    std::vector<std::size_t> markers;
    // Bytes at the file's end that the search leaves out: 20 of 3000 ends the searched range at
    // 2980, so a marker at 2990 is passed over.
    std::uint32_t fromEnd;
    bool found;
    // Compared on a miss too, where 0 is expected; only `found` tells that apart from a marker at
    // offset 0.
    std::uint32_t position;
};

TEST(ExeBlockFileFind, FindsTheMarkerNearestTheEndByChunk) {
    constexpr std::uint16_t buf = 512;
    constexpr std::size_t size = 3000;
    // Neighbouring chunks share four bytes, so a marker across a boundary lies whole in one of
    // them. With 512-byte chunks starting at 2488 and 1980, a marker at 2486 fills 2486 to 2489,
    // and the second chunk reaches 2491.
    constexpr std::size_t step = buf - 4;
    const std::size_t firstChunk = size - buf;         // 2488: start of the last 512 bytes
    const std::size_t secondChunk = firstChunk - step; // 1980
    // Within one chunk the lower marker wins: 2600 and 2900 both lie in 2488 to 2999. Across
    // chunks the later one wins, as 2000 is met before the search gets down to 100. A distance of
    // 18 ends the range at 2982, inside the marker at 2980 to 2983, so that one is missed.
    const FindCase cases[] = {
        {"at the very end", size, {size - 4}, 0, true, size - 4},
        {"at the start of the first chunk", size, {firstChunk}, 0, true, 2488},
        {"straddling the first boundary", size, {firstChunk - 2}, 0, true, 2486},
        {"just before the first chunk", size, {firstChunk - 4}, 0, true, 2484},
        {"straddling the second boundary", size, {secondChunk - 1}, 0, true, 1979},
        {"at offset 0", size, {0}, 0, true, 0},
        {"short file", 10, {3}, 0, true, 3},
        {"two in one chunk: the lower", size, {2600, 2900}, 0, true, 2600},
        {"two chunks: the one nearer the end", size, {100, 2000}, 0, true, 2000},
        {"start distance skips the last", size, {100, 2990}, 20, true, 100},
        {"start distance cuts a marker", size, {2980}, 18, false, 0},
        {"absent", size, {}, 0, false, 0},
        {"distance beyond the file", 100, {10}, 200, false, 0},
    };
    ScratchDir dir;
    for (const FindCase& c : cases) {
        std::string bytes(c.size, '.');
        for (std::size_t p : c.markers)
            bytes.replace(p, kMarker.size(), kMarker);
        writeFileBytes(dir / "f", bytes);
        ExeBlockFile file;
        ASSERT_EQ(file.open(dir / "f", BlockFileTime::system, buf), dosOk) << c.what;
        EXPECT_EQ(file.findMarker(kMarker.data(), 4, c.fromEnd), c.found) << c.what;
        EXPECT_EQ(file.foundPosition(), c.position) << c.what;
        EXPECT_EQ(file.close(), dosOk);
    }
}

TEST(ExeBlockFileFind, EveryPositionOfABigFileIsFound) {
    // Walk the marker over several chunk boundaries of the editor's own buffer size.
    ScratchDir dir;
    constexpr std::size_t size = 3 * 4096;
    // p takes 4080, 8169 and 12258. The highest start is 12258 + 11 = 12269, whose marker ends
    // before 12288, so the file keeps its size.
    for (std::size_t p = 4096 - 16; p < 3 * 4096 - 4; p += 4089) {
        for (std::size_t d = 0; d < 12; ++d) {
            writeFileBytes(dir / "f", fileWithMarkers(size, {p + d}));
            ExeBlockFile file;
            ASSERT_EQ(file.open(dir / "f", BlockFileTime::system, 4096), dosOk);
            ASSERT_TRUE(file.findMarker(kMarker.data(), 4, 0)) << p + d;
            EXPECT_EQ(file.foundPosition(), p + d);
            file.close();
        }
    }
}

TEST(ExeBlockFileOpen, RefusesSmallBuffersAndMissingFiles) {
    ScratchDir dir;
    writeFileBytes(dir / "f", "abc");
    ExeBlockFile file;
    // The file exists, so the buffer size alone causes this refusal; 512 is accepted by other
    // tests here.
    EXPECT_EQ(file.open(dir / "f", BlockFileTime::system, 511), dosNotEnoughMemory);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.open(dir / "none", BlockFileTime::system, 4096), dosFileNotFound);
    EXPECT_FALSE(file.isOpen());
    // A directory exists but is no program file, hence access denied and not file not found.
    EXPECT_EQ(file.open(dir.path().string(), BlockFileTime::system, 4096), dosAccessDenied);
    EXPECT_FALSE(file.isOpen());
}

TEST(ExeBlockFileWrite, ReplacesBytesInACopyKeepingTheMode) {
    ScratchDir dir;
    std::string bytes = fileWithMarkers(10000, {6000});
    writeFileBytes(dir / "prog", bytes);
    ::chmod((dir / "prog").c_str(), 0751);
    ::symlink("prog", (dir / "link").c_str());

    ExeBlockFile file;
    ASSERT_EQ(file.open(dir / "link", BlockFileTime::system, 4096), dosOk);
    ASSERT_TRUE(file.findMarker(kMarker.data(), 4, 0));
    // The offset counts from the file's start: 6000 + 4 = 6004, the first byte behind the marker.
    EXPECT_TRUE(file.writeAt(file.foundPosition() + 4, "NEW", 3));
    EXPECT_EQ(file.close(), dosOk);

    // Three bytes replace three, so comparing the whole file also shows that nothing else moved or
    // changed.
    bytes.replace(6004, 3, "NEW");
    EXPECT_EQ(readFileBytes(dir / "prog"), bytes);
    EXPECT_EQ(test::fileMode(dir / "prog"), 0751u);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the program file.
    ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)); // written through the link, which stays a link
}

TEST(ExeBlockFileWrite, RefusalsLeaveTheFileWhole) {
    ScratchDir dir;
    std::string bytes = fileWithMarkers(2000, {10});
    writeFileBytes(dir / "prog", bytes);
    ExeBlockFile file;
    ASSERT_EQ(file.open(dir / "prog", BlockFileTime::system, 4096), dosOk);
    // 1998 + 3 = 2001, one byte past the end of the 2000-byte file.
    EXPECT_FALSE(file.writeAt(1998, "XYZ", 3)); // would grow the file
    EXPECT_EQ(file.status(), kBlockFileIoError + dosWriteFault);
    EXPECT_EQ(file.foundPosition(), 0u);
    file.close();

    ::chmod((dir / "prog").c_str(), 0555); // read-only: stays as it is
    // Opening a read-only file succeeds; the refusal comes only with the write.
    ASSERT_EQ(file.open(dir / "prog", BlockFileTime::system, 4096), dosOk);
    EXPECT_FALSE(file.writeAt(0, "XYZ", 3));
    EXPECT_EQ(file.status(), kBlockFileIoError + dosAccessDenied);
    file.close();
    // `bytes` still holds the original content, so this covers both refused writes.
    EXPECT_EQ(readFileBytes(dir / "prog"), bytes);
    EXPECT_EQ(test::fileMode(dir / "prog"), 0555u);
}

TEST(ExeBlockFileWrite, TimeOptionRestoresTheOldDate) {
    ScratchDir dir;
    writeFileBytes(dir / "prog", fileWithMarkers(100, {50}));
    // Access and modification time, as seconds and nanoseconds, far enough back that a fresh write
    // time could not be mistaken for them.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, (dir / "prog").c_str(), old, 0);
    ExeBlockFile file;
    ASSERT_EQ(file.open(dir / "prog", BlockFileTime::restore, 512), dosOk);
    ASSERT_TRUE(file.writeAt(0, "A", 1));
    // The date is checked only after close, once the file is finished.
    EXPECT_EQ(file.close(), dosOk);
    struct stat st;
    ASSERT_EQ(::stat((dir / "prog").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // If the read fails, index 0 of the empty string is a null character, so the check fails
    // without reading out of bounds.
    EXPECT_EQ(readFileBytes(dir / "prog").value_or("")[0], 'A');
}

} // namespace
} // namespace brask
