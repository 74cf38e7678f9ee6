// The recent-files list: how opening, reopening and leaving files change it (one table of
// sessions), the 881 bytes of BRASK.PIK, damaged and short files, and names too long to store.
#include "config/pick_list_record.h"

#include "config_test_files.h"
#include "platform/dos_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brask {
namespace {

std::string name(int k) {
    return "/src/F" + std::to_string(k) + ".ASM";
}

// The list as "name:line" texts, entry 1 first.
std::vector<std::string> entries(const PickListRecord& list) {
    std::vector<std::string> out;
    for (int k = 1; k <= list.pickCount; ++k)
        out.push_back(std::string(list.name(k)) + ":" + std::to_string(list.line(k)));
    return out;
}

// One step of a session: open a file (noteFile, after rememberLine of the one being left at
// `leftAt`), as the shell does when it switches a window to another file.
struct Step {
    int file;
    int leftAt;
};

struct Session {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

PickListRecord play(const std::vector<Step>& steps) {
    PickListRecord list;
    for (const Step& s : steps) {
        if (list.pickCount > 0) rememberLine(list, list.name(1), s.leftAt);
        noteFile(list, name(s.file));
    }
    return list;
}

std::vector<Step> sixFiles() {
    return {{6, 0}, {5, 60}, {4, 50}, {3, 40}, {2, 30}, {1, 20}};
}

std::vector<Step> with(std::vector<Step> steps, std::initializer_list<Step> more) {
    steps.insert(steps.end(), more);
    return steps;
}

TEST(PickListRules, SessionsGiveTheListNewestFirstWithTheirLines) {
    std::vector<Step> ten;
    for (int k = 10; k >= 1; --k)
        ten.push_back({k, k * 10}); // file k+1 is left at line k*10
    const Session sessions[] = {
        {"ten different files keep the last nine",
         ten,
         {name(1) + ":1", name(2) + ":10", name(3) + ":20", name(4) + ":30", name(5) + ":40",
          name(6) + ":50", name(7) + ":60", name(8) + ":70", name(9) + ":80"}},
        {"reopening entry 4 of 6 gives 4, 1, 2, 3, 5, 6",
         with(sixFiles(), {{4, 7}}),
         {name(4) + ":40", name(1) + ":7", name(2) + ":20", name(3) + ":30", name(5) + ":50",
          name(6) + ":60"}},
        {"opening entry 1 again changes nothing but its line",
         with(sixFiles(), {{1, 9}}),
         {name(1) + ":9", name(2) + ":20", name(3) + ":30", name(4) + ":40", name(5) + ":50",
          name(6) + ":60"}},
        {"Last File twice returns to the first file at its line",
         {{1, 0}, {2, 17}, {1, 33}, {2, 5}},
         {name(2) + ":33", name(1) + ":5"}},
        {"the third entry moves to the front, 1 and 2 move down",
         with(sixFiles(), {{3, 8}}),
         {name(3) + ":30", name(1) + ":8", name(2) + ":20", name(4) + ":40", name(5) + ":50",
          name(6) + ":60"}},
    };
    for (const Session& s : sessions)
        EXPECT_EQ(entries(play(s.steps)), s.expected) << s.what;
}

TEST(PickListRules, EntriesBeyondTheCountAreNotPartOfTheList) {
    PickListRecord list;
    list.pickNames[1] = name(2); // a leftover behind the count
    list.pickLines[1] = 44;
    noteFile(list, name(1));
    noteFile(list, name(2)); // not found among entries 1..1: added anew with line 1
    EXPECT_EQ(entries(list), (std::vector<std::string>{name(2) + ":1", name(1) + ":1"}));
    rememberLine(list, name(3), 5); // not in the list: nothing changes
    noteFile(list, "");
    EXPECT_EQ(list.pickCount, 2);
    rememberLine(list, name(1), 0); // a line below 1 is kept as 1
    EXPECT_EQ(list.line(2), 1);
}

TEST(PickListFile, BytesAreTheStoredRecord) {
    PickListRecord list;
    noteFile(list, "/a/B.PAS");
    rememberLine(list, "/a/B.PAS", 0x1234);
    noteFile(list, "/c.asm");
    std::string bytes = pickListBytes(list);
    ASSERT_EQ(bytes.size(), kPickListRecordSize);
    std::string expected(kPickListRecordSize, '\0');
    expected.replace(0, 7, "\x06/c.asm");
    expected.replace(86, 9, "\x08/a/B.PAS");
    expected[860] = 2;
    expected.replace(861, 4, std::string("\x01\x00\x34\x12", 4));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(entries(pickListFromBytes(bytes)), entries(list));
}

TEST(PickListFile, NamesTooLongForTheFieldAreLeftOutNotCut) {
    PickListRecord list;
    std::string fits = "/" + std::string(84, 'f');
    std::string tooLong = "/" + std::string(85, 'g');
    noteFile(list, fits);
    noteFile(list, tooLong); // kept whole in memory
    noteFile(list, "/x");
    EXPECT_EQ(list.name(2), tooLong);
    PickListRecord back = pickListFromBytes(pickListBytes(list));
    EXPECT_EQ(entries(back), (std::vector<std::string>{"/x:1", fits + ":1"}));
}

TEST(PickListFile, DamagedBytesGiveAnEmptyOrShorterList) {
    PickListRecord nine =
        play({{9, 0}, {8, 8}, {7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}});
    const std::string good = pickListBytes(nine);
    struct Case {
        const char* what;
        std::string bytes;
        int count;
    };
    std::string countTooBig = good;
    countTooBig[860] = static_cast<char>(200);
    std::string longLength = good;
    longLength[86 * 3] = static_cast<char>(86); // entry 4 runs into entry 5
    std::string emptyName = good;
    emptyName[86 * 5] = 0;
    const Case cases[] = {
        {"empty file", "", 0},
        {"cut before the count", good.substr(0, 860), 0},
        {"cut inside the lines", good.substr(0, 870), 9},
        {"longer than the record", good + "trailing", 9},
        {"count above 9", countTooBig, 9},
        {"a name without an end", longLength, 3},
        {"an empty name", emptyName, 5},
    };
    for (const Case& c : cases) {
        PickListRecord list = pickListFromBytes(c.bytes);
        EXPECT_EQ(list.pickCount, c.count) << c.what;
        for (int k = 1; k <= list.pickCount; ++k)
            EXPECT_EQ(list.name(k), nine.name(k)) << c.what;
    }
    PickListRecord cut = pickListFromBytes(good.substr(0, 870)); // lines 5..9 missing
    EXPECT_EQ(cut.line(4), nine.line(4));
    EXPECT_EQ(cut.line(6), 1);
    for (unsigned seed = 1; seed < 200; ++seed) { // any bytes: never more than nine entries
        PickListRecord any = pickListFromBytes(test::randomBytes(seed * 5, seed));
        EXPECT_LE(any.pickCount, kPickListMax);
    }
}

TEST(PickListFile, SavedWithTheSafeSaveAndReadBack) {
    ScratchDir dir;
    std::string path = pickListPath(dir.path().string());
    EXPECT_EQ(path, (dir / "BRASK.PIK").string());
    PickListRecord list;
    EXPECT_EQ(loadPickList(path, list), dosFileNotFound); // missing: an empty list
    EXPECT_EQ(list.pickCount, 0);
    noteFile(list, "/one.pas");
    ASSERT_EQ(savePickList(path, list), dosOk);
    PickListRecord back;
    back.pickCount = 3;
    ASSERT_EQ(loadPickList(path, back), dosOk);
    EXPECT_EQ(entries(back), entries(list));
    EXPECT_EQ(readFileBytes(dir / "BRASK.PIK")->size(), kPickListRecordSize);
    // A directory that takes no new file: the old list stays whole.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    noteFile(list, "/two.pas");
    if (::geteuid() != 0) {
        EXPECT_NE(savePickList(path, list), dosOk);
        ASSERT_EQ(loadPickList(path, back), dosOk);
        EXPECT_EQ(back.pickCount, 1);
    }
}

} // namespace
} // namespace brask
