// The settings block inside the program file: its delivered values, its single occurrence in a
// real program file, and the start-up and shutdown synchronisation with fake and real program
// files, up to a rewritten program that starts with the stored values.
#include "config/exe_config_block.h"

#include "config/exe_block_file.h"
#include "config_test_files.h"
#include "platform/dos_error.h"
#include "support/scratch_dir.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace brask {
namespace {

std::string blockBytes(const ExeConfigBlock& block) {
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

std::string markerBytes() {
    return blockBytes(liveExeConfigBlock()).substr(0, 6);
}

std::size_t countOccurrences(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

ConfigRecord defaults() {
    ConfigRecord r{};
    setConfigDefaults(r);
    return r;
}

TEST(ExeConfigBlockDelivered, HoldsTheDeliveredValues) {
    const ExeConfigBlock& b = liveExeConfigBlock();
    EXPECT_EQ(b.blockMarker.length, 5);
    EXPECT_EQ(b.blockMarker.view(), "TOVAK");
    EXPECT_EQ(b.savedConfigFileName.view(), "BRASK.CNF");
    EXPECT_EQ(b.lastFileName.view(), "NONAME");
    EXPECT_EQ(b.savedHomeDir.view(), "");
    EXPECT_EQ(b.mouseEnabled, 1);
    EXPECT_EQ(b.externalProgram1.view(), "DIR");
    EXPECT_EQ(b.externalProgram2.view(), "FORMAT A:");
    EXPECT_EQ(b.externalProgram3.view(), "FORMAT B:");
    EXPECT_EQ(b.firstStartState, kFirstStartNever);
    EXPECT_EQ(b.colourMarker.view(), "BRASKCOLOR");
    const std::uint8_t widgets[62] = {
        0x0E, 0x07, 0x20, 0x0F, 0x0E, 0x07, 0x3F, 0x70, 0x08, 0x07, 0x4F, 0x70, 0x71,
        0x70, 0x71, 0x70, 0x70, 0x07, 0x4F, 0x70, 0x4E, 0x0F, 0x17, 0x07, 0x07, 0x07,
        0x07, 0x0F, 0x30, 0x70, 0x4F, 0x0F, 0x5F, 0x70, 0x31, 0x0F, 0x31, 0x0F, 0x31,
        0x0F, 0x4E, 0x0F, 0x78, 0x07, 0x1F, 0x0F, 0x1E, 0x0F, 0x3F, 0x0F, 0x1F, 0x70,
        0x1E, 0x0F, 0x0C, 0x0F, 0x0F, 0x0F, 0x5F, 0x70, 0x4F, 0x70};
    EXPECT_EQ(std::memcmp(b.widgetColours.data(), widgets, sizeof widgets), 0);
    const std::uint8_t colours[18] = {0x0E, 0x0E, 0x1F, 0x60, 0x5E, 0x17, 0x70, 0x4E, 0x7E,
                                      0x78, 0x70, 0x70, 0x71, 0x4F, 0x4E, 0x6F, 0x1F, 0x0C};
    EXPECT_EQ(std::memcmp(b.elementColours, colours, sizeof colours), 0);
    const std::uint8_t mono[20] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x07, 0x07, 0x70,
                                   0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x07, 0x70, 0x07};
    EXPECT_EQ(std::memcmp(b.elementMono, mono, sizeof mono), 0);
}

TEST(ExeConfigBlockInProgram, OccursOnceAndIsWhatTheProgramSees) {
    std::string program = readFileBytes("/proc/self/exe").value_or("");
    ASSERT_GT(program.size(), kExeConfigBlockSize);
    EXPECT_EQ(countOccurrences(program, markerBytes()), 1u);
    std::size_t at = program.find(markerBytes());
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(program.substr(at, kExeConfigBlockSize), blockBytes(liveExeConfigBlock()));

    ExeBlockFile file; // the search finds it where a plain scan does
    ASSERT_EQ(file.open("/proc/self/exe", BlockFileTime::system, 4096), dosOk);
    ASSERT_TRUE(file.findMarker(markerBytes().data(), 6, 0));
    EXPECT_EQ(file.foundPosition(), at);
}

TEST(ExeConfigBlockInProgram, TheEditorProgramHoldsTheMarkerOnce) {
    std::string program = readFileBytes(std::string(BRASK_BINARY_DIR) + "/app/brask").value_or("");
    if (program.empty()) GTEST_SKIP() << "the editor program is not built";
    std::size_t count = countOccurrences(program, markerBytes());
    // The block is linked in once the program uses the settings; until then there is none.
    if (count == 0) GTEST_SKIP() << "the editor program does not use the settings block yet";
    EXPECT_EQ(count, 1u);
}

// What a copy of this test program prints (standard output and errors); a failed run adds a
// line that says so.
std::string childOutput(const std::string& command) {
    FILE* child = ::popen((command + " 2>&1").c_str(), "r");
    if (child == nullptr) return "cannot start " + command;
    std::string output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, child) != nullptr)
        output += buf;
    if (::pclose(child) != 0) output += "\nthe child failed";
    return output;
}

