// The options record: its defaults byte for byte, options files of every size and content, the
// start-up read and shutdown write, and the editor settings of a window.
#include "config/config_record.h"

#include "config_test_files.h"
#include "platform/dos_error.h"
#include "support/ordinary_user.h"
#include "support/scratch_dir.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brask {
namespace {

ConfigRecord defaults() {
    ConfigRecord r{};
    setConfigDefaults(r);
    return r;
}

TEST(ConfigRecordDefaults, AreExactlyTheDeliveredBytes) {
    std::string expected(kConfigRecordSize, '\0');
    expected[0] = 55;
    expected.replace(1, 4, "\x03PAS");
    expected[31] = 1;  // makeBackups
    expected[33] = 70; // rightMargin
    expected[34] = 5;  // tabSize
    expected.replace(35, 10,
                     "\x09"
                     "BRASK.CNF");
    EXPECT_EQ(configRecordBytes(defaults()), expected);

    ConfigRecord dirty{};
    configRecordFromBytes(test::randomBytes(kConfigRecordSize, 7), dirty);
    setConfigDefaults(dirty); // fills with zeros first: nothing of the old content stays
    EXPECT_EQ(configRecordBytes(dirty), expected);
}

TEST(ConfigRecordStrings, TailsAreKeptButNeverRead) {
    ConfigRecord r = defaults();
    r.assemblerName.set("TASMXYZ");
    r.assemblerName.set("TPC"); // the old tail "MXYZ" stays behind the new value
    EXPECT_EQ(r.assemblerName.view(), "TPC");
    EXPECT_EQ(std::string(r.assemblerName.chars, 7), "TPCMXYZ");
    r.defaultExt.length = 200; // a damaged length byte reads as the whole capacity
    EXPECT_EQ(r.defaultExt.view().size(), 3u);
    EXPECT_FALSE(r.assemblerName.setWhole(std::string(13, 'x')));
    EXPECT_EQ(r.assemblerName.view(), "TPC");
    EXPECT_FALSE(r.assemblerName.set(std::string(13, 'y'))); // cut to 12
    EXPECT_EQ(r.assemblerName.view(), std::string(12, 'y'));
}

TEST(ConfigFile, RoundTripIsByteExact) {
    ScratchDir dir;
    std::string bytes = test::randomBytes(kConfigRecordSize, 42);
    ConfigRecord r{};
    configRecordFromBytes(bytes, r);
    ASSERT_EQ(writeConfigFile(dir / "X.CNF", r), dosOk);
    EXPECT_EQ(readFileBytes(dir / "X.CNF"), bytes);
    ConfigRecord back = defaults();
    ASSERT_EQ(readConfigFile(dir / "X.CNF", back), dosOk);
    EXPECT_EQ(configRecordBytes(back), bytes);
}

TEST(ConfigFile, BadFilesLeaveTheRecordAsItWas) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string content;
        int expected;
    };
    const Case cases[] = {
        {"empty", "", kConfigFileTooShort},
        {"short", std::string(682, 'A'), kConfigFileTooShort},
        {"missing", "", dosFileNotFound},
        {"directory", "", dosAccessDenied},
    };
    writeFileBytes(dir / "empty", "");
    writeFileBytes(dir / "short", cases[1].content);
    ::mkdir((dir / "directory").c_str(), 0700);
    for (const Case& c : cases) {
        ConfigRecord r = defaults();
        r.assemblerName.set("KEEP");
        std::string before = configRecordBytes(r);
        EXPECT_EQ(readConfigFile(dir / c.name, r), c.expected) << c.name;
        EXPECT_EQ(configRecordBytes(r), before) << c.name;
    }
}

TEST(ConfigFile, LongerFileGivesItsFirstRecordAndRandomContentIsTakenUnchecked) {
    ScratchDir dir;
    std::string bytes = test::randomBytes(kConfigRecordSize + 1000, 3);
    writeFileBytes(dir / "BIG.CNF", bytes);
    ConfigRecord r = defaults();
    ASSERT_EQ(readConfigFile(dir / "BIG.CNF", r), dosOk);
    EXPECT_EQ(configRecordBytes(r), bytes.substr(0, kConfigRecordSize));
    // Every string reads within its capacity whatever its length byte says.
    EXPECT_LE(r.permanentParams.view().size(), 80u);
    EXPECT_LE(r.homeDir.view().size(), 65u);
    applyEditorOptions(r); // any byte is a valid setting
}

