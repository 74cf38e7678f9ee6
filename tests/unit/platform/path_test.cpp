// Path rules and the errno table: tables of cases.
#include "platform/dos_error.h"
#include "platform/path.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace brask {
namespace {

// Checks the path functions on strings and the mapping from errno values to DOS error numbers.
// Most cases need no files: fullPath and joinPath only put text together, and the name functions
// only cut it apart. The exceptions are the one-argument fullPath, which depends on the current
// directory, and dosErrorForPath, whose answer depends on which directories exist.
TEST(PathRules, FullPathAndJoin) {
    EXPECT_EQ(fullPath("PROG.ASM", "/home/u"), "/home/u/PROG.ASM");
    EXPECT_EQ(fullPath("PROG.ASM", "/"), "/PROG.ASM");
    EXPECT_EQ(fullPath("/etc/x", "/home/u"), "/etc/x");
    EXPECT_EQ(fullPath("../a/./b", "/home/u"), "/home/u/../a/./b"); // not resolved
    EXPECT_EQ(fullPath("sub/Prog.c", "/w"), "/w/sub/Prog.c");       // case kept

    EXPECT_EQ(joinPath("/usr/bin", "tasm"), "/usr/bin/tasm");
    EXPECT_EQ(joinPath("/usr/bin/", "tasm"), "/usr/bin/tasm");
    EXPECT_EQ(joinPath("", "tasm"), "tasm");
    EXPECT_EQ(joinPath("bin", ""), "bin/");
}

TEST(PathRules, FullPathUsesCurrentDirectory) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(fullPath("x.c"), joinPath(cwd, "x.c"));
}

// One row holds a path and what each of the six name functions must return for it.
struct NameParts {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
    const char* base;
    const char* stem;
    const char* backup;
};

TEST(PathRules, PartsOfNamesTable) {
    // Only dots after the last slash count, and a dot that starts the name begins no extension.
    // With several dots the functions differ: for a.tar.gz, baseName and stem cut at the first
    // dot, while extension and backupName use the last, giving "gz" and a.tar.BAK. X.BAK is its
    // own backup name.
    const NameParts cases[] = {
        {"/src/PROG.ASM", "/src/", "PROG.ASM", "ASM", "PROG", "/src/PROG", "/src/PROG.BAK"},
        {"PROG.ASM", "", "PROG.ASM", "ASM", "PROG", "PROG", "PROG.BAK"},
        {"README", "", "README", "", "README", "README", "README.BAK"},
        {"/a.b/README", "/a.b/", "README", "", "README", "/a.b/README", "/a.b/README.BAK"},
        {"/v1.0/prog", "/v1.0/", "prog", "", "prog", "/v1.0/prog", "/v1.0/prog.BAK"},
        {"x/a.tar.gz", "x/", "a.tar.gz", "gz", "a", "x/a", "x/a.tar.BAK"},
        {"prog.", "", "prog.", "", "prog", "prog", "prog.BAK"},
        {"/h/.profile", "/h/", ".profile", "", ".profile", "/h/.profile", "/h/.profile.BAK"},
        {"/h/.vimrc.old", "/h/", ".vimrc.old", "old", ".vimrc", "/h/.vimrc", "/h/.vimrc.BAK"},
        {"X.BAK", "", "X.BAK", "BAK", "X", "X", "X.BAK"},
        {"/dir/", "/dir/", "", "", "", "/dir/", "/dir/.BAK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(directoryPart(c.path), c.dir);
        EXPECT_EQ(fileNamePart(c.path), c.name);
        EXPECT_EQ(extension(c.path), c.ext);
        EXPECT_EQ(baseName(c.path), c.base);
        EXPECT_EQ(stem(c.path), c.stem);
        EXPECT_EQ(backupName(c.path), c.backup);
    }
    // A trailing dot counts as an extension, though an empty one. extension returns "" for both
    // "prog." and "prog", so only hasExtension tells them apart.
    EXPECT_TRUE(hasExtension("prog."));
    EXPECT_TRUE(hasExtension("/a/prog.c"));
    EXPECT_FALSE(hasExtension("/a.b/prog"));
    EXPECT_FALSE(hasExtension(".profile"));
}

TEST(DosErrors, ErrnoTable) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},
        {EROFS, 5},   {EISDIR, 5},  {EBADF, 6},  {ENOMEM, 8}, {ENOSPC, 29}, {EFBIG, 29},
        {EDQUOT, 29}, {EIO, 30},    {EXDEV, 17}, {ELOOP, 31}, {EINVAL, 31}, {0, 0},
    };
    for (auto [err, dos] : cases)
        EXPECT_EQ(dosErrorFromErrno(err), dos) << "errno " << err;
}

TEST(DosErrors, MissingDirectoryOnTheWayIsPathNotFound) {
    // ENOENT alone does not say which part is missing. /tmp exists, so the file is what is
    // missing; in the next case the directory is. A bare name has no directory to blame, and
    // EACCES keeps its meaning even where the directory does not exist.
    EXPECT_EQ(dosErrorForPath(ENOENT, "/tmp/no-such-file-here"), dosFileNotFound);
    EXPECT_EQ(dosErrorForPath(ENOENT, "/no-such-dir-brask/x"), dosPathNotFound);
    EXPECT_EQ(dosErrorForPath(ENOENT, "bare-name"), dosFileNotFound);
    EXPECT_EQ(dosErrorForPath(EACCES, "/no-such-dir-brask/x"), dosAccessDenied);
}

} // namespace
} // namespace brask