// A program file with filler around a copy of the block.
std::string fakeProgram(const ExeConfigBlock& block, std::size_t before, std::size_t after) {
    return std::string(before, 'x') + blockBytes(block) + std::string(after, 'y');
}

TEST(ExeConfigBlockSync, StartTakesTheStoredNamesWhenTheFileHoldsTheBlock) {
    ScratchDir dir;
    ExeConfigBlock block = liveExeConfigBlock();
    block.savedConfigFileName.set("TASM.CNF");
    block.savedHomeDir.set(dir.path().string());

    const std::string program = dir / "brask";
    ConfigRecord r = defaults(); // missing program file: the defaults stay
    EXPECT_EQ(syncConfigBlock(true, r, block, program), dosFileNotFound);
    EXPECT_EQ(r.configFileName.view(), "BRASK.CNF");
    EXPECT_EQ(r.homeDir.view(), "");

    writeFileBytes(dir / "brask", std::string(9000, 'x')); // no marker: the defaults stay
    EXPECT_EQ(syncConfigBlock(true, r, block, program), dosOk);
    EXPECT_EQ(r.configFileName.view(), "BRASK.CNF");

    writeFileBytes(dir / "brask", fakeProgram(block, 9000, 100));
    EXPECT_EQ(syncConfigBlock(true, r, block, program), dosOk);
    EXPECT_EQ(r.configFileName.view(), "TASM.CNF");
    EXPECT_EQ(r.homeDir.view(), dir.path().string());

    // A stored name longer than the record holds is not taken over cut short.
    ConfigRecord r2 = defaults();
    block.savedConfigFileName.set(std::string(70, 'n'));
    EXPECT_EQ(syncConfigBlock(true, r2, block, program), dosOk);
    EXPECT_EQ(r2.configFileName.view(), "BRASK.CNF");
    EXPECT_EQ(r2.homeDir.view(), dir.path().string());
}

TEST(ExeConfigBlockSync, ShutdownRewritesTheBlockInPlaceOfTheOld) {
    ScratchDir dir;
    ExeConfigBlock block = liveExeConfigBlock();
    block.savedHomeDir.set(dir.path().string());
    const std::string program = dir / "brask";
    std::string old = fakeProgram(block, 5000, 3000);
    writeFileBytes(dir / "brask", old);
    ::chmod((dir / "brask").c_str(), 0750);

    ConfigRecord r = defaults();
    r.configFileName.set("MASM.CNF");
    r.homeDir.set("/opt/new-home");
    block.lastFileName.set("/src/PROG.ASM");
    block.firstStartState = kFirstStartDone;
    EXPECT_EQ(syncConfigBlock(false, r, block, program), dosOk);
    EXPECT_EQ(block.savedConfigFileName.view(), "MASM.CNF");
    EXPECT_EQ(block.savedHomeDir.view(), "/opt/new-home");
    // The program file now holds the new block, all else kept.
    std::string now = readFileBytes(dir / "brask").value_or("");
    EXPECT_EQ(now, fakeProgram(block, 5000, 3000));
    EXPECT_EQ(test::fileMode(dir / "brask"), 0750u);
}

TEST(ExeConfigBlockSync, ShutdownLeavesFilesWithoutAWholeBlockAlone) {
    ScratchDir dir;
    ExeConfigBlock block = liveExeConfigBlock();
    const std::string program = dir / "brask";
    // The marker without the colour label behind it, and a block cut off by the file's end.
    const std::string files[] = {
        std::string(100, 'x') + markerBytes() + std::string(5000, 'y'),
        std::string(100, 'x') + blockBytes(block).substr(0, 600),
    };
    for (const std::string& bytes : files) {
        writeFileBytes(dir / "brask", bytes);
        ConfigRecord r = defaults();
        r.configFileName.set("OTHER.CNF");
        syncConfigBlock(false, r, block, program);
        EXPECT_EQ(readFileBytes(dir / "brask"), bytes);
    }
}