TEST(ConfigFile, InstallerFileLoadsWithZeroTabsAndMargin) {
    ScratchDir dir;
    ConfigRecord installer{}; // all zeros but the tool fields, as the installer writes them
    installer.assemblerName.set("TASM");
    installer.defaultExt.set("ASM");
    ASSERT_EQ(writeConfigFile(dir / "TASM.CNF", installer), dosOk);
    ConfigRecord r = defaults();
    ASSERT_EQ(readConfigFile(dir / "TASM.CNF", r), dosOk);
    EXPECT_EQ(r.formatByte, 0);
    EditorSettings s = applyEditorOptions(r);
    EXPECT_EQ(s.tabSize, 0);
    EXPECT_EQ(s.rightMargin, 0);
    EXPECT_FALSE(s.makeBackups);
}

TEST(ConfigAtStart, ReadsTheNamedFileFromTheCurrentDirectory) {
    ScratchHome home; // an options file in the user's own home would be found too
    ScratchDir dir;
    CurrentDirectory current(dir.path());
    EXPECT_TRUE(current.entered());
    ConfigRecord r = defaults();
    EXPECT_FALSE(loadConfigAtStart(r)); // no file: the defaults stay
    EXPECT_EQ(configRecordBytes(r), configRecordBytes(defaults()));

    ConfigRecord stored = defaults();
    stored.tabSize = 8;
    stored.homeDir.set("/opt/brask");
    writeFileBytes(dir / "brask.cnf", configRecordBytes(stored)); // found ignoring case
    EXPECT_TRUE(loadConfigAtStart(r));
    EXPECT_EQ(r.tabSize, 8);
    EXPECT_EQ(r.homeDir.view(), "/opt/brask"); // everything comes from the file

    ::mkdir("OTHER.CNF", 0700);
    r.configFileName.set("OTHER.CNF"); // a directory is not an options file
    ConfigRecord before = r;
    EXPECT_FALSE(loadConfigAtStart(r));
    EXPECT_EQ(configRecordBytes(r), configRecordBytes(before));
}

TEST(ConfigAtStart, LooksInTheCurrentDirectoryThenInTheHomeDirectory) {
    ScratchDir work;
    ScratchHome home;
    CurrentDirectory current(work.path());
    ASSERT_TRUE(std::filesystem::create_directories(home.userDirectory()));
    auto stored = [](int tabSize, std::string_view homeDir) {
        ConfigRecord r = defaults();
        r.tabSize = static_cast<std::uint8_t>(tabSize);
        r.homeDir.set(homeDir);
        return configRecordBytes(r);
    };
    ASSERT_TRUE(writeFileBytes(home.userDirectory() / "BRASK.CNF", stored(4, "")));
    ConfigRecord r = defaults();
    EXPECT_TRUE(loadConfigAtStart(r)); // only the per-user one
    EXPECT_EQ(r.tabSize, 4);

    ASSERT_TRUE(writeFileBytes(work / "BRASK.CNF", stored(6, "")));
    r = defaults();
    EXPECT_TRUE(loadConfigAtStart(r)); // the project's own wins
    EXPECT_EQ(r.tabSize, 6);

    // An explicit homeDir is where the second look goes; a name with a directory gets one look.
    std::filesystem::remove(work / "BRASK.CNF");
    ASSERT_TRUE(writeFileBytes(work / "T.CNF", stored(7, "")));
    r = defaults();
    r.homeDir.set(work.path().string());
    r.configFileName.set("sub/T.CNF");
    EXPECT_FALSE(loadConfigAtStart(r));
    r.configFileName.set("T.CNF");
    ASSERT_TRUE(std::filesystem::create_directory(work / "elsewhere"));
    CurrentDirectory away(work / "elsewhere");
    EXPECT_TRUE(loadConfigAtStart(r));
    EXPECT_EQ(r.tabSize, 7);

    // A damaged file where the name is found is not passed over for another one.
    ASSERT_TRUE(writeFileBytes(work / "elsewhere" / "BRASK.CNF", "short"));
    r = defaults();
    EXPECT_FALSE(loadConfigAtStart(r));
    EXPECT_EQ(configRecordBytes(r), configRecordBytes(defaults()));
}

