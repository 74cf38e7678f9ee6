// The real program started as a user starts it, from a work directory that is not the program's,
// once with a file that exists and once with a new name: a compile that stops at its error, help,
// a keystroke macro, FILE INFO, undo and the kitty keypad each work on the file opened and the
// result is saved under its name; a hang-up keeps the unsaved text beside it.
#include "brask_e2e_support.h"
#include "config/config_record.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class StartWithAFile : public BraskProgramTest {
protected:
    struct Case {
        const char* name;
        std::string before; // the file's text on disk, none for a new name
    };
    static std::vector<Case> cases() { return {{"have.txt", "old\n"}, {"new.txt", ""}}; }

    // Opens the case's file (after the very first start, which opens NONAME whatever is asked).
    testing::AssertionResult open(const Case& c, bool firstStartDone) {
        if (!firstStartDone) {
            if (auto started = start(); !started) return started;
            if (auto ended = quit(); !ended) return ended;
        }
        if (!c.before.empty() && !writeFileBytes(dir_ / c.name, c.before))
            return testing::AssertionFailure() << "cannot write " << c.name;
        if (auto started = start({c.name}); !started) return started;
        return pty_->waitForRow(2, c.name);
    }
    // F2 and Alt-X; the file then holds the typed text before what it had.
    void saveQuitAndExpect(const Case& c, const std::string& typed) {
        ASSERT_TRUE(pty_->sendKeys("<F2>"));
        ASSERT_TRUE(quit());
        EXPECT_EQ(readFileBytes(dir_ / c.name), typed + c.before);
    }
};

// nasm from the project's options file: the text typed into a new name is saved for the compile,
// and the cursor goes to the error's line in either file.
TEST_F(StartWithAFile, CompileStopsAtTheErrorOfTheFileOpened) {
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no nasm";
    ConfigRecord r;
    setConfigDefaults(r);
    r.assemblerName.set("nasm");
    r.permanentParams.set("-f elf64 -o prog.o");
    r.beginErrorFlag1.set("ERROR");
    r.beginErrorFlag2.set("WARNI");
    r.errorLineFlag1.set(":");
    ASSERT_EQ(writeConfigFile((dir_ / "BRASK.CNF").string(), r), 0);
    const Case cases[] = {{"have.asm", "section .text\n    jmp nowhere\n"}, {"new.asm", ""}};
    bool started = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        if (c.before.empty()) {
            ASSERT_TRUE(pty_->sendKeys("section .text<Enter>    jmp nowhere"));
            ASSERT_TRUE(pty_->waitForRow(4, "jmp nowhere"));
        }
        ASSERT_TRUE(pty_->sendKeys("<AltF9>"));
        EXPECT_TRUE(pty_->waitForRow(2, std::string(c.name) + ":2: error: symbol `nowhere'"));
        EXPECT_TRUE(pty_->waitUntil([&] { return pty_->cursorRow() == 4; }, "the error's line"));
        ASSERT_TRUE(pty_->sendKeys("<Esc>"));
        ASSERT_TRUE(pty_->waitForRow(2, "Line: 2 "));
        ASSERT_TRUE(quit());
        EXPECT_NE(readFileBytes(dir_ / c.name).value_or("").find("jmp nowhere"), std::string::npos);
    }
}

TEST_F(StartWithAFile, F1ShowsHelpAndEscReturnsToTheText) {
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        ASSERT_TRUE(pty_->sendKeys("<F1>"));
        ASSERT_TRUE(pty_->waitForText(" Editor keys "));
        ASSERT_TRUE(pty_->sendKeys("<Esc>"));
        ASSERT_TRUE(
            pty_->waitUntil([&] { return !pty_->contains(" Editor keys "); }, "the help closed"));
        ASSERT_TRUE(pty_->sendKeys("h"));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 2"));
        saveQuitAndExpect(c, "h");
    }
}

TEST_F(StartWithAFile, AMacroDefinedInTheKeyEditorPlaysIntoTheText) {
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        ASSERT_TRUE(openKeyEditor('a'));
        ASSERT_TRUE(pty_->sendKeys("ab"));
        ASSERT_TRUE(closeKeyEditor('a'));
        ASSERT_TRUE(pty_->sendKeys("<Esc><Esc>"));
        ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("J) <ALT> - 10"); },
                                    "the macro list closed"));
        ASSERT_TRUE(pty_->sendKeys("<Alt1>"));
        ASSERT_TRUE(pty_->waitForRow(3, "ab"));
        saveQuitAndExpect(c, "ab");
    }
}

TEST_F(StartWithAFile, FileInfoNamesTheFileOpened) {
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        ASSERT_TRUE(pty_->sendKeys("<AltI>"));
        ASSERT_TRUE(pty_->waitForRow(9, " FILE INFO "));
        EXPECT_TRUE(
            pty_->waitForRow(11, " File Name         : " + (dir_ / c.name).string().substr(0, 48)));
        ASSERT_TRUE(pty_->sendKeys("x"));
        ASSERT_TRUE(
            pty_->waitUntil([&] { return !pty_->contains(" FILE INFO "); }, "FILE INFO closed"));
        // The menu stays open behind the box: Esc twice closes the pull-down and the bar.
        ASSERT_TRUE(pty_->sendKeys("<Esc><Esc>"));
        ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(1).find("►") == std::string::npos; },
                                    "the menu closed"));
        ASSERT_TRUE(pty_->sendKeys("i"));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 2"));
        saveQuitAndExpect(c, "i");
    }
}

TEST_F(StartWithAFile, TypingUndoneAndRedone) {
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        ASSERT_TRUE(pty_->sendKeys("xyz"));
        ASSERT_TRUE(pty_->waitForRow(3, "xyz"));
        ASSERT_TRUE(pty_->sendKeys("<AltBksp>"));
        ASSERT_TRUE(
            pty_->waitUntil([&] { return pty_->rowText(3).find("xyz") == std::string::npos; },
                            "the typing undone"));
        ASSERT_TRUE(pty_->sendKeys("<Alt->"));
        ASSERT_TRUE(pty_->waitForRow(3, "xyz"));
        saveQuitAndExpect(c, "xyz");
    }
}

// A terminal that speaks the kitty keyboard protocol reports the keypad's operators by their
// own codes: each types its own character.
TEST_F(StartWithAFile, KittyKeypadOperatorsTypeThemselves) {
    keyboardProtocol_ = true;
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        pty_->sendBytes("\x1b[57410u\x1b[57411u\x1b[57412u\x1b[57413u");
        ASSERT_TRUE(pty_->waitForRow(3, "/*-+"));
        saveQuitAndExpect(c, "/*-+");
    }
}

TEST_F(StartWithAFile, AHangUpKeepsTheUnsavedTextBesideTheFile) {
    bool started = false;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c, started));
        started = true;
        ASSERT_TRUE(pty_->sendKeys("new;"));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
        const int pid = programPid(program());
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGHUP);
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(pty_->exitCode(), 128 + SIGHUP);
        EXPECT_EQ(readFileBytes(dir_ / c.name).value_or(""), c.before) << "the file as it was";
        EXPECT_EQ(readFileBytes(dir_ / (std::string(c.name) + ".save")), "new;" + c.before);
    }
}

#endif

} // namespace
} // namespace brask
