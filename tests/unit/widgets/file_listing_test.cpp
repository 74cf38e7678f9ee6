// The file picker's listing: which entries a mask lists and in which order, directories named by
// the mask, hidden names, an unreadable or missing directory, the cell texts of long names and
// the header of long masks.
#include "widgets/file_listing.h"

#include "platform/dos_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace brask {
namespace {

namespace fs = std::filesystem;

// Flattens a listing to its cell texts, so one comparison checks the names, their order and the
// slash behind directories.
std::vector<std::string> cells(const FileListing& listing) {
    std::vector<std::string> out;
    for (const ListedEntry& e : listing.entries)
        out.push_back(entryCellText(e));
    return out;
}

class FileListingTest : public testing::Test {
protected:
    // The names mix upper and lower case, with and without extension, hidden and visible. zeta
    // stays empty, so listing it shows what appears without files. Each test gets a new fixture
    // and so its own tree.
    FileListingTest() {
        for (const char* f : {"PROG.ASM", "b.asm", "a.ASM", "notes", "x.pas", ".hidden.asm"})
            writeFileBytes(dir_ / f, "x");
        for (const char* d : {"zeta", "Alpha", ".git"})
            fs::create_directory(dir_ / d);
    }
    std::string root() const { return dir_.path().string() + "/"; }
    ScratchDir dir_;
};

TEST_F(FileListingTest, MasksListDirectoriesFirstThenMatchingFilesByName) {
    struct Case {
        std::string mask;
        std::vector<std::string> cells;
        std::size_t firstFile;
    };
    const std::vector<std::string> dirs = {"../", "Alpha/", "zeta/"};
    auto plus = [&](std::vector<std::string> files) {
        std::vector<std::string> all = dirs;
        all.insert(all.end(), files.begin(), files.end());
        return all;
    };
    // Matching ignores case but sorting goes by byte value: 'P' (0x50) comes before 'a' (0x61), so
    // PROG.ASM precedes a.ASM. "*.*" also takes "notes", which has no dot, and "*." takes only
    // that. Names with a leading dot appear just for the mask ".*", which brings in .git/ as well,
    // making four directories.
    const Case cases[] = {
        {root() + "*.asm", plus({"PROG.ASM", "a.ASM", "b.asm"}), 3},
        {root() + "*.*", plus({"PROG.ASM", "a.ASM", "b.asm", "notes", "x.pas"}), 3},
        {root() + "*.", plus({"notes"}), 3},
        {root() + "", plus({"PROG.ASM", "a.ASM", "b.asm", "notes", "x.pas"}), 3},
        {dir_.path().string(), plus({"PROG.ASM", "a.ASM", "b.asm", "notes", "x.pas"}), 3},
        {root() + ".*", {"../", ".git/", "Alpha/", "zeta/", ".hidden.asm"}, 4},
        {root() + "*.c", dirs, 3},
        {root() + "zeta/*.asm", {"../"}, 1},
    };
    for (const Case& c : cases) {
        FileListing listing = listFiles(c.mask);
        EXPECT_EQ(listing.error, 0) << c.mask;
        EXPECT_EQ(cells(listing), c.cells) << c.mask;
        // firstFile is a zero-based index equal to the number of directories, even when no file
        // follows: 3 for "*.c".
        EXPECT_EQ(listing.firstFile, c.firstFile) << c.mask;
    }
}

TEST_F(FileListingTest, TheDirectoryPartBecomesAWholePath) {
    // Relative masks below start from zeta, so "../Alpha/../" climbs to the root of the scratch
    // tree.
    CurrentDirectory here(dir_.path() / "zeta");
    ListingMask m = normaliseMask("../Alpha/../*.ASM");
    EXPECT_EQ(m.listDir, root());
    EXPECT_EQ(m.filePart, "*.ASM");
    EXPECT_EQ(normaliseMask("").text(), root() + "zeta/*.*");
    EXPECT_EQ(normaliseMask("..").text(), root() + "*.*"); // a directory: all of it
    EXPECT_EQ(normaliseMask("/").text(), "/*.*");
    // A directory that does not exist is kept as written.
    EXPECT_EQ(normaliseMask("nowhere/*.c").text(), root() + "zeta/nowhere/*.c");
    EXPECT_EQ(listFiles("nowhere/*.c").error, dosPathNotFound);
    // A slash at the end of the first cell shows that it is a directory.
    EXPECT_EQ(cells(listFiles("/")).front().back(), '/'); // the root lists no parent
    EXPECT_NE(cells(listFiles("/")).front(), "../");
}

TEST_F(FileListingTest, AnUnreadableDirectoryListsNothing) {
    EXPECT_EQ(listFiles(root() + "notes/*.*").error, dosPathNotFound); // a file, not a directory
    // Permission bits do not stop the superuser, so the denied case cannot be produced then; the
    // check above has already run.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    fs::permissions(dir_ / "zeta", fs::perms::none);
    FileListing listing = listFiles(root() + "zeta/*.*");
    EXPECT_EQ(listing.error, dosAccessDenied);
    EXPECT_TRUE(listing.entries.empty());
    // The EXPECT checks do not leave the test when they fail, so the owner's rights come back in
    // either case.
    fs::permissions(dir_ / "zeta", fs::perms::owner_all);
}

// A cell holds 13 characters. A 14-character file name keeps 12 and the mark; a 13-character
// directory name keeps 11, as the mark and the slash need room.
TEST(FileListingText, LongNamesAreCutWithAMarkAndLongMasksInTheMiddle) {
    EXPECT_EQ(entryCellText({"exactly13.txt", false}), "exactly13.txt");
    EXPECT_EQ(entryCellText({"fourteen14.txt", false}), "fourteen14.t\xAF");
    EXPECT_EQ(entryCellText({"twelve_chars", true}), "twelve_chars/");
    EXPECT_EQ(entryCellText({"thirteen_char", true}), "thirteen_ch\xAF/");
    // The two bytes of the accented letter become the single screen byte 0x82, and the euro sign,
    // which has no such byte, becomes '?'.
    EXPECT_EQ(entryCellText({"caf\xC3\xA9_\xE2\x82\xAC.txt", false}), "caf\x82_?.txt"); // UTF-8
    EXPECT_EQ(entryCellText({"raw\xE9.txt", false}), "raw\xE9.txt"); // not UTF-8: bytes as they are
    EXPECT_EQ(pickerHeaderText("/src/*.ASM"), " /src/*.ASM ");
    EXPECT_EQ(pickerHeaderText(std::string(28, 'm')), " " + std::string(28, 'm') + " ");
    // The 43 characters shrink to 28: the first 2, three dots and the last 23, with a space on
    // each side.
    EXPECT_EQ(pickerHeaderText("/home/someone/projects/very/long/path/*.PAS"),
              " /h...ts/very/long/path/*.PAS ");
}

} // namespace
} // namespace brask
