// Write Options File and Load Options File with scripted keys (the name box, ".CNF" for a name
// without a dot, the VERIFY question, the round trip, a cancelled or missing name), and FILE INFO
// with formatThousands.
#include "shell/file_info.h"
#include "shell/options_files.h"
#include "shell_run_fixture.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <deque>
#include <fcntl.h>
#include <sys/stat.h>

namespace brask {
namespace {

// Runs the options file commands and the FILE INFO screen against real files in a scratch
// directory, with a headless terminal for keys and display. A test queues its steps first and then
// calls the command, which blocks until it is answered. When the command waits with no key queued,
// the terminal's idle handler runs the front step, so the steps must stand in the order of those
// waits. A step reads the screen, pushes keys, or both. The results are then checked on disk, in
// the configuration record and in the saved screen rows.
constexpr KeyWord kCtrlY = 0x19; // deletes the whole text of a field

class OptionsFiles : public ShellContext {
protected:
    OptionsFiles() {
        // Names typed without a directory land in the scratch directory, because the commands
        // resolve them against the home directory.
        config.homeDir.set(dir.path().string());
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (steps.empty()) return;
            // The step is moved out and popped before it runs, so a wait reached later gets the
            // next step and not this one again.
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
        });
    }
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(dir.path() / name);
    }
    std::string file(const std::string& name) const {
        // A missing file gives "" just as an empty one does, so tests that care about the
        // difference ask exists() first.
        return readFileBytes(dir.path() / name).value_or("");
    }
    // Replaces the offered name by `name` and presses Enter, then the answer keys (if any).
    void answerName(const std::string& name, std::vector<KeyWord> after = {}) {
        // The name and keys are captured by copy: the step runs inside the command under test,
        // long after this call has returned.
        then([this, name, after] {
            type({kCtrlY});
            typeText(name);
            type({kEnter});
            // These keys are queued together with the name, so the next prompt finds them waiting
            // and uses up no step. A test that wants to look at that prompt must queue a separate
            // step instead.
            for (KeyWord k : after)
                terminal.pushKey(k);
        });
    }
    std::deque<std::function<void()>> steps;
};

TEST_F(OptionsFiles, WriteOffersTheHomeNameAndAddsCnf) {
    // The directory differs from the home directory on purpose: the command cuts the stored name
    // to TASM.CNF before it offers it, and the cut stays after Esc.
    config.configFileName.set("/somewhere/else/TASM.CNF");
    std::string offered;
    then([&] {
        offered = row(10);
        type({kEsc});
    });
    // A cancelled write still returns true; false is for a write that failed, as in
    // AFailedWriteIsReported.
    EXPECT_TRUE(writeOptionsFile(app));
    EXPECT_EQ(config.configFileName.view(), "TASM.CNF") << "reduced also when cancelled";
    // row() counts screen rows from 1, but substr counts from 0: offset 10 is screen column 11,
    // and the label is 13 characters long.
    EXPECT_EQ(offered.substr(10, 13), " File Name : ");
    EXPECT_NE(offered.find("/TASM.CNF"), std::string::npos) << offered;
    EXPECT_FALSE(exists("TASM.CNF"));

    answerName("gcc");
    config.assemblerName.set("gcc");
    EXPECT_TRUE(writeOptionsFile(app));
    ASSERT_TRUE(exists("gcc.CNF"));
    // With its whole path: the shutdown write and the next start go to this file.
    EXPECT_EQ(config.configFileName.view(), (dir.path() / "gcc.CNF").string());
    std::string bytes = file("gcc.CNF");
    ASSERT_EQ(bytes.size(), kConfigRecordSize);
    // The comparison uses the record as it stands after the call, so a value in these bytes that
    // changed only after the file was written would fail here.
    EXPECT_EQ(bytes, configRecordBytes(config));
}

// The name offered with an empty home directory is the per-user file: the record keeps its bare
// name, so that the next start still looks in the work directory first and the shutdown write
// goes to the file just written.
TEST_F(OptionsFiles, TheOfferedPerUserFileKeepsItsBareName) {
    // Puts the per-user directory in a scratch place as well, and must live until the last check
    // because the paths below are built from it.
    ScratchHome home;
    // Overrides the home directory set by the fixture; with it empty, the offered name falls back
    // to the per-user directory.
    config.homeDir.set("");
    config.configFileName.set("GCC.CNF");
    then([this] { type({kEnter}); });
    EXPECT_TRUE(writeOptionsFile(app));
    EXPECT_EQ(readFileBytes(home.userDirectory() / "GCC.CNF"), configRecordBytes(config));
    EXPECT_EQ(config.configFileName.view(), "GCC.CNF");
    EXPECT_EQ(shutdownConfigPath(config), (home.userDirectory() / "GCC.CNF").string());
}

