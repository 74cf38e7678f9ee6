// File services on real files: DOS error numbers, the case-insensitive fallback, rename rules.
#include "platform/file_ops.h"

#include "platform/dos_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brask {
namespace {

// Runs DosFile and the free file functions against a scratch directory and compares their results
// with DOS error numbers. Failures come back as return values, while positions, sizes and found
// names arrive through reference arguments. The tests go from opening and plain input and output
// to the name lookup that ignores case, then to renaming, deleting and changing directory, and end
// with attributes and packed dates.
TEST(FileOps, OpenFailuresGiveDosErrors) {
    ScratchDir dir;
    writeFileBytes(dir / "file", "x");
    mkdir((dir / "sub").c_str(), 0755);
    const std::pair<std::string, int> cases[] = {
        {dir / "missing.txt", dosFileNotFound},
        {dir / "nodir/missing.txt", dosPathNotFound},
        {dir / "file/inside.txt", dosPathNotFound},
        {dir / "sub", dosAccessDenied},
    };
    for (const auto& [path, error] : cases) {
        DosFile f;
        EXPECT_EQ(f.open(path, OpenMode::read), error) << path;
        EXPECT_FALSE(f.isOpen());
        EXPECT_FALSE(fileExists(path));
    }
    DosFile f;
    EXPECT_EQ(f.create(dir / "nodir/new"), dosPathNotFound);
    size_t got = 0;
    EXPECT_EQ(f.read(nullptr, 0, got), dosInvalidHandle);
}

TEST(FileOps, ReadWriteSeekSize) {
    ScratchDir dir;
    DosFile f;
    ASSERT_EQ(f.create(dir / "data"), dosOk);
    ASSERT_EQ(f.write("hello world", 11), dosOk);
    std::int64_t pos = 0, size = 0;
    ASSERT_EQ(f.seek(6, SeekFrom::start, pos), dosOk);
    EXPECT_EQ(pos, 6);
    ASSERT_EQ(f.close(), dosOk);
    // The first close gave up the handle, so a second one is an error and not a silent success.
    EXPECT_EQ(f.close(), dosInvalidHandle);

    ASSERT_EQ(f.open(dir / "data", OpenMode::readWrite), dosOk);
    ASSERT_EQ(f.size(size), dosOk);
    EXPECT_EQ(size, 11);
    char buf[32];
    size_t got = 0;
    // Five back from the end of 11 bytes is position 6. The read asks for 32 bytes and gets 5,
    // which is no error; got tells how much of buf is valid.
    ASSERT_EQ(f.seek(-5, SeekFrom::end, pos), dosOk);
    ASSERT_EQ(f.read(buf, sizeof buf, got), dosOk);
    EXPECT_EQ(std::string(buf, got), "world");

    DosFile full;
    // /dev/full opens normally but fails each write with ENOSPC, which gives a write fault without
    // filling a disk.
    ASSERT_EQ(full.open("/dev/full", OpenMode::write), dosOk);
    EXPECT_EQ(full.write("x", 1), dosWriteFault);
    EXPECT_FALSE(full.isTerminal());
    EXPECT_FALSE(isTerminalDevice("/dev/null"));
    EXPECT_FALSE(isTerminalDevice(dir / "data"));
}

TEST(FileOps, CaseInsensitiveFallbackNeedsOneMatch) {
    ScratchDir dir;
    writeFileBytes(dir / "prog.pas", "unique");
    // The twins and the two spellings of exact.h are separate files only on a case-sensitive file
    // system, which this test needs.
    writeFileBytes(dir / "Twin.c", "1");
    writeFileBytes(dir / "twin.C", "2");
    writeFileBytes(dir / "Exact.h", "exact");
    writeFileBytes(dir / "exact.h", "other");
    std::string found;
    ASSERT_TRUE(findExistingName(dir / "PROG.PAS", found));
    EXPECT_EQ(found, dir / "prog.pas");
    EXPECT_FALSE(findExistingName(dir / "TWIN.C", found)); // ambiguous
    ASSERT_TRUE(findExistingName(dir / "Exact.h", found)); // the exact name wins
    EXPECT_EQ(found, dir / "Exact.h");
    EXPECT_FALSE(findExistingName(dir / "none.pas", found));

    DosFile f;
    ASSERT_EQ(f.open(dir / "Prog.Pas", OpenMode::read), dosOk);
    // The file object keeps the name found on disk, not the spelling asked for.
    EXPECT_EQ(f.name(), dir / "prog.pas");
    EXPECT_EQ(f.open(dir / "TWIN.C", OpenMode::read), dosFileNotFound);
    EXPECT_TRUE(fileExists(dir / "PROG.PAS"));
    FileInfo info;
    ASSERT_EQ(getFileInfo(dir / "PROG.PAS", info), dosOk);
    EXPECT_EQ(info.size, 6);

    // In the current directory, without a directory part.
    std::string cwd;
    // The current directory belongs to the whole process, so it is saved and put back. The check
    // in between is an EXPECT, so its failure does not skip the way back.
    ASSERT_EQ(currentDirectory(cwd), dosOk);
    ASSERT_EQ(changeDirectory(dir.path().string()), dosOk);
    EXPECT_TRUE(fileExists("PROG.PAS"));
    ASSERT_EQ(changeDirectory(cwd), dosOk);
}

TEST(FileOps, DeleteRenameAndDirectories) {
    ScratchDir dir;
    writeFileBytes(dir / "a", "A");
    writeFileBytes(dir / "b", "B");
    mkdir((dir / "sub").c_str(), 0755);
    // POSIX rename would replace an existing target without asking, so the refusal has to come
    // from renameFile.
    EXPECT_EQ(renameFile(dir / "a", dir / "b"), dosAccessDenied); // never replaces
    EXPECT_EQ(readFileBytes(dir / "b"), "B");
    EXPECT_EQ(renameFile(dir / "a", dir / "c"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "c"), "A");
    EXPECT_EQ(renameFile(dir / "a", dir / "d"), dosFileNotFound);
    EXPECT_EQ(deleteFile(dir / "c"), dosOk);
    EXPECT_EQ(deleteFile(dir / "c"), dosFileNotFound);
    EXPECT_EQ(deleteFile(dir / "nodir/c"), dosPathNotFound);
    EXPECT_EQ(deleteFile(dir / "sub"), dosAccessDenied);
    EXPECT_EQ(changeDirectory(dir / "nodir"), dosPathNotFound);
    // A plain file given as a directory counts as a path not found, not as access denied.
    EXPECT_EQ(changeDirectory(dir / "b"), dosPathNotFound);
}

TEST(FileOps, AttributesAndDosTime) {
    ScratchDir dir;
    writeFileBytes(dir / ".hidden", "h");
    mkdir((dir / "sub").c_str(), 0755);
    FileInfo info;
    ASSERT_EQ(getFileInfo(dir / ".hidden", info), dosOk);
    EXPECT_EQ(info.attributes, attrArchive | attrHidden);
    ASSERT_EQ(getFileInfo(dir / "sub", info), dosOk);
    EXPECT_EQ(info.attributes, attrDirectory);
    // The name ".." starts with a dot but does not get the hidden attribute.
    EXPECT_EQ(dosAttributes("x", false, true, false), attrArchive | attrReadOnly);
    EXPECT_EQ(dosAttributes("..", true, false, true), attrDirectory);

    // tm_year counts from 1900 and tm_mon from 0, so 95 and 5 mean June 1995. A tm_isdst of -1
    // lets mktime work out daylight saving for the local zone.
    struct tm tm {};
    tm.tm_year = 95; // 1995-06-15 13:45:30 local time
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 30;
    tm.tm_isdst = -1;
    std::uint32_t packed = packDosDateTime(mktime(&tm));
    // The date is in the high word: years since 1980 (15), month 6, day 15. The low word stores
    // seconds in steps of two, so 30 becomes 15.
    EXPECT_EQ(packed >> 16, (15u << 9) | (6u << 5) | 15u);
    EXPECT_EQ(packed & 0xFFFF, (13u << 11) | (45u << 5) | 15u);
    EXPECT_EQ(packDosDateTime(0) >> 16, (1u << 5) | 1u); // before 1980: 1980-01-01
}

} // namespace
} // namespace brask
