// The editor program itself on a pseudo-terminal: a fresh copy of the built program in a scratch
// directory (it rewrites its own file at shutdown), started as a user starts it. First and later
// starts, the status line as the modes change, saving, the quit questions in the VERIFY box,
// what shutdown stores in the options file and in the program file, run-time errors, a hang-up,
// a terminal that is too small or cannot place the cursor (one line, exit code 1, nothing drawn or
// touched), damaged options files and a program file without its marker.
#include "brask_e2e_support.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <random>
#include <unistd.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

constexpr std::string_view kMarker = "\x05TOVAK";

// The fields of the settings block that a shutdown changes.
struct StoredBlock {
    bool found = false;
    std::string lastFileName;
    int firstStartState = -1;
};

StoredBlock storedBlock(const std::filesystem::path& program) {
    StoredBlock b;
    std::string bytes = readFileBytes(program).value_or("");
    std::size_t at = bytes.rfind(kMarker);
    if (at == std::string::npos || at + 665 > bytes.size()) return b;
    b.found = true;
    std::size_t length = static_cast<unsigned char>(bytes[at + 97]);
    b.lastFileName = bytes.substr(at + 98, std::min<std::size_t>(length, 90));
    b.firstStartState = static_cast<unsigned char>(bytes[at + 553]);
    return b;
}

class BraskOnPty : public BraskProgramTest {
protected:
    std::string status() const { return pty_->rowText(2); }
};

