// Whole runs: the first-start rule, the command-line file with the default extension, options
// files of every shape, what shutdown stores, the next start reopening the last file, and a
// program file without the settings marker.
#include "shell/shutdown.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

namespace brask {
namespace {

class StartUp : public ShellRun {
protected:
    std::string openedName() { return app->window(1).fileName; }
    // The state sits in the block itself, so this has to follow any assignment of a new block,
    // which would overwrite it, and come before run().
    void laterStart() { block.firstStartState = kFirstStartDone; }
    // The step holds its own copy of the check because it runs later, inside run(). The check
    // comes before Alt-X is queued, so it sees the editor still open, and a change it makes to a
    // window is in place when the quit begins. With unmodified text no save question follows, so
    // one key ends the run.
    void quitAt(std::function<void()> check) {
        then([this, check] {
            check();
            type({kAltX});
        });
    }
};

TEST_F(StartUp, FirstStartOpensNonameAndIgnoresTheCommandLine) {
    quitAt([&] { EXPECT_EQ(openedName(), (dir.path() / "NONAME").string()); });
    run({"prog"});
    // The run works on the fixture's block through a pointer, so what shutdown stored can be read
    // here after the program has ended.
    EXPECT_EQ(block.firstStartState, kFirstStartDone);
    EXPECT_EQ(block.lastFileName.view(), (dir.path() / "NONAME").string());
}

TEST_F(StartUp, FirstStartOpensTheDocumentWhenPresent) {
    // This file's presence is the one difference from the test before: the same argument is passed
    // over again, but the document is opened in place of NONAME.
    writeFileBytes(dir.path() / "BRASK2.DOC", "welcome\n");
    quitAt([&] {
        EXPECT_EQ(openedName(), (dir.path() / "BRASK2.DOC").string());
        EXPECT_NE(row(3).find("welcome"), std::string::npos);
    });
    run({"prog"});
    EXPECT_EQ(block.firstStartState, kFirstStartDone);
}

TEST_F(StartUp, LaterStartTakesTheCommandLineWithTheDefaultExtension) {
    struct Case {
        const char* argument;
        const char* optionsExt; // nullptr: no options file
        const char* opened;
    };
    const Case cases[] = {
        {"prog", nullptr, "prog.PAS"},
        {"Prog", "ASM", "Prog.ASM"},
        {"prog.c", nullptr, "prog.c"},
        {"Makefile", nullptr, "Makefile"}, // exists as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The previous case's quit left its file name and start state in the block. A new copy
        // drops both, and laterStart() must come after it.
        block = liveExeConfigBlock();
        laterStart();
        // The index and the list are reset together. With the old steps kept, index 0 would run
        // the last case's script again; with the list emptied but the index left at 1, the new
        // single step would not be reached.
        next = 0;
        steps.clear();
        // An options file from an earlier case must not supply the extension here. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(dir.path() / "BRASK.CNF");
        writeFileBytes(dir.path() / "Makefile", "all:\n");
        // The file goes into the work directory, while shutdown stores its options under the home
        // directory. The ASM case therefore also needs the work directory's copy to win over the
        // one the first case's quit left at home.
        if (c.optionsExt) {
            ConfigRecord record;
            setConfigDefaults(record);
            record.defaultExt.set(c.optionsExt);
            ASSERT_EQ(writeConfigFile("BRASK.CNF", record), 0);
        }
        quitAt([&] { EXPECT_EQ(openedName(), (dir.path() / c.opened).string()); });
        run({c.argument});
    }
}

TEST_F(StartUp, OptionsFilesOfAnyShapeAreSurvived) {
    // A fixed seed gives the same 683 bytes in each run of the test, so a failure with the random
    // file can be repeated.
    std::mt19937 random(683);
    std::string noise(683, '\0');
    for (char& b : noise)
        b = static_cast<char>(random());
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""}, {"short", std::string(100, '\x07')}, {"random", noise}};
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        block = liveExeConfigBlock();
        laterStart();
        next = 0;
        steps.clear();
        writeFileBytes(dir.path() / "BRASK.CNF", bytes);
        writeFileBytes(dir.path() / "kept.txt", "line one\n");
        // The answer to the save question is queued along with Alt-X, so the program does not wait
        // again and one step is enough. The typing goes in at the start of the text: "new " before
        // "line one".
        then([&] {
            typeText("new ");
            type({kAltX, ch('y')});
        });
        RunResult result = run({"kept.txt"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(file("kept.txt"), "new line one\n");
    }
}

TEST_F(StartUp, ShutdownStoresTheLastFileAndTheNextStartReopensIt) {
    laterStart();
    writeFileBytes(dir.path() / "a.txt", "alpha\n");
    quitAt([] {});
    run({"a.txt"});
    EXPECT_EQ(block.lastFileName.view(), (dir.path() / "a.txt").string());
    EXPECT_EQ(block.firstStartState, kFirstStartDone);
    // Only the script is reset. The block stays as the first run left it, since its stored name is
    // what the second run, started without arguments, has to open.
    next = 0;
    steps.clear();
    quitAt([&] {
        EXPECT_EQ(openedName(), (dir.path() / "a.txt").string());
        EXPECT_NE(row(3).find("alpha"), std::string::npos);
    });
    run();
}

TEST_F(StartUp, OptionsOfTheActiveWindowGoIntoTheOptionsFile) {
    laterStart();
    then([&] {
        // Both values are set on the window and not in the options record, so finding them in the
        // stored file shows that the quit collected them from the window.
        app->window(1).SetTabSize(9);
        app->window(1).SetOptions(efWordWrap);
        type({kAltX});
    });
    run({"o.txt"});
    ConfigRecord stored;
    ASSERT_EQ(readConfigFile(home.userDirectory() / "BRASK.CNF", stored), 0);
    EXPECT_FALSE(exists("BRASK.CNF")) << "nothing lands in the work directory";
    EXPECT_EQ(stored.tabSize, 9);
    EXPECT_EQ(stored.wordWrap, 1);
}

TEST_F(StartUp, ProgramFileWithoutTheMarkerIsLeftAlone) {
    laterStart();
    programFile = "fake-brask";
    writeFileBytes(dir.path() / programFile, "no settings block in here");
    quitAt([] {});
    RunResult result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file(programFile), "no settings block in here");
}

