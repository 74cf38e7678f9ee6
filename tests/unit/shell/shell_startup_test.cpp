// Whole runs: the first-start rule, the command-line file with the default extension, options
// files of every shape, the quit questions with one and two windows, what shutdown stores, the
// next start reopening the last file, a hang-up with unsaved text, and a program file without
// the settings marker.
#include "shell/shutdown.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

class StartUp : public ShellRun {
protected:
    std::string openedName() { return app->window(1).fileName; }
    void laterStart() { block.firstStartState = kFirstStartDone; }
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
    EXPECT_EQ(block.firstStartState, kFirstStartDone);
    EXPECT_EQ(block.lastFileName.view(), (dir.path() / "NONAME").string());
}

TEST_F(StartUp, FirstStartOpensTheDocumentWhenPresent) {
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
        block = liveExeConfigBlock();
        laterStart();
        next = 0;
        steps.clear();
        std::filesystem::remove(dir.path() / "BRASK.CNF");
        writeFileBytes(dir.path() / "Makefile", "all:\n");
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
        then([&] {
            typeText("new ");
            type({kAltX, ch('y')});
        });
        RunResult result = run({"kept.txt"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(file("kept.txt"), "new line one\n");
    }
}

TEST_F(StartUp, QuitAsksForTheModifiedText) {
    laterStart();
    then([&] {
        typeText("abc");
        type({kAltX});
    });
    then([&] {
        EXPECT_NE(row(12).find(" File t.txt Modified, Save (Y/N) ? [Y]"), std::string::npos);
        type({kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->state.quitRequested) << "Esc cancels the quit";
        type({kAltX, ch('n')});
    });
    run({"t.txt"});
    EXPECT_FALSE(exists("t.txt")) << "N discards";
    EXPECT_EQ(file("BRASK.CNF").size(), kConfigRecordSize);

    next = 0;
    steps.clear();
    then([&] {
        typeText("abc");
        type({kAltX, ch('y')});
    });
    run({"t.txt"});
    EXPECT_EQ(file("t.txt"), "abc") << "Y saves";
}

TEST_F(StartUp, TwoModifiedWindowsAskTwiceAndEscAtTheSecondCancels) {
    laterStart();
    then([&] {
        typeText("one");
        type({kF6});
        typeText("two ");
        type({kAltX});
    });
    then([&] { type({ch('y')}); }); // the active window 2 first: saved
    then([&] {
        EXPECT_NE(row(12).find("Modified"), std::string::npos) << "the second question";
        type({kEsc});
    });
    then([&] {
        EXPECT_FALSE(app->state.quitRequested);
        EXPECT_EQ(app->state.windowCount, 2);
        type({kAltX, ch('n'), ch('n')});
    });
    run({"w.txt"});
    EXPECT_EQ(file("w.txt"), "two") << "window 2's save stands; window 1 was discarded";
}

TEST_F(StartUp, ShutdownStoresTheLastFileAndTheNextStartReopensIt) {
    laterStart();
    writeFileBytes(dir.path() / "a.txt", "alpha\n");
    quitAt([] {});
    run({"a.txt"});
    EXPECT_EQ(block.lastFileName.view(), (dir.path() / "a.txt").string());
    EXPECT_EQ(block.firstStartState, kFirstStartDone);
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
        app->window(1).SetTabSize(9);
        app->window(1).SetOptions(efWordWrap);
        type({kAltX});
    });
    run({"o.txt"});
    ConfigRecord stored;
    ASSERT_EQ(readConfigFile("BRASK.CNF", stored), 0);
    EXPECT_EQ(stored.tabSize, 9);
    EXPECT_EQ(stored.wordWrap, 1);
}

TEST_F(StartUp, HangupKeepsUnsavedTextInARecoveryFile) {
    laterStart();
    writeFileBytes(dir.path() / "h.txt", "original\n");
    writeFileBytes(dir.path() / "h.txt.save", "an older copy\n");
    then([&] { typeText("typed "); }); // then the script ends: the terminal hangs up
    RunResult result = run({"h.txt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file("h.txt"), "original\n") << "the file itself is never touched";
    EXPECT_EQ(file("h.txt.save"), "an older copy\n");
    ASSERT_EQ(result.recoveryFiles.size(), 1u);
    EXPECT_EQ(result.recoveryFiles[0], (dir.path() / "h.txt.save.1").string());
    EXPECT_EQ(file("h.txt.save.1"), "typed original\n");
}

TEST_F(StartUp, HangupAtTheSaveQuestionKeepsTheTextToo) {
    laterStart();
    then([&] {
        typeText("two windows ");
        type({kF6});
        typeText("second ");
        type({kAltX});
    }); // the terminal goes away while the VERIFY box waits
    RunResult result = run({"q.txt"});
    EXPECT_FALSE(exists("q.txt"));
    ASSERT_EQ(result.recoveryFiles.size(), 2u) << "one copy per modified window";
    EXPECT_EQ(file("q.txt.save"), "two windows");
    EXPECT_EQ(file("q.txt.save.1"), "second");
}

TEST_F(StartUp, ProgramFileWithoutTheMarkerIsLeftAlone) {
    laterStart();
    programName = "fake-brask";
    writeFileBytes(dir.path() / programName, "no settings block in here");
    quitAt([] {});
    RunResult result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(file(programName), "no settings block in here");
}

TEST_F(StartUp, TooSmallTerminalEndsWithAMessage) {
    terminal = HeadlessTerminal({80, 24});
    RunResult result = run();
    EXPECT_EQ(result.exitCode, kExitTerminalTooSmall);
    EXPECT_NE(result.message.find("80 columns and 25 rows"), std::string::npos);
    EXPECT_FALSE(exists("BRASK.CNF")) << "nothing is written";
}

TEST_F(StartUp, ClicksOnTheMenuBarAndTheBottomLineOpenTheMenu) {
    laterStart();
    then([&] {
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

TEST_F(StartUp, AFileInAMissingDirectoryEndsTheRunAfterTheMessage) {
    laterStart();
    then([&] {
        EXPECT_NE(row(2).find("Path not found. Press any key..."), std::string::npos) << row(2);
        type({kEnter});
    });
    RunResult result = run({"no-such-dir/x.txt"});
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(StartUp, ADirectoryOnTheCommandLineIsReportedAndNothingIsLost) {
    laterStart();
    std::filesystem::create_directory(dir.path() / "sub.d");
    then([&] {
        EXPECT_NE(row(2).find("Press any key..."), std::string::npos) << row(2);
        type({kEnter});
    });
    RunResult result = run({"sub.d"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub.d"));
}

TEST(RecoveryName, TakesTheFirstFreeName) {
    WorkDir dir;
    EXPECT_EQ(recoveryName("f"), "f.save");
    writeFileBytes("f.save", "");
    writeFileBytes("f.save.1", "");
    EXPECT_EQ(recoveryName("f"), "f.save.2");
}

} // namespace
} // namespace brask