TEST_F(BraskOnPty, FirstStartThenLaterStartsWithTheStatusLineFollowing) {
    ASSERT_TRUE(start({"prog"}));
    EXPECT_NE(status().find("NONAME"), std::string::npos) << "the first start ignores the name";
    EXPECT_NE(status().find("Line: 1     Col: 1     Insert  Fixed  Indent"), std::string::npos);
    ASSERT_TRUE(pty_->sendKeys("hello"));
    EXPECT_TRUE(pty_->waitForRow(2, "Col: 6"));
    EXPECT_EQ(pty_->rowText(2).substr(69, 1), "*") << "modified";
    ASSERT_TRUE(pty_->sendKeys("<Ins>"));
    EXPECT_TRUE(pty_->waitForRow(2, " Over "));
    ASSERT_TRUE(pty_->sendKeys("<Ins>"));
    EXPECT_TRUE(pty_->waitForRow(2, "Insert"));
    ASSERT_TRUE(pty_->sendKeys("<Enter>"));
    EXPECT_TRUE(pty_->waitForRow(2, "Line: 2"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    EXPECT_TRUE(pty_->waitForRow(12, " File NONAME Modified, Save (Y/N) ? [Y]"));
    EXPECT_TRUE(pty_->contains("VERIFY"));
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NONAME")) << "N discards";
    EXPECT_EQ(std::filesystem::file_size(userDirectory() / "BRASK.CNF"), 683u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BRASK.CNF"))
        << "nothing of ours in the work directory";
    StoredBlock b = storedBlock(program());
    ASSERT_TRUE(b.found);
    EXPECT_EQ(b.firstStartState, 2);
    EXPECT_EQ(b.lastFileName, (dir_ / "NONAME").string());

    ASSERT_TRUE(start({"prog"}));
    EXPECT_NE(status().find("prog.PAS"), std::string::npos) << status();
    ASSERT_TRUE(pty_->sendKeys("x<F2>"));
    EXPECT_TRUE(pty_->waitUntil([&] { return status().substr(69, 1) == " "; }, "saved"));
    ASSERT_TRUE(quit()) << "nothing to ask after the save";
    EXPECT_EQ(readFileBytes(dir_ / "prog.PAS"), "x");
    EXPECT_EQ(storedBlock(program()).lastFileName, (dir_ / "prog.PAS").string());

    ASSERT_TRUE(start());
    EXPECT_NE(status().find("prog.PAS"), std::string::npos) << "the last file is reopened";
    EXPECT_EQ(pty_->rowText(3).substr(1, 1), "x");
    ASSERT_TRUE(quit());
}

// A shared install: the program file belongs to root (or is read-only when the tests do not run
// as root), and an ordinary user runs it from a work directory of their own. The program file is
// never touched; the user's settings block and options file live in the per-user directory, so
// the first start is remembered and later starts take the command line and the last file.
TEST_F(BraskOnPty, AnOrdinaryUserOfASharedInstallKeepsTheSettingsInTheirOwnDirectory) {
    std::optional<OrdinaryUser> user = ordinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to run as";
    namespace fs = std::filesystem;
    const fs::perms shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(install_.path(), shared);
    fs::permissions(program(), user->drop ? shared : shared & ~fs::perms::owner_write);
    giveToOrdinaryUser(dir_.path());
    const std::string image = readFileBytes(program()).value();
    asOrdinaryUser_ = true;

    ASSERT_TRUE(start({"ignored.txt"}));
    EXPECT_NE(status().find("NONAME"), std::string::npos) << "the first start";
    ASSERT_TRUE(quit());
    EXPECT_EQ(pty_->exitCode(), 0);
    EXPECT_EQ(readFileBytes(program()), image) << "the shared program file is left alone";
    const fs::path stored = userDirectory() / "BRASK.SET";
    ASSERT_EQ(readFileBytes(stored).value_or("").size(), 665u);
    EXPECT_EQ(storedBlock(stored).firstStartState, 2);
    EXPECT_EQ(fs::status(userDirectory()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(userDirectory() / "BRASK.CNF"));

    ASSERT_TRUE(start({"prog"}));
    EXPECT_NE(status().find("prog.PAS"), std::string::npos) << "the command line counts now";
    ASSERT_TRUE(pty_->sendKeys("y<F2>"));
    EXPECT_TRUE(pty_->waitUntil([&] { return status().substr(69, 1) == " "; }, "saved"));
    ASSERT_TRUE(quit());
    EXPECT_EQ(storedBlock(stored).lastFileName, (dir_ / "prog.PAS").string());

    ASSERT_TRUE(start());
    EXPECT_NE(status().find("prog.PAS"), std::string::npos) << "the last file is reopened";
    ASSERT_TRUE(quit());
    EXPECT_EQ(readFileBytes(program()), image);
}

// Options print to standard output and end before the terminal is touched; an unknown option is
// one line and exit code 2; after -- a name that looks like an option is a file to edit.
TEST_F(BraskOnPty, CommandLineOptionsEndBeforeTheScreenAndDashDashEndsThem) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* shown;
    } cases[] = {
        {{"--help"}, 0, "Usage: brask [OPTION]... [--] [FILE]"},
        {{"--version", "prog"}, 0, "brask "},
        {{"-x"}, 2, "brask: unknown option '-x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        PtySession pty;
        PtyOptions options;
        options.argv = {program().string()};
        options.argv.insert(options.argv.end(), c.arguments.begin(), c.arguments.end());
        options.workDir = dir_.path();
        ASSERT_TRUE(pty.start(options));
        ASSERT_TRUE(pty.waitForExit());
        EXPECT_EQ(pty.exitCode(), c.exitCode);
        EXPECT_TRUE(pty.contains(c.shown)) << pty.report();
        EXPECT_EQ(pty.transcript().find("\x1b["), std::string::npos) << "the screen was touched";
        if (c.exitCode == 2) {
            EXPECT_EQ(pty.transcript().find('\n'), pty.transcript().size() - 1) << "one line";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(userDirectory())) << "nothing was stored";

    ASSERT_TRUE(start()); // the first start, after which the command line counts
    ASSERT_TRUE(quit());
    ASSERT_TRUE(writeFileBytes(dir_ / "-x", "dash file\n"));
    ASSERT_TRUE(start({"--", "-x"}));
    EXPECT_NE(status().find("-x"), std::string::npos) << status();
    EXPECT_TRUE(pty_->waitForRow(3, "dash file"));
    ASSERT_TRUE(quit());
}

// A 2 KB paste of indented code with tabs, through the terminal's bracketed paste: it goes into
// the text as it is, without the auto-indent that typing it would stack up, tabs kept.
TEST_F(BraskOnPty, ABracketedPasteGoesIntoTheTextAsItIs) {
    std::string code;
    for (int i = 0; code.size() < 2048; ++i) {
        code += "static int f" + std::to_string(i) + "(int x)\n{\n";
        code += "\tif (x > " + std::to_string(i) + ")\n\t\treturn x;\n";
        code += "    return 0; /* four blanks */\n}\n\n";
    }
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    ASSERT_TRUE(start({"paste.c"}));
    EXPECT_TRUE(pty_->waitForRow(2, "Indent")) << "auto-indent is on";
    pty_->sendBytes("\x1b[200~" + code + "\x1b[201~");
    ASSERT_TRUE(pty_->sendKeys("<F2>"));
    EXPECT_TRUE(pty_->waitUntil([&] { return readFileBytes(dir_ / "paste.c") == code; },
                                "the pasted text saved as it was pasted"))
        << readFileBytes(dir_ / "paste.c").value_or("").substr(0, 200);
    ASSERT_TRUE(quit());
}

// A pasted line longer than the longest line is broken where it reaches it, with the message a
// long line of a file gets, and none of it is lost (its end was once left out without a word);
// pasted into a full line, it goes in before the rest of that line, which moves down.
TEST_F(BraskOnPty, APastedLineTooLongIsBrokenAndKeptWhole) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    ASSERT_TRUE(start({"long.txt"}));
    const std::string as(150, 'A'), bs(150, 'B'), cs(10, 'C');
    pty_->sendBytes("\x1b[200~" + as + bs + cs + "\x1b[201~");
    ASSERT_TRUE(pty_->waitForRow(2, "Line too long, carriage return inserted"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(pty_->waitForRow(2, "Line: 2 "));
    EXPECT_TRUE(pty_->waitForRow(2, "Col: 57 "));
    // Into the middle of the full first line.
    std::string right;
    for (int i = 0; i < 100; ++i)
        right += "<Right>";
    ASSERT_TRUE(pty_->sendKeys("<^PgUp>" + right));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 101 "));
    pty_->sendBytes("\x1b[200~" + std::string(10, 'D') + "\x1b[201~");
    ASSERT_TRUE(pty_->waitForRow(2, "Line too long, carriage return inserted"));
    ASSERT_TRUE(pty_->sendKeys("<Esc><F2>"));
    const std::string saved = std::string(100, 'A') + std::string(10, 'D') + "\n" +
                              std::string(50, 'A') + std::string(104, 'B') + "\n" +
                              std::string(46, 'B') + cs;
    EXPECT_TRUE(pty_->waitUntil([&] { return readFileBytes(dir_ / "long.txt") == saved; },
                                "every pasted character saved"))
        << readFileBytes(dir_ / "long.txt").value_or("");
    ASSERT_TRUE(quit());
}

TEST_F(BraskOnPty, FirstStartOpensTheDocument) {
    ASSERT_TRUE(writeFileBytes(dir_ / "BRASK2.DOC", "Read me first\n"));
    ASSERT_TRUE(start({"other.txt"}));
    EXPECT_NE(status().find("BRASK2.DOC"), std::string::npos);
    EXPECT_TRUE(pty_->waitForRow(3, "Read me first"));
    ASSERT_TRUE(quit());
    EXPECT_EQ(storedBlock(program()).firstStartState, 2);
}

TEST_F(BraskOnPty, QuitQuestionsWithTwoWindows) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit()); // the first start is done
    ASSERT_TRUE(start({"two.txt"}));
    ASSERT_TRUE(pty_->sendKeys("upper<F6>"));
    EXPECT_TRUE(pty_->waitForRow(15, "Line: 1"));
    ASSERT_TRUE(pty_->sendKeys("lower <AltX>"));
    EXPECT_TRUE(pty_->waitForRow(12, "Modified, Save (Y/N) ? [Y]"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    EXPECT_TRUE(pty_->waitUntil([&] { return !pty_->contains("VERIFY"); }, "the box to close"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>y"));
    EXPECT_TRUE(pty_->waitForRow(12, "Modified, Save (Y/N) ? [Y]")) << "the second window";
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(readFileBytes(dir_ / "two.txt"), "lower");
}

TEST_F(BraskOnPty, RunTimeErrorsLeaveTheTerminalUsable) {
    struct Fault {
        const char* name;
        int code;
    };
    const Fault faults[] = {
        {"segv", 216}, {"fpe", 200}, {"abort", 217}, {"alloc", 203}, {"throw", 217}};
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove(dir_ / "NONAME.save");
        ASSERT_TRUE(start({}, {80, 25}, {{"BRASK_TEST_FAULT", f.name}}));
        ASSERT_TRUE(pty_->sendKeys("unsaved")); // the fault strikes once the text is modified
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(pty_->exitCode(), f.code);
        std::string line = " Termination Error Occured [" + std::to_string(f.code) + "]";
        EXPECT_TRUE(pty_->contains(line)) << pty_->report();
        EXPECT_FALSE(pty_->altScreen()) << "back on the normal screen";
        EXPECT_TRUE(pty_->cursorVisible());
        EXPECT_EQ(pty_->mouseMode(), 0);
        // The fault strikes at the first tick after the text changed: what was typed by then
        // (still in the line copy) is kept beside the file.
        std::string kept = readFileBytes(dir_ / "NONAME.save").value_or("");
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(std::string("unsaved").substr(0, kept.size()), kept);
    }
}

// A hang-up or a request to terminate keeps the unsaved text beside its file, and the program
// then ends with 128 plus the signal's number.
TEST_F(BraskOnPty, HangupKeepsTheUnsavedTextBesideTheFile) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    for (int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove(dir_ / "h.txt.save");
        ASSERT_TRUE(writeFileBytes(dir_ / "h.txt", "old\n"));
        ASSERT_TRUE(start({"h.txt"}));
        ASSERT_TRUE(pty_->sendKeys("new "));
        ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
        int pid = programPid(program());
        ASSERT_GT(pid, 0);
        ::kill(pid, sig);
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(pty_->exitCode(), 128 + sig);
        EXPECT_EQ(readFileBytes(dir_ / "h.txt"), "old\n");
        EXPECT_EQ(readFileBytes(dir_ / "h.txt.save"), "new old\n");
        EXPECT_TRUE(pty_->contains("unsaved text kept in")) << pty_->report();
    }
}

TEST_F(BraskOnPty, TooSmallTerminal) {
    PtySession pty;
    PtyOptions options;
    options.argv = {program().string()};
    options.workDir = dir_.path();
    options.size = {79, 25};
    ASSERT_TRUE(pty.start(options));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 1);
    EXPECT_TRUE(pty.contains("it needs at least 80 columns")) << pty.report();
    EXPECT_FALSE(std::filesystem::exists(userDirectory()));
}

TEST_F(BraskOnPty, ATerminalThatCannotPlaceTheCursorIsRefusedWithOneLine) {
    ASSERT_TRUE(writeFileBytes(dir_ / "keep.txt", "kept\n"));
    PtySession pty;
    PtyOptions options;
    options.argv = {program().string(), "keep.txt"};
    options.workDir = dir_.path();
    options.env = {{"TERM", "dumb"}};
    ASSERT_TRUE(pty.start(options));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 1);
    EXPECT_TRUE(pty.contains("terminal type 'dumb' cannot place the cursor")) << pty.report();
    EXPECT_EQ(pty.transcript().find("\x1b[?1049h"), std::string::npos) << "no screen was started";
    EXPECT_EQ(readFileBytes(dir_ / "keep.txt"), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(userDirectory()));
}

TEST_F(BraskOnPty, DamagedOptionsFilesAndAProgramWithoutItsMarker) {
    std::mt19937 random(7);
    std::string noise(683, '\0');
    for (char& b : noise)
        b = static_cast<char>(random());
    for (const std::string& bytes : {std::string(), std::string(40, 'x'), noise}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(writeFileBytes(dir_ / "BRASK.CNF", bytes));
        ASSERT_TRUE(start());
        ASSERT_TRUE(quit());
        EXPECT_EQ(pty_->exitCode(), 0);
    }
    // The program file is replaced while the program runs by one without the marker (as a
    // packed or updated program would be): shutdown finds no block and writes nothing.
    ASSERT_TRUE(start());
    std::string image = readFileBytes(program()).value();
    std::size_t at = image.rfind(kMarker);
    ASSERT_NE(at, std::string::npos);
    image[at + 1] = 'X';
    ASSERT_TRUE(writeFileBytes(install_ / "replacement", image));
    std::filesystem::rename(install_ / "replacement", program());
    ASSERT_TRUE(pty_->sendKeys("text"));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 5"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>y"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    EXPECT_EQ(readFileBytes(program()), image) << "a program file without the marker is left as is";
}

#endif

} // namespace
} // namespace brask

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

TEST_F(BraskOnPty, ControlKeysAreKeysAndATooSmallTerminalIsWaitedOut) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    ASSERT_TRUE(writeFileBytes(dir_ / "k.txt", std::string(60, '\n') + "end\n"));
    ASSERT_TRUE(start({"k.txt"}));
    // Ctrl-C is the editor's page down, not an interrupt; Ctrl-Z and Ctrl-\ do not stop it.
    ASSERT_TRUE(pty_->sendKeys("<^C>"));
    EXPECT_TRUE(pty_->waitForRow(2, "Line: 22"));
    pty_->sendBytes("\x1a\x1c");
    ASSERT_TRUE(pty_->sendKeys("x"));
    EXPECT_TRUE(pty_->waitForRow(2, "*"));
    EXPECT_FALSE(pty_->exited());
    pty_->resize({70, 20});
    EXPECT_TRUE(pty_->waitForText("80 x 25"));
    pty_->resize({80, 25});
    EXPECT_TRUE(pty_->waitForRow(2, "k.txt"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    EXPECT_TRUE(pty_->waitForRow(12, "Modified"));
    ASSERT_TRUE(pty_->sendKeys("y"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
}

// On a terminal larger than 80 x 25 the cells beyond BRASK's screen are blank: a click there is
// no click on the key-help line, the menu bar or the scroll bar beside it (a click below the F2
// field saved the file), a hold that begins there is none either, and a click inside still counts.
TEST_F(BraskOnPty, ClicksBeyondTheScreenOfALargerTerminalDoNothing) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "big.txt", text));
    ASSERT_TRUE(start({"big.txt"}, {120, 40}));
    ASSERT_TRUE(pty_->sendKeys("x"));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 2"));
    // Below the F2, F6 and F1 fields, right of the scroll bar and of the bar's last column.
    const std::pair<int, int> outside[] = {{12, 26}, {12, 40}, {30, 33}, {4, 30},
                                           {81, 20}, {120, 1}, {100, 25}};
    for (auto [column, row] : outside)
        pty_->click(column, row);
    pty_->mousePress(12, 30); // a hold begun below the screen, let go on the F2 field
    pty_->mouseRelease(12, 25);
    ASSERT_TRUE(pty_->sendKeys("y"));
    ASSERT_TRUE(pty_->waitForRow(2, "Col: 3"));
    EXPECT_NE(status().find("Line: 1 "), std::string::npos) << status();
    EXPECT_EQ(readFileBytes(dir_ / "big.txt"), text) << "nothing saved";
    EXPECT_NE(pty_->rowText(3).find("xyline 1"), std::string::npos) << pty_->report();
    EXPECT_FALSE(pty_->contains("Save              F2")) << "no menu open";
    pty_->click(5, 7); // the fifth line of the text
    EXPECT_TRUE(pty_->waitForRow(2, "Line: 5 "));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    EXPECT_TRUE(pty_->waitForRow(12, "Modified"));
    ASSERT_TRUE(pty_->sendKeys("n"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(readFileBytes(dir_ / "big.txt"), text);
}

// A box that reads keys only (the quit question) takes no clicks: clicks made on it are not kept
// for the editor after it, where one on the F2 field saved the text and one on the F6 field
// opened a second window once Esc had cancelled the quit.
TEST_F(BraskOnPty, ClicksOnABoxThatTakesOnlyKeysAreNotKeptForLater) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    ASSERT_TRUE(writeFileBytes(dir_ / "q.txt", "old\n"));
    ASSERT_TRUE(start({"q.txt"}));
    ASSERT_TRUE(pty_->sendKeys("x<AltX>"));
    ASSERT_TRUE(pty_->waitForRow(12, "Modified"));
    pty_->click(12, 25); // "F2-Save"
    pty_->click(30, 25); // "F6-Switch"
    pty_->click(40, 12); // the question itself
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("VERIFY"); }, "the box closed"));
    ASSERT_TRUE(pty_->sendKeys("y"));
    ASSERT_TRUE(pty_->waitForRow(3, "xyold"));
    EXPECT_EQ(readFileBytes(dir_ / "q.txt"), "old\n") << "not saved";
    EXPECT_FALSE(pty_->contains("═══╡")) << "one window\n" << pty_->report();
    pty_->click(12, 25); // the editor takes clicks: F2 saves
    EXPECT_TRUE(pty_->waitUntil([&] { return readFileBytes(dir_ / "q.txt") == "xyold\n"; },
                                "the save by a click"));
    ASSERT_TRUE(quit());
}

#endif

} // namespace
} // namespace brask