TEST(ConfigAtShutdown, WritesHomeDirJoinedWithTheName) {
    ScratchHome home;
    const std::string perUser = (home.userDirectory() / "BRASK.CNF").string();
    struct Case {
        const char* homeDir;
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"", "BRASK.CNF", perUser},
        {"/home/u/brask", "BRASK.CNF", "/home/u/brask/BRASK.CNF"},
        {"/home/u/brask/", "TASM.CNF", "/home/u/brask/TASM.CNF"},
        // A name written with a directory of its own stays the file start-up reads.
        {"/home/u/brask", "/work/TASM.CNF", "/work/TASM.CNF"},
        {"/home/u/brask", "cfg/TASM.CNF", "cfg/TASM.CNF"},
    };
    for (const Case& c : cases) {
        ConfigRecord r = defaults();
        r.homeDir.set(c.homeDir);
        r.configFileName.set(c.name);
        EXPECT_EQ(shutdownConfigPath(r), c.path) << c.homeDir << " + " << c.name;
    }

    ScratchDir dir;
    ConfigRecord r = defaults();
    r.homeDir.set(dir.path().string());
    r.tabSize = 3;
    ASSERT_EQ(saveConfigAtShutdown(r), dosOk);
    EXPECT_EQ(readFileBytes(dir / "BRASK.CNF"), configRecordBytes(r));
    r.homeDir.set((dir / "missing").string());
    EXPECT_NE(saveConfigAtShutdown(r), dosOk); // silent for the user; nothing is created
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // An empty homeDir: the per-user directory is made for the first write.
    r.homeDir.set("");
    ASSERT_EQ(saveConfigAtShutdown(r), dosOk);
    EXPECT_EQ(readFileBytes(perUser), configRecordBytes(r));
    EXPECT_EQ(test::fileMode(home.userDirectory().string()), 0700u);
}

TEST(ConfigAtShutdown, WritesTheFileFoundUnderAnotherCase) {
    ScratchDir dir;
    writeFileBytes(dir / "brask.cnf", std::string(683, '\0'));
    ConfigRecord r = defaults();
    r.homeDir.set(dir.path().string());
    ASSERT_EQ(saveConfigAtShutdown(r), dosOk);
    EXPECT_EQ(readFileBytes(dir / "brask.cnf"), configRecordBytes(r));
    struct stat st;
    EXPECT_NE(::stat((dir / "BRASK.CNF").c_str(), &st), 0) << "no second options file";
}

TEST(ConfigAtShutdown, FailedWriteKeepsTheOldFile) {
    if (!ordinaryUser()) GTEST_SKIP() << "no ordinary user to run as";
    ScratchDir dir;
    ConfigRecord old = defaults();
    old.tabSize = 9;
    ASSERT_EQ(writeConfigFile(dir / "BRASK.CNF", old), dosOk);
    ::chmod((dir / "BRASK.CNF").c_str(), 0444);
    giveToOrdinaryUser(dir.path());
    auto check = [&] {
        ConfigRecord now = defaults();
        EXPECT_EQ(writeConfigFile(dir / "BRASK.CNF", now), dosAccessDenied);
        EXPECT_EQ(readFileBytes(dir / "BRASK.CNF"), configRecordBytes(old));
    };
    EXPECT_AS_ORDINARY_USER(check());
}

TEST(ConfigEditorOptions, ApplyAndCaptureMapTheFiveSettings) {
    ConfigRecord r = defaults();
    EditorSettings s = applyEditorOptions(r);
    EXPECT_EQ(s, (EditorSettings{false, false, true, 5, 70}));

    captureEditorOptions(EditorSettings{true, true, false, 8, 300}, r);
    EXPECT_EQ(r.smartTabs, 1);
    EXPECT_EQ(r.wordWrap, 1);
    EXPECT_EQ(r.makeBackups, 0);
    EXPECT_EQ(r.tabSize, 8);
    EXPECT_EQ(r.rightMargin, 255); // the record holds a byte
    EXPECT_EQ(applyEditorOptions(r), (EditorSettings{true, true, false, 8, 255}));

    // A boolean byte that already means the same is left as it is.
    r.smartTabs = 0x7F;
    captureEditorOptions(applyEditorOptions(r), r);
    EXPECT_EQ(r.smartTabs, 0x7F);
}

} // namespace
} // namespace brask