// Identity and time of a file: a file written again (a new file renamed into place) differs.
struct FileStamp {
    // The default values stand for a file that is not there; two missing files compare equal.
    ino_t inode = 0;
    std::int64_t mtimeNs = -1;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. A failed stat
// gives the default stamp, whose time of -1 the test uses to detect a file that was not written.
FileStamp stampOf(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Quit writes the settings block, the options file and the recent-files list only when their
// bytes change: an unchanged run leaves all three as they were, inode and time.
TEST_F(StartUp, ShutdownWritesOnlyTheSettingsFilesThatChanged) {
    laterStart();
    programFile = (dir.path() / "fake-brask").string();
    // The bytes are copied after laterStart(), so the program file holds the same start state as
    // the block in memory. The filler on both sides places the settings inside a larger file.
    const std::string blockBytes(reinterpret_cast<const char*>(&block), sizeof block);
    writeFileBytes(programFile, std::string(3000, 'x') + blockBytes + std::string(500, 'y'));
    writeFileBytes(dir.path() / "a.txt", "alpha\n");
    writeFileBytes(dir.path() / "b.txt", "beta\n");
    const std::filesystem::path files[] = {programFile, home.userDirectory() / "BRASK.CNF",
                                           home.userDirectory() / "BRASK.PIK"};
    auto stamps = [&] {
        std::vector<FileStamp> all;
        for (const auto& f : files)
            all.push_back(stampOf(f));
        return all;
    };
    // Block, options and home directory are deliberately kept between calls: each run is compared
    // with what the one before it stored. The change runs as the quit step's check, ahead of
    // Alt-X.
    auto runOnce = [&](std::vector<std::string> args, std::function<void()> change) {
        next = 0;
        steps.clear();
        quitAt(change);
        run(std::move(args));
    };
    runOnce({"a.txt"}, [] {});
    const std::vector<FileStamp> first = stamps();
    for (const FileStamp& stamp : first)
        ASSERT_NE(stamp.mtimeNs, -1) << "each file was written by the first run";
    runOnce({"a.txt"}, [] {});
    EXPECT_EQ(stamps(), first) << "nothing changed: nothing written";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::function<void()> change;
        std::vector<bool> written; // program file, options file, recent files
    };
    // The order matters. The first case moves from a.txt to b.txt, and the later ones stay on
    // b.txt so that the block has nothing new to store. Adding 1 to the current tab size makes it
    // differ from the stored one whatever that is.
    const Case cases[] = {
        {"another file: the block and the list", {"b.txt"}, [] {}, {true, false, true}},
        {"a new tab size: the options file",
         {"b.txt"},
         [&] { app->window(1).SetTabSize(app->window(1).tabSize + 1); },
         {false, true, false}},
        {"the cursor line: the list",
         {"b.txt"},
         [&] { app->window(1).GotoPosition(2, 1); },
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<FileStamp> before = stamps();
        runOnce(c.args, c.change);
        const std::vector<FileStamp> after = stamps();
        // The stamps follow the order of the files array, and so do the flags in written: index 0
        // is the program file, 1 the options file, 2 the recent files.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] != before[i], c.written[i]) << files[i];
    }
}

// The plain screen of the end is shown only where the terminal keeps the editor's last screen
// (no alternate screen); elsewhere the user's own screen comes back and the frame is not sent.
TEST_F(StartUp, ThePlainScreenAtTheEndIsShownOnlyWhereItStays) {
    for (bool givesBack : {false, true}) {
        SCOPED_TRACE(givesBack);
        laterStart();
        // A new terminal drops the screen the previous round left, which would otherwise spoil the
        // comparison below. The setting has to follow the assignment, which replaces the whole
        // object.
        terminal = HeadlessTerminal();
        terminal.setGivesBackUserScreen(givesBack);
        next = 0;
        steps.clear();
        quitAt([] {});
        run({"q.txt"});
        // Where the user's screen comes back, the last frame sent is still the editor's, with its
        // help line in row 25. Otherwise the text must equal that of a terminal nothing was
        // written to.
        EXPECT_EQ(terminal.rowText(25).find("F1-Help") != std::string::npos, givesBack);
        EXPECT_EQ(terminal.text() == HeadlessTerminal().text(), !givesBack);
    }
}

TEST_F(StartUp, TooSmallTerminalEndsWithAMessage) {
    // One row short of the 25 needed, with the width sufficient. No step is queued, because the
    // run ends before it waits for a key.
    terminal = HeadlessTerminal({80, 24});
    RunResult result = run();
    EXPECT_EQ(result.exitCode, kExitTerminalTooSmall);
    EXPECT_NE(result.message.find("80 columns and 25 rows"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.userDirectory())) << "nothing is written";
}

TEST_F(StartUp, ClicksOnTheMenuBarAndTheBottomLineOpenTheMenu) {
    laterStart();
    then([&] {
        // A click takes two events at the same place, the first field going from 1 to 0.
        terminal.push(MouseEvent{1, 4, 1});
        terminal.push(MouseEvent{0, 4, 1});
    });
    then([&] {
        EXPECT_TRUE(app->mainMenu->menuOnScreen()) << "a click on File";
        type({kEsc, kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->mainMenu->menuOnScreen());
        terminal.push(MouseEvent{1, 30, 10}); // inside the text: the editor's own click
        terminal.push(MouseEvent{0, 30, 10});
    });
    quitAt([&] { EXPECT_FALSE(app->mainMenu->menuOnScreen()); });
    run({"m.txt"});
}

// A start file that cannot be opened, named on the command line or stored as the last file:
// the error is shown, the run goes on with an empty NONAME, and NONAME is what the next start
// opens, so that no start is stopped by the same file again.
TEST_F(StartUp, AStartFileThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    std::filesystem::create_directory(dir.path() / "sub.d");
    writeFileBytes(dir.path() / "big.txt", std::string(70000, 'x'));
    // For the directory only the common end of the message is compared, so the wording of that
    // error is left open.
    struct Case {
        std::string argument; // "" for the stored last file
        std::string stored;
        const char* message;
    } cases[] = {
        {"no-such-dir/x.txt", "", "Path not found. Press any key..."},
        {"", (dir.path() / "gone" / "x.txt").string(), "Path not found. Press any key..."},
        {"big.txt", "", "File too large to edit. Press any key..."},
        {"sub.d", "", "Press any key..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument + c.stored);
        block = liveExeConfigBlock();
        laterStart();
        if (!c.stored.empty()) block.lastFileName.set(c.stored);
        next = 0;
        steps.clear();
        then([&] {
            EXPECT_NE(row(2).find(c.message), std::string::npos) << row(2);
            type({kEnter});
        });
        then([&] {
            EXPECT_EQ(openedName(), (dir.path() / "NONAME.PAS").string());
            EXPECT_FALSE(app->state.quitRequested);
            typeText("kept");
            type({kAltX, ch('y')});
        });
        // An empty argument means a start with no arguments at all, not with one empty name; that
        // is what makes the program turn to the stored last file.
        RunResult result = run(c.argument.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.argument});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(file("NONAME.PAS"), "kept");
        EXPECT_EQ(block.lastFileName.view(), (dir.path() / "NONAME.PAS").string());
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub.d"));
        EXPECT_EQ(file("big.txt").size(), 70000u);
        // The next case must start without this file, so that the "kept" found after it can come
        // only from its own save.
        std::filesystem::remove(dir.path() / "NONAME.PAS");
    }
}

} // namespace
} // namespace brask