// The last case sends x, then a function key, then y. The first two leave the question open and y
// answers it, which is why that file is replaced.
TEST_F(OptionsFiles, AnExistingFileIsReplacedOnlyAfterY) {
    struct Case {
        const char* what;
        std::vector<KeyWord> answer;
        bool replaced;
    };
    const Case cases[] = {
        {"Enter means no", {kEnter}, false},
        {"Esc means no", {kEsc}, false},
        {"N means no", {ch('n')}, false},
        {"other keys are not an answer", {ch('x'), 0x3B00, ch('y')}, true},
    };
    for (const Case& c : cases) {
        // The old contents are put back for each case, so the check at the end depends on this
        // case's answer alone.
        writeFileBytes(dir.path() / "old.cnf", "old options");
        std::string question, title;
        then([&, c] {
            type({kCtrlY});
            typeText("old.cnf");
            type({kEnter});
        });
        // Name and answer are two steps because the second has to run while the question is on the
        // screen; answer keys queued with the name would close it unseen.
        then([&, c] {
            question = row(12);
            title = row(9);
            for (KeyWord k : c.answer)
                terminal.pushKey(k);
        });
        EXPECT_TRUE(writeOptionsFile(app)) << c.what;
        EXPECT_EQ(question.substr(22, 35), " File Exists, Overwrite (Y/N) ? [N]") << c.what;
        EXPECT_NE(title.find(" VERIFY "), std::string::npos) << title;
        EXPECT_EQ(file("old.cnf") != "old options", c.replaced) << c.what;
    }
}

TEST_F(OptionsFiles, WriteThroughThePickerReplacesThePickedFile) {
    writeFileBytes(dir.path() / "tasm.cnf", "old");
    writeFileBytes(dir.path() / "prog.asm", "not offered");
    std::string picker;
    // A name with a wildcard opens the file picker instead of being written to; prog.asm does not
    // fit the mask and must stay off the list.
    answerName((dir.path() / "*.cnf").string());
    then([&] {
        picker = terminal.text();
        type({ch('t'), kEnter});
    });
    then([&] { type({ch('y')}); }); // the VERIFY question
    EXPECT_TRUE(writeOptionsFile(app));
    EXPECT_NE(picker.find("tasm.cnf"), std::string::npos) << picker;
    EXPECT_EQ(picker.find("prog.asm"), std::string::npos) << picker;
    EXPECT_EQ(file("tasm.cnf"), configRecordBytes(config));
    EXPECT_FALSE(exists("*.cnf"));
    // Leaving the picker writes nothing.
    answerName((dir.path() / "*.cnf").string(), {kEsc});
    // The first half left real options in the file, so the marker text is restored to make an
    // unwanted write visible.
    writeFileBytes(dir.path() / "tasm.cnf", "old");
    EXPECT_TRUE(writeOptionsFile(app));
    EXPECT_EQ(file("tasm.cnf"), "old");
}

TEST_F(OptionsFiles, AFailedWriteIsReported) {
    // The parent directory does not exist. The write must fail without creating it.
    answerName((dir.path() / "missing" / "x.CNF").string());
    EXPECT_FALSE(writeOptionsFile(app));
    EXPECT_FALSE(exists("missing"));
    // A directory's name, with its "/": no file without a name of its own is made there.
    std::filesystem::create_directory(dir.path() / "sub");
    // The same directory is tried relative to the home directory and with its whole path. Adding
    // ".CNF" to an empty name would leave a file in it, which the is_empty check would find.
    for (const std::string& name : {std::string("sub/"), (dir.path() / "sub/").string()}) {
        SCOPED_TRACE(name);
        answerName(name);
        EXPECT_FALSE(writeOptionsFile(app));
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "sub"));
        // The name x.CNF stems from the first attempt above, although that write failed; the two
        // refused names must not replace it.
        EXPECT_EQ(config.configFileName.view(), "x.CNF") << "the name it had";
    }
}