// A shared install: the program file has no write permission, so the block of each user lives
// in the per-user directory. The program file is never touched; the next start takes the user's
// block whole, and a damaged per-user file is passed over for the block in memory.
TEST(ExeConfigBlockPerUser, ReadOnlyProgramFileKeepsTheBlockInTheUsersDirectory) {
    ScratchDir dir;
    ScratchHome home;
    const std::string program = dir / "brask";
    ExeConfigBlock installed = liveExeConfigBlock();
    installed.savedConfigFileName.set("SHARED.CNF");
    const std::string image = fakeProgram(installed, 3000, 200);
    ASSERT_TRUE(writeFileBytes(program, image));
    ::chmod(program.c_str(), 0555);
    ASSERT_TRUE(blockKeptPerUser(program));

    ExeConfigBlock block = installed;
    ConfigRecord r = defaults();
    r.configFileName.set("MINE.CNF");
    r.homeDir.set("/home/u/tools");
    block.lastFileName.set("/home/u/src/PROG.ASM");
    block.mouseEnabled = 0;
    ASSERT_EQ(syncConfigBlock(false, r, block, program), dosOk);
    EXPECT_EQ(readFileBytes(program), image);
    const std::filesystem::path stored = home.userDirectory() / "BRASK.SET";
    EXPECT_EQ(readFileBytes(stored), blockBytes(block));
    EXPECT_EQ(test::fileMode(home.userDirectory().string()), 0700u);
    struct stat was {
    }, now{};
    ASSERT_EQ(::stat(stored.c_str(), &was), 0);
    ASSERT_EQ(syncConfigBlock(false, r, block, program), dosOk);
    ASSERT_EQ(::stat(stored.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino) << "the same block again: the file is left as it is";

    ExeConfigBlock next = installed; // what the program file starts with
    ConfigRecord r2 = defaults();
    ASSERT_EQ(syncConfigBlock(true, r2, next, program), dosOk);
    EXPECT_EQ(blockBytes(next), blockBytes(block));
    EXPECT_EQ(r2.configFileName.view(), "MINE.CNF");
    EXPECT_EQ(r2.homeDir.view(), "/home/u/tools");

    std::string damaged = blockBytes(block);
    damaged[620] ^= 0x20; // inside the colour label
    const std::string badFiles[] = {"", blockBytes(block).substr(0, 664), blockBytes(block) + "x",
                                    damaged};
    for (const std::string& bad : badFiles) {
        ASSERT_TRUE(writeFileBytes(stored, bad));
        ExeConfigBlock fresh = installed;
        ConfigRecord r3 = defaults();
        EXPECT_EQ(syncConfigBlock(true, r3, fresh, program), dosOk);
        EXPECT_EQ(blockBytes(fresh), blockBytes(installed)) << bad.size();
        EXPECT_EQ(r3.configFileName.view(), "SHARED.CNF") << "names from the program file";
    }
}

TEST(ExeConfigBlockPerUser, OnlyAnExistingProgramFileThatCannotBeReplacedCounts) {
    ScratchDir dir;
    EXPECT_FALSE(blockKeptPerUser((dir / "missing").string()));
    EXPECT_FALSE(blockKeptPerUser(""));
    ASSERT_TRUE(writeFileBytes(dir / "brask", "x"));
    EXPECT_FALSE(blockKeptPerUser((dir / "brask").string()));
    ::chmod((dir / "brask").c_str(), 0444);
    EXPECT_TRUE(blockKeptPerUser((dir / "brask").string()));
}

// Run only as the child of the test below: prints what the rewritten program starts with.
TEST(ExeConfigBlockChild, DISABLED_PrintStartValues) {
    const ExeConfigBlock& b = liveExeConfigBlock();
    std::printf("lastFileName=[%.*s] firstStartState=%d home=[%.*s]\n",
                static_cast<int>(b.lastFileName.view().size()), b.lastFileName.view().data(),
                b.firstStartState, static_cast<int>(b.savedHomeDir.view().size()),
                b.savedHomeDir.view().data());
}

TEST(ExeConfigBlockSync, ARewrittenProgramStartsWithTheStoredValues) {
    ScratchDir dir;
    writeFileBytes(dir / "brask", readFileBytes("/proc/self/exe").value_or(""));
    ::chmod((dir / "brask").c_str(), 0755);
    const std::string program = dir / "brask";

    ExeConfigBlock block = liveExeConfigBlock();
    block.savedHomeDir.set(dir.path().string());
    block.lastFileName.set("HELLO.PAS");
    block.firstStartState = kFirstStartDone;
    ConfigRecord r = defaults();
    r.homeDir.set(dir.path().string());
    ASSERT_EQ(syncConfigBlock(false, r, block, program), dosOk);
    EXPECT_EQ(countOccurrences(readFileBytes(dir / "brask").value_or(""), markerBytes()), 1u);
    EXPECT_EQ(test::fileMode(dir / "brask"), 0755u);

    std::string output = childOutput(
        (dir / "brask").string() + " --gtest_also_run_disabled_tests"
                                   " --gtest_filter=ExeConfigBlockChild.DISABLED_PrintStartValues");
    EXPECT_NE(output.find("lastFileName=[HELLO.PAS] firstStartState=2 home=[" +
                          dir.path().string() + "]"),
              std::string::npos)
        << output;
}

// Run only as the child of the test below: takes the settings from its own image with its
// program file gone, so that any read or write of the file would fail.
TEST(ExeConfigBlockChild, DISABLED_StartAndEndWithoutTheProgramFile) {
    const std::string program = runningProgramFile();
    ASSERT_FALSE(program.empty());
    std::filesystem::remove(program);
    ConfigRecord r = defaults();
    ExeConfigBlock& block = liveExeConfigBlock();
    const int start = syncConfigBlock(true, r, block, program);
    const int unchanged = syncConfigBlock(false, r, block, program);
    block.mouseEnabled = !block.mouseEnabled;
    const int changed = syncConfigBlock(false, r, block, program);
    std::printf("start=%d config=[%.*s] unchanged=%d changed=%d\n", start,
                static_cast<int>(r.configFileName.view().size()), r.configFileName.view().data(),
                unchanged, changed);
}

// The running program's own block is read from its image, not searched for in its file, and an
// unchanged block is not written back: the program file is needed only to store a change.
TEST(ExeConfigBlockSync, TheRunningProgramTakesItsBlockFromItsImage) {
    ScratchDir dir;
    ScratchHome home;
    const std::string program = dir / "brask";
    writeFileBytes(program, readFileBytes("/proc/self/exe").value_or(""));
    ::chmod(program.c_str(), 0755);
    ExeConfigBlock block = liveExeConfigBlock();
    ConfigRecord r = defaults();
    r.configFileName.set("IMAGE.CNF");
    ASSERT_EQ(syncConfigBlock(false, r, block, program), dosOk);

    const std::string output = childOutput(
        program + " --gtest_also_run_disabled_tests"
                  " --gtest_filter=ExeConfigBlockChild.DISABLED_StartAndEndWithoutTheProgramFile");
    EXPECT_NE(output.find("start=0 config=[IMAGE.CNF] unchanged=0 changed=" +
                          std::to_string(dosFileNotFound)),
              std::string::npos)
        << output;
    EXPECT_TRUE(isImageBlock(liveExeConfigBlock(), runningProgramFile()));
    EXPECT_FALSE(isImageBlock(block, runningProgramFile()));
    EXPECT_FALSE(isImageBlock(liveExeConfigBlock(), program));
}

} // namespace
} // namespace brask

