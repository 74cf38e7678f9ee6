// The editor program at rest and at its end, on a pseudo-terminal: while no key comes it wakes
// for the clock's seconds only, and the clock goes on; a quit that changed nothing leaves the
// program file, the options file and the recent-files list as they were.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

using namespace std::chrono_literals;

// Times the process gave up the processor of its own accord: once per return from a wait.
long voluntarySwitches(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

struct FileStamp {
    ino_t inode = 0;
    long long mtimeNs = -1;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

class BraskAtRest : public BraskProgramTest {
protected:
    void SetUp() override {
        BraskProgramTest::SetUp();
        ASSERT_TRUE(writeFileBytes(dir_ / "a.asm", "start: mov ax, 4c00h\nint 21h\n"));
        ASSERT_TRUE(writeFileBytes(dir_ / "b.asm", "nop\n"));
        ASSERT_TRUE(start()); // the first start, which opens NONAME
        ASSERT_TRUE(quit());
    }
    // The clock's nine cells: the last ten bytes of the bar but the last.
    std::string clock() const {
        std::string text = pty_->rowText(1);
        return text.size() >= 10 ? text.substr(text.size() - 10, 9) : text;
    }
    // Reads the program's output for a while.
    void rest(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end)
            pty_->pump(50ms);
    }
};

TEST_F(BraskAtRest, WaitingWakesForTheClocksSecondsAndTheClockGoesOn) {
    for (const char* name : {"a.asm", "new.asm"}) { // a file on disk and a new name
        SCOPED_TRACE(name);
        ASSERT_TRUE(start({name}));
        const int pid = programPid(program());
        ASSERT_GT(pid, 0);
        rest(300ms);
        const std::string shown = clock();
        const long before = voluntarySwitches(pid);
        rest(3s);
        const long after = voluntarySwitches(pid);
        ASSERT_GE(before, 0);
        // A wake at each of the three or four seconds, and a few to spare; a wait of one tick
        // (55 ms) would wake the program more than 50 times.
        EXPECT_LE(after - before, 10) << "voluntary context switches in 3 s without a key";
        EXPECT_NE(clock(), shown) << "the clock shows the seconds";
        ASSERT_TRUE(pty_->sendKeys("x"));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 2")) << "a key is answered at once";
        ASSERT_TRUE(pty_->sendKeys("<AltX>n"));
        ASSERT_TRUE(pty_->waitForExit());
    }
}

TEST_F(BraskAtRest, AQuitThatChangedNothingLeavesTheSettingsFilesAsTheyWere) {
    const std::filesystem::path files[] = {program(), userDirectory() / "BRASK.CNF",
                                           userDirectory() / "BRASK.PIK"};
    auto stamps = [&] {
        std::vector<FileStamp> all;
        for (const auto& f : files)
            all.push_back(stampOf(f));
        return all;
    };
    ASSERT_TRUE(start({"a.asm"}));
    ASSERT_TRUE(quit());
    const std::vector<FileStamp> stored = stamps();
    for (const FileStamp& s : stored)
        ASSERT_NE(s.mtimeNs, -1);
    ASSERT_TRUE(start({"a.asm"}));
    ASSERT_TRUE(quit());
    EXPECT_EQ(stamps(), stored) << "nothing changed: nothing written";
    // Another file: the settings block (last file) and the recent-files list change.
    ASSERT_TRUE(start({"b.asm"}));
    ASSERT_TRUE(quit());
    const std::vector<FileStamp> now = stamps();
    EXPECT_NE(now[0], stored[0]);
    EXPECT_EQ(now[1], stored[1]);
    EXPECT_NE(now[2], stored[2]);
    ASSERT_TRUE(start());
    EXPECT_TRUE(pty_->waitForRow(2, "b.asm")) << "the next start opens the stored last file";
    ASSERT_TRUE(quit());
}

#endif

} // namespace
} // namespace brask