TEST_F(OptionsFiles, WriteThenLoadThroughThePicker) {
    config.assemblerName.set("nasm");
    config.beginErrorFlag1.set("ERROR");
    config.errorLineFlag1.set(":");
    config.permanentParams.set("-f elf64");
    answerName("nasm.cnf");
    ASSERT_TRUE(writeOptionsFile(app));
    // Taken after the write, since writing also changes the stored file name, and the loaded
    // record has to match that too.
    const std::string written = configRecordBytes(config);

    // With the defaults back in place, nasm and its markers can return only from the file. The
    // home directory has to be set again, or the mask would not point at the scratch directory.
    setConfigDefaults(config);
    config.homeDir.set(dir.path().string());
    app.lastFileName = "/work/prog.asm";
    app.masks.cnfMask = "*.CNF";
    std::string offered;
    // A second file of the right size gives the picker a choice, so the n key has to select
    // nasm.cnf. That file also shows that the mask *.CNF matches lower case names.
    writeFileBytes(dir.path() / "other.CNF", std::string(kConfigRecordSize, '\0'));
    std::string picker;
    then([&] {
        offered = row(5);
        type({kEnter}); // the mask as offered: the file picker in the home directory
    });
    then([&] {
        picker = terminal.text();
        type({ch('n'), kEnter});
    });
    EXPECT_TRUE(loadOptionsFile(app));
    EXPECT_NE(picker.find("nasm.cnf"), std::string::npos) << picker;
    EXPECT_NE(picker.find("other.CNF"), std::string::npos) << picker;
    EXPECT_EQ(configRecordBytes(config), written);
    EXPECT_EQ(config.configFileName.view(), (dir.path() / "nasm.cnf").string())
        << "the name the file was written under";
    EXPECT_EQ(app.lastFileName, "/work/prog.asm");
    EXPECT_FALSE(app.state.loadPending) << "nothing is loaded into the editor";
    EXPECT_EQ(app.masks.cnfMask, "*.CNF");
    const std::string mask = (dir.path() / "*.CNF").string();
    // At most the last 39 characters of the mask are looked for: a mask of 50 is searched from
    // offset 11, one of 20 as a whole.
    EXPECT_NE(offered.find(mask.substr(mask.size() > 39 ? mask.size() - 39 : 0)), std::string::npos)
        << offered;
}

TEST_F(OptionsFiles, LoadOfNothingChangesNothing) {
    writeFileBytes(dir.path() / "short.CNF", "too short");
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;
    };
    const std::vector<KeyWord> missing = {kCtrlY, ch('n'), ch('o'), kEnter};
    const std::vector<KeyWord> tooShort = {kCtrlY,  ch('s'), ch('h'), ch('o'),
                                           ch('r'), ch('t'), kEnter};
    const Case cases[] = {
        {"Esc", {kEsc}},
        {"a typed name that does not exist (no.CNF)", missing},
        {"a file too short to be options", tooShort},
        {"a blank name", {kCtrlY, ch(' '), kEnter}},
    };
    for (const Case& c : cases) {
        // A value other than the default makes it visible if a failed load resets the record.
        config.assemblerName.set("mine");
        const std::string before = configRecordBytes(config);
        app.lastFileName = "prog.pas";
        std::vector<KeyWord> keys = c.keys;
        then([this, keys] {
            for (KeyWord k : keys)
                terminal.pushKey(k);
        });
        // Here Esc returns false, unlike in writeOptionsFile: the result tells whether options
        // were loaded.
        EXPECT_FALSE(loadOptionsFile(app)) << c.what;
        EXPECT_EQ(configRecordBytes(config), before) << c.what;
        EXPECT_EQ(app.lastFileName, "prog.pas") << c.what;
        EXPECT_FALSE(app.state.loadPending) << c.what;
    }
}