namespace brask {
namespace {

TEST(ExeConfigBlockStart, FirstStartStateGoesZeroOneTwoOnce) {
    struct Case {
        std::uint8_t state;
        bool documentExists;
        bool firstStart;
        const char* file;
    };
    const Case cases[] = {
        {0, true, true, "BRASK2.DOC"}, {0, false, true, "NONAME"}, {1, true, true, "BRASK2.DOC"},
        {2, true, false, "NONAME"},    {7, true, false, "NONAME"},
    };
    for (const Case& c : cases) {
        ExeConfigBlock b = liveExeConfigBlock();
        b.firstStartState = c.state;
        EXPECT_EQ(takeFirstStart(b, c.documentExists), c.firstStart) << int(c.state);
        EXPECT_EQ(b.lastFileName.view(), c.file) << int(c.state);
        EXPECT_EQ(b.firstStartState, c.state <= 2 ? kFirstStartDone : c.state);
    }
}

TEST(ExeConfigBlockStart, ElementColoursReachWidgetPairsZeroAndTwo) {
    ExeConfigBlock b = liveExeConfigBlock();
    b.elementColours[0] = 0x1A;
    b.elementColours[1] = 0x2B;
    b.elementMono[0] = 0x70;
    b.elementMono[1] = 0x0F;
    copyElementColoursToWidgets(b, true);
    EXPECT_EQ(b.widgetColours[0].colour, 0x1A);
    EXPECT_EQ(b.widgetColours[2].colour, 0x2B);
    EXPECT_EQ(b.widgetColours[0].mono, 0x07); // the monochrome entries stay
    copyElementColoursToWidgets(b, false);
    EXPECT_EQ(b.widgetColours[0].colour, 0x70);
    EXPECT_EQ(b.widgetColours[2].colour, 0x0F);
}

TEST(ExeConfigBlockStart, LastFileIsNeverStoredCutShort) {
    ExeConfigBlock b = liveExeConfigBlock();
    EXPECT_TRUE(rememberLastFile(b, "/home/u/src/PROG.ASM"));
    EXPECT_EQ(b.lastFileName.view(), "/home/u/src/PROG.ASM");
    EXPECT_FALSE(rememberLastFile(b, "/" + std::string(95, 'd') + "/X.PAS"));
    EXPECT_EQ(b.lastFileName.view(), "/home/u/src/PROG.ASM");
}

} // namespace
} // namespace brask
