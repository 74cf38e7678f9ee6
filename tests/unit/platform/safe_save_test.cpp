// The safe save and the backup step on real files: links, permissions, and failures that must
// leave the old file as it was.
#include "platform/safe_save.h"

#include "platform/dos_error.h"
#include "support/ordinary_user.h"
#include "support/scratch_dir.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace brask {
namespace {

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(SafeSave, CreatesAndReplacesKeepingPermissions) {
    ScratchDir dir;
    mode_t mask = umask(022);
    ASSERT_EQ(safeSave(dir / "new.txt", "one\n"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "new.txt"), "one\n");
    EXPECT_EQ(modeOf(dir / "new.txt") & 0777, 0644u);

    chmod((dir / "new.txt").c_str(), 0640);
    ASSERT_EQ(safeSave(dir / "new.txt", "two\n"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "new.txt"), "two\n");
    EXPECT_EQ(modeOf(dir / "new.txt") & 07777, 0640u);
    ASSERT_EQ(safeSave(dir / "new.txt", ""), dosOk);
    EXPECT_EQ(readFileBytes(dir / "new.txt"), "");
    EXPECT_EQ(entries(dir.path().string()), std::set<std::string>{"new.txt"}); // no temporary left
    umask(mask);
}

TEST(SafeSave, WritesThroughSymbolicLinks) {
    ScratchDir dir;
    mkdir((dir / "real").c_str(), 0755);
    writeFileBytes(dir / "real/prog.c", "old");
    ASSERT_EQ(symlink("real/prog.c", (dir / "link.c").c_str()), 0);
    ASSERT_EQ(symlink("link.c", (dir / "chain.c").c_str()), 0);
    ASSERT_EQ(symlink("real/missing.c", (dir / "dangling.c").c_str()), 0);

    ASSERT_EQ(safeSave(dir / "chain.c", "new"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "real/prog.c"), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "link.c")));
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "chain.c")));
    ASSERT_EQ(safeSave(dir / "dangling.c", "made"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "real/missing.c"), "made");
    EXPECT_TRUE(S_ISLNK(modeOf(dir / "dangling.c")));

    // Replacing the name itself turns the link into a plain file and leaves the target alone.
    ASSERT_EQ(safeSave(dir / "link.c", "own", {.followSymlinks = false}), dosOk);
    EXPECT_TRUE(S_ISREG(modeOf(dir / "link.c")));
    EXPECT_EQ(readFileBytes(dir / "real/prog.c"), "new");

    ASSERT_EQ(symlink("loop2", (dir / "loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (dir / "loop2").c_str()), 0);
    EXPECT_EQ(safeSave(dir / "loop1", "x"), dosGeneralFailure);
}

TEST(SafeSave, HardLinkedFileIsWrittenInPlace) {
    ScratchDir dir;
    writeFileBytes(dir / "a.txt", "old text that is longer");
    ASSERT_EQ(link((dir / "a.txt").c_str(), (dir / "b.txt").c_str()), 0);
    ASSERT_EQ(safeSave(dir / "a.txt", "new"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "b.txt"), "new");
    struct stat a {
    }, b{};
    stat((dir / "a.txt").c_str(), &a);
    stat((dir / "b.txt").c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_size, 3);
}

TEST(SafeSave, FailuresReportDosErrorsAndKeepTheOldFile) {
    ScratchDir dir;
    writeFileBytes(dir / "file", "keep");
    mkdir((dir / "sub").c_str(), 0755);
    const std::pair<std::string, int> cases[] = {
        {dir / "nodir/x.txt", dosPathNotFound},
        {dir / "file/x.txt", dosPathNotFound}, // a file where a directory is expected
        {dir / "sub", dosAccessDenied},        // a directory cannot be saved over
        {"/dev/full", dosWriteFault},
        {"/sys/brask-cannot-create-here", dosAccessDenied},
    };
    for (const auto& [path, error] : cases)
        EXPECT_EQ(safeSave(path, "data"), error) << path;
    EXPECT_EQ(readFileBytes(dir / "file"), "keep");
    EXPECT_EQ(entries(dir.path().string()), (std::set<std::string>{"file", "sub"}));
    EXPECT_EQ(safeSave("/dev/null", "gone"), dosOk);
}

// Holds a file-size limit for one test, with SIGXFSZ ignored so writes fail with EFBIG.
class FileSizeLimit : public ::testing::Test {
protected:
    void SetUp() override {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    ScratchDir dir_;
};

TEST_F(FileSizeLimit, FailedSaveLeavesOldFileWhole) {
    const std::string big(10000, 'n');
    writeFileBytes(dir_ / "prog.asm", "old");
    EXPECT_EQ(safeSave(dir_ / "prog.asm", big), dosWriteFault);
    EXPECT_EQ(readFileBytes(dir_ / "prog.asm"), "old");
    EXPECT_EQ(entries(dir_.path().string()), std::set<std::string>{"prog.asm"});

    // In place (hard link): the old bytes are put back.
    writeFileBytes(dir_ / "linked", std::string(3000, 'o'));
    ASSERT_EQ(link((dir_ / "linked").c_str(), (dir_ / "other").c_str()), 0);
    EXPECT_EQ(safeSave(dir_ / "linked", big), dosWriteFault);
    EXPECT_EQ(readFileBytes(dir_ / "other"), std::string(3000, 'o'));
}

// As an ordinary user: a read-only file is refused and kept; in a directory that takes no new
// file, a writable file is written in place and a new one is refused.
void checkReadOnlyFileAndDirectory(const ScratchDir& dir) {
    EXPECT_EQ(safeSave(dir / "ro.txt", "new"), dosAccessDenied);
    EXPECT_EQ(readFileBytes(dir / "ro.txt"), "keep");

    // A directory that cannot take a new file: the writable file is written in place.
    chmod(dir.path().c_str(), 0555);
    EXPECT_EQ(safeSave(dir / "rw.txt", "new"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "rw.txt"), "new");
    EXPECT_EQ(safeSave(dir / "fresh.txt", "x"), dosAccessDenied);
    chmod(dir.path().c_str(), 0755);
}

TEST(SafeSave, ReadOnlyFileAndDirectoryAsUser) {
    if (!ordinaryUser()) GTEST_SKIP() << "no ordinary user to run as";
    ScratchDir dir;
    writeFileBytes(dir / "ro.txt", "keep");
    chmod((dir / "ro.txt").c_str(), 0444);
    writeFileBytes(dir / "rw.txt", "old");
    giveToOrdinaryUser(dir.path());
    auto check = [&] { checkReadOnlyFileAndDirectory(dir); };
    EXPECT_AS_ORDINARY_USER(check());
}

TEST(MakeBackup, CopiesTheFileToItsBakNameAndKeepsTheFile) {
    ScratchDir dir;
    writeFileBytes(dir / "PROG.ASM", "version 2");
    writeFileBytes(dir / "PROG.BAK", "version 1");
    chmod((dir / "PROG.ASM").c_str(), 0600);
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, (dir / "PROG.ASM").c_str(), times, 0);

    ASSERT_EQ(makeBackup(dir / "PROG.ASM"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "PROG.BAK"), "version 2");
    EXPECT_EQ(readFileBytes(dir / "PROG.ASM"), "version 2");
    EXPECT_EQ(modeOf(dir / "PROG.BAK") & 07777, 0600u);
    struct stat st {};
    stat((dir / "PROG.BAK").c_str(), &st);
    EXPECT_EQ(st.st_mtime, 1000000000);

    writeFileBytes(dir / "README", "r");
    ASSERT_EQ(makeBackup(dir / "README"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "README.BAK"), "r");
}

TEST(MakeBackup, NothingToBackUpOrNothingToLose) {
    ScratchDir dir;
    EXPECT_EQ(makeBackup(dir / "missing.c"), dosOk);
    EXPECT_TRUE(entries(dir.path().string()).empty());

    writeFileBytes(dir / "X.BAK", "itself"); // its backup name is its own name
    EXPECT_EQ(makeBackup(dir / "X.BAK"), dosOk);
    EXPECT_EQ(readFileBytes(dir / "X.BAK"), "itself");

    // A backup name that is a link is replaced; what it pointed to is not touched.
    writeFileBytes(dir / "a.c", "source");
    writeFileBytes(dir / "precious", "keep");
    ASSERT_EQ(symlink("precious", (dir / "a.BAK").c_str()), 0);
    ASSERT_EQ(makeBackup(dir / "a.c"), dosOk);
    EXPECT_TRUE(S_ISREG(modeOf(dir / "a.BAK")));
    EXPECT_EQ(readFileBytes(dir / "a.BAK"), "source");
    EXPECT_EQ(readFileBytes(dir / "precious"), "keep");

    EXPECT_EQ(makeBackup(dir / "nodir/a.c"), dosOk);
}

} // namespace
} // namespace brask