// The width is a minimum that counts the commas. At width 10, 1000 becomes 5 blanks and "1,000",
// while 1234567890 grows to 13 characters and is not cut.
TEST(FormatThousands, Table) {
    struct Case {
        const char* digits;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"999", 10, "       999"},
        {"1000", 10, "     1,000"},
        {"1234", 10, "     1,234"},
        {"123456", 10, "   123,456"},
        {"1234567", 10, " 1,234,567"},
        {"1234567890", 10, "1,234,567,890"},
        {"-1", 10, "        -1"},
        {"0", 0, "0"},
        // Past the billions the groups go on (a disk of terabytes).
        {"1099511627776", 10, "1,099,511,627,776"},
        {"123456789012345", 10, "123,456,789,012,345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatThousands(c.digits, c.width), c.expected) << c.digits;
}

class FileInfo : public OptionsFiles {};

TEST_F(FileInfo, FiguresOfARealFile) {
    // A file beyond 65521 bytes, with a known date.
    std::string text;
    // The lines add up to 70 + 720 + 8100 + 60000 = 68890 bytes, just past the limit that the box
    // shows.
    for (int i = 0; i < 7000; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string name = (dir.path() / "big.txt").string();
    writeFileBytes(name, text);
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
    // time, filled in below.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    struct tm when {};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2; // March
    when.tm_mday = 7;
    // Noon keeps the date the same if daylight saving shifts the time by an hour, and tm_isdst =
    // -1 lets mktime work out whether it applies.
    when.tm_hour = 12;
    when.tm_isdst = -1;
    times[1].tv_sec = mktime(&when);
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    app.window(1).fileName = name;
    // The file has 7000 lines, so the 1234 expected below proves that the figure comes from the
    // window and not from the disk.
    app.window(1).lineCount = 1234;
    app.window(1).options |= efModified;
    config.assemblerName.set("gcc");
    std::vector<std::string> rows;
    then([&] {
        // Screen row r ends up in rows[r - 1], so rows[10] below is screen row 11.
        for (int r = 1; r <= 25; ++r)
            rows.push_back(row(r));
        type({ch('q')});
    });
    FileInfoScreen(app);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[8].find(" FILE INFO "), std::string::npos);
    EXPECT_EQ(rows[10].substr(6, 21), " File Name         : ");
    EXPECT_EQ(rows[11].substr(6, 49),
              " File Size         : " + std::to_string(text.size()) + " Bytes \xC4 (Max is 65521)");
    EXPECT_EQ(rows[12].substr(6, 29), " File Date         : 3/7/2024");
    EXPECT_EQ(rows[13].substr(6, 25), " Lines In File     : 1234");
    EXPECT_EQ(rows[14].substr(6, 24), " Needs To Be Saved : Yes");
    EXPECT_EQ(rows[14].substr(44, 24), " Assembler/Compiler: gcc");
    // Memory and disk space differ between machines, so just the labels and the presence of a
    // comma are checked.
    EXPECT_EQ(rows[16].substr(6, 21), " Available Memory  : ");
    EXPECT_NE(rows[16].find(','), std::string::npos) << "memory comes in thousands";
    EXPECT_EQ(rows[17].substr(6, 39), " Available Disk Space (Logged Drive) : ");
    EXPECT_EQ(rows[19].substr(42, 31), " Press Any Key Or Mouse Button ");
    EXPECT_TRUE(terminal.pending() == false);
    EXPECT_EQ(row(11).substr(6, 10), std::string(10, ' ')) << "the box is gone";
}

TEST_F(FileInfo, SizesBeyondFourGigabytes) {
    // A sparse file: its size without its blocks.
    const std::string name = (dir.path() / "huge.bin").string();
    int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The size is above 2^32 = 4294967296; held in 32 bits it would show as 705032827. The result
    // is kept so that the descriptor is closed before a possible skip.
    const bool sized = ::ftruncate(fd, 5'000'000'123LL) == 0;
    ::close(fd);
    if (!sized) GTEST_SKIP() << "the file system takes no file of 5 GB";
    app.window(1).fileName = name;
    std::string size;
    then([&] {
        size = row(12);
        type({kEnter});
    });
    FileInfoScreen(app);
    EXPECT_EQ(size.substr(6, 41), " File Size         : 5000000123 Bytes \xC4 (");
}

TEST_F(FileInfo, AFileNotOnDiskHasNoSize) {
    app.window(1).fileName = (dir.path() / "new.txt").string();
    std::vector<std::string> rows;
    then([&] {
        for (int r = 1; r <= 25; ++r)
            rows.push_back(row(r));
        type({kEnter});
    });
    FileInfoScreen(app);
    ASSERT_EQ(rows.size(), 25u);
    // A missing file counts as 0 bytes, and the blanks after the text show that nothing else
    // stands behind it.
    EXPECT_EQ(rows[11].substr(6, 50), " File Size         : 0 Bytes \xC4 (Max is 65521)     ");
    EXPECT_EQ(rows[12].substr(6, 32), " File Date         : Not on disk");
    EXPECT_EQ(rows[14].substr(6, 24), " Needs To Be Saved : No ");
}

} // namespace
} // namespace brask
