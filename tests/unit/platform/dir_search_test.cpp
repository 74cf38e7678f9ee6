// DOS-style masks and the find-first/next search with its attribute rules.
#include "platform/dir_search.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "support/ordinary_user.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace brask {
namespace {

// Checks matchesMask by itself on a table of names, then runs DirSearch over real directories. The
// search helper drives findFirst and findNext to the end and gathers names and attributes in a
// map, so the checks do not depend on the order in which the file system lists entries. Tests that
// need one entry's details, or an error other than the end of the list, use DirSearch directly.
TEST(Masks, MatchTable) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Case is ignored, "*.*" also takes names without a dot, and "*." takes only those. A "?"
    // stands for exactly one character, so "a?" refuses "a". A leading dot gets no special
    // treatment here; hiding such names is left to the search attributes.
    const Case cases[] = {
        {"prog.pas", "*.PAS", true},
        {"PROG.PAS", "*.pas", true},
        {"prog.pasx", "*.PAS", false},
        {"a.b.pas", "*.PAS", true},
        {"README", "*.*", true},
        {".profile", "*.*", true},
        {"README", "*", true},
        {"x.c", "*", true},
        {"README", "*.", true},
        {"x.c", "*.", false},
        {"PROG", "PROG.*", true},
        {"prog.asm", "PROG.*", true},
        {"prog1.asm", "PROG?.ASM", true},
        {"prog.asm", "PROG?.ASM", false},
        {"test.c", "T*", true},
        {"best.c", "T*", false},
        {"x.cpp", "*.c*", true},
        {"x.h", "*.c*", false},
        {"Makefile", "makefile", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"..", "*.*", true},
        {"..", "*.PAS", false},
        {".profile", ".*", true},
        {".hidden.asm", ".h*", true},
        {".hidden.asm", "*.ASM", true},
        {"prog.asm", ".*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

std::map<std::string, int> search(const std::string& pathMask, std::uint8_t attributes,
                                  int* firstError = nullptr) {
    std::map<std::string, int> found;
    DirSearch s;
    DirEntry e;
    int error = s.findFirst(pathMask, attributes, e);
    if (firstError != nullptr) *firstError = error;
    for (; error == dosOk; error = s.findNext(e))
        found[e.name] = e.attributes;
    // A mask that matches nothing passes too, since findFirst then returns dosNoMoreFiles itself.
    // A missing directory would fail here.
    EXPECT_EQ(error, dosNoMoreFiles);
    return found;
}

TEST(DirSearch, AttributesDecideWhatIsListed) {
    ScratchDir dir;
    for (const char* name : {"a.pas", "B.PAS", "c.txt", "noext", ".hidden"})
        writeFileBytes(dir / name, "x");
    mkdir((dir / "sub.d").c_str(), 0755);
    // The target is relative to the link's own directory. The link is later listed as a directory,
    // like its target.
    ASSERT_EQ(symlink("sub.d", (dir / "linkdir").c_str()), 0);

    using M = std::map<std::string, int>;
    // With attributes 0 only ordinary files come back: no directories, no link to one, and no dot
    // names.
    EXPECT_EQ(search(dir / "*.PAS", 0), (M{{"a.pas", 0x20}, {"B.PAS", 0x20}}));
    EXPECT_EQ(search(dir / "*.*", 0),
              (M{{"a.pas", 0x20}, {"B.PAS", 0x20}, {"c.txt", 0x20}, {"noext", 0x20}}));
    // A path ending in a slash lists everything. Here .hidden has 0x22, the archive bit 0x20 plus
    // the hidden bit 0x02, while "." and ".." are plain directories despite their dots.
    EXPECT_EQ(search(dir.path().string() + "/", 0x3F), (M{{".", 0x10},
                                                          {"..", 0x10},
                                                          {".hidden", 0x22},
                                                          {"a.pas", 0x20},
                                                          {"B.PAS", 0x20},
                                                          {"c.txt", 0x20},
                                                          {"noext", 0x20},
                                                          {"sub.d", 0x10},
                                                          {"linkdir", 0x10}}));
    EXPECT_EQ(search(dir / "*.D", attrDirectory), (M{{"sub.d", 0x10}}));

    int error = 0;
    EXPECT_TRUE(search(dir / "*.ZZZ", 0x3F, &error).empty());
    EXPECT_EQ(error, dosNoMoreFiles);
    DirSearch s;
    DirEntry e;
    EXPECT_EQ(s.findFirst(dir / "nodir/*.*", 0x3F, e), dosPathNotFound);
    // After a failed findFirst there is nothing to continue, so findNext reports the end of the
    // list.
    EXPECT_EQ(s.findNext(e), dosNoMoreFiles);
}

TEST(DirSearch, RootHasNoParentEntryAndSizesAreReported) {
    auto root = search("/*.*", 0x3F);
    EXPECT_EQ(root.count("."), 0u);
    EXPECT_EQ(root.count(".."), 0u);
    // If tmp were not listed, the index would insert 0 and the comparison would fail.
    EXPECT_EQ(root["tmp"], 0x10);

    ScratchDir dir;
    writeFileBytes(dir / "five", "12345");
    DirSearch s;
    DirEntry e;
    // A mask without wildcards works as a lookup, and the entry carries the name as spelled on
    // disk.
    ASSERT_EQ(s.findFirst(dir / "FIVE", 0, e), dosOk);
    EXPECT_EQ(e.name, "five");
    EXPECT_EQ(e.size, 5);
    EXPECT_GT(e.modified, 0);
}

TEST(DirSearch, ReadOnlyFilesAsUser) {
    // Root can write a file whatever its mode says, so the read-only attribute is checked as an
    // ordinary user.
    if (!ordinaryUser()) GTEST_SKIP() << "no ordinary user to run as";
    ScratchDir dir;
    writeFileBytes(dir / "ro", "x");
    chmod((dir / "ro").c_str(), 0444);
    giveToOrdinaryUser(dir.path());
    auto check = [&] { EXPECT_EQ(search(dir / "ro", 0)["ro"], attrArchive | attrReadOnly); };
    EXPECT_AS_ORDINARY_USER(check());
}

} // namespace
} // namespace brask
