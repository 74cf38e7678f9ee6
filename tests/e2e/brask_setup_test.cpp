// The setup dialogs, FILE INFO and the clock inside the real editor program on a pseudo-terminal:
// SET UP edited with a marker preset, written with Write Options File, loaded back with Load
// Options File and there again in the next run; FILE INFO of a file on disk; the clock on row 1;
// the Alt and Ctrl lists on a terminal that reports held modifiers (the kitty keyboard protocol).
#include "brask_e2e_support.h"
#include "screen/key_encoder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/stat.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class SetupOnPty : public BraskProgramTest {
protected:
    testing::AssertionResult keys(std::string_view names) { return pty_->sendKeys(names); }
    testing::AssertionResult waitRow(int row, std::string_view text) {
        return pty_->waitForRow(row, text);
    }
    std::string row(int r) const { return pty_->rowText(r); }
    std::string file(const std::string& name) const {
        return readFileBytes(dir_ / name).value_or("");
    }
};

TEST_F(SetupOnPty, SetUpWrittenLoadedBackAndThereInTheNextRun) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(5, " SET UP BRASK │ <ESC> To Exit "));
    ASSERT_TRUE(waitRow(13, "Flag test: no compile yet"));
    // The name, the nasm preset, the permanent parameters; Esc on the linker name ends it.
    ASSERT_TRUE(keys("<^Y>nasm<F2>"));
    ASSERT_TRUE(waitRow(13, "Flag test on nasm sample: 1 of 1 row kept, line 12"));
    ASSERT_TRUE(waitRow(9, "Begin Error Flag 1 : ERROR"));
    // The output goes to a file of the test: an assembler that meets an error removes its
    // output file, which as root would take /dev/null away.
    ASSERT_TRUE(keys("<Enter><Enter><Enter><Enter><Enter>-f elf64 -o scratch.o<Enter><Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(5).find("SET UP") == std::string::npos; },
                                "SET UP closed"));
    ASSERT_TRUE(keys("<Esc>")); // the menu stayed open
    ASSERT_TRUE(keys("<AltO>w"));
    ASSERT_TRUE(waitRow(10, " File Name : "));
    ASSERT_TRUE(keys("<^Y>nasm<Enter>"));
    ASSERT_TRUE(
        pty_->waitUntil([&] { return file("nasm.CNF").size() == 683u; }, "nasm.CNF written"));
    std::string written = file("nasm.CNF");
    EXPECT_EQ(written.substr(563, 5), std::string("\x04nasm")); // assemblerName
    EXPECT_EQ(written.substr(5, 6), std::string("\x05"
                                                "ERROR"));                        // beginErrorFlag1
    EXPECT_EQ(written.substr(602, 22), std::string("\x15-f elf64 -o scratch.o")); // permanentParams
    // configFileName: the name typed, with its whole path.
    const std::string path = (dir_ / "nasm.CNF").string();
    EXPECT_EQ(written.substr(35, 1 + path.size()), static_cast<char>(path.size()) + path);

    // Changed again, then loaded back from the file.
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(5, " SET UP BRASK "));
    ASSERT_TRUE(keys("<^Y>other<Enter><Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(5).find("SET UP") == std::string::npos; },
                                "SET UP closed"));
    ASSERT_TRUE(keys("<Esc><AltO>l"));
    ASSERT_TRUE(waitRow(5, " File Name : "));
    ASSERT_TRUE(keys("<^Y>nasm.CNF<Enter>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(5).find("File Name") == std::string::npos; },
                                "the name box closed"));
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(7, "Assembler/Compiler Name : nasm "));
    ASSERT_TRUE(keys("<Esc><Esc>"));
    // A tab size set now reaches the file the settings name at the end, and no other file (it
    // went to one of that name in the per-user directory, while the next start read this one).
    ASSERT_TRUE(keys("<AltO>e"));
    ASSERT_TRUE(waitRow(10, "Tab Size:"));
    ASSERT_TRUE(keys("s"));
    ASSERT_TRUE(waitRow(13, " Tab Size: "));
    ASSERT_TRUE(keys("<^Y>3<Enter>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(13).find(" Tab Size: ") == std::string::npos; },
                                "the tab size box closed"));
    ASSERT_TRUE(keys("<Esc><Esc><Esc>")); // Editor Options, Options, the bar
    ASSERT_TRUE(
        pty_->waitUntil([&] { return row(1).find("►") == std::string::npos; }, "the menu closed"));
    ASSERT_TRUE(quit());
    EXPECT_EQ(file("nasm.CNF")[34], 3);
    EXPECT_FALSE(std::filesystem::exists(userDirectory() / "nasm.CNF"));

    // The next run starts with the options file the settings name, and its compile uses it.
    ASSERT_TRUE(writeFileBytes(dir_ / "prog.asm", "section .text\n\n    jmp nowhere\n"));
    ASSERT_TRUE(start({"prog.asm"}));
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(7, "Assembler/Compiler Name : nasm "));
    // The dialog's rows may reach the terminal in pieces: each is waited for.
    EXPECT_TRUE(waitRow(11, "Error Line Flag  1 : :")) << row(11);
    EXPECT_TRUE(waitRow(15, "-f elf64 -o scratch.o")) << row(15);
    EXPECT_TRUE(waitRow(13, "Flag test on nasm sample: 1 of 1 row kept, line 12")) << row(13);
    // SET UP, then its pull-down, then the bar.
    ASSERT_TRUE(keys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(1).find("►") == std::string::npos; },
                                "SET UP and the menu closed"));
    ASSERT_TRUE(keys("<AltF9>"));
    ASSERT_TRUE(waitRow(2, "prog.asm:3: error: symbol `nowhere'"));
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(waitRow(2, "Line: 3 "));
    // The marker test now reads the rows the compile left.
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(13, "Flag test on last compile: 1 of "));
    EXPECT_TRUE(waitRow(13, " rows kept, line 3")) << row(13);
    ASSERT_TRUE(keys("<Esc><Esc>"));
    ASSERT_TRUE(quit());
}

// The options file of the per-user directory, found past a directory of the same name in the
// work directory (it was taken for the file, and the defaults then replaced the user's settings
// at shutdown), with permanent parameters longer than SET UP's field takes: passing over the
// field (opening SET UP and leaving it with Esc) keeps them whole.
TEST_F(SetupOnPty, StoredSettingsSurviveADirectoryNamedLikeTheFileAndAPassOverSetUp) {
    std::string record(683, '\0');
    record[0] = 55;
    record.replace(1, 4, "\x03PAS");
    record[31] = 1;  // makeBackups
    record[33] = 70; // rightMargin
    record[34] = 8;  // tabSize
    record.replace(35, 10,
                   "\x09"
                   "BRASK.CNF");
    const std::string params = "-f elf64 " + std::string(69, 'p');
    record[602] = static_cast<char>(params.size());
    record.replace(603, params.size(), params);
    std::filesystem::create_directories(userDirectory());
    ASSERT_TRUE(writeFileBytes(userDirectory() / "BRASK.CNF", record));
    std::filesystem::create_directory(dir_ / "BRASK.CNF");
    ASSERT_TRUE(start());
    ASSERT_TRUE(keys("<AltO>c"));
    ASSERT_TRUE(waitRow(15, "-f elf64 ppp"));
    ASSERT_TRUE(waitRow(19, "Debugger Name : "));
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(5).find("SET UP") == std::string::npos; },
                                "SET UP closed"));
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(quit());
    std::string stored = readFileBytes(userDirectory() / "BRASK.CNF").value_or("");
    ASSERT_EQ(stored.size(), 683u);
    EXPECT_EQ(stored[34], 8) << "the user's tab size, read at start-up";
    EXPECT_EQ(stored.substr(602, 1 + params.size()), record.substr(602, 1 + params.size()));
}

TEST_F(SetupOnPty, FileInfoOfAFileOnDiskAndTheClock) {
    std::string text;
    for (int i = 1; i <= 500; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string name = (dir_ / "prog.asm").string();
    ASSERT_TRUE(writeFileBytes(name, text));
    struct tm when {};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    struct timespec times[2] = {{0, UTIME_OMIT}, {mktime(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    // The very first start of a fresh copy opens its own document, not the command line's.
    ASSERT_TRUE(start());
    ASSERT_TRUE(quit());
    ASSERT_TRUE(start({"prog.asm"}));
    // The clock: nine characters in the 12-hour form at column 71.
    const std::regex clock("[ 1][0-9]:[0-5][0-9]:[0-5][0-9][ap] $");
    ASSERT_TRUE(pty_->waitUntil([&] { return std::regex_search(row(1), clock); }, "the clock"));
    ASSERT_TRUE(keys("<AltI>"));
    ASSERT_TRUE(waitRow(9, " FILE INFO "));
    // The box's rows may reach the terminal in pieces: each is waited for.
    EXPECT_TRUE(waitRow(11, " File Name         : " + name.substr(0, 48)));
    EXPECT_TRUE(waitRow(12, " File Size         : " + std::to_string(text.size()) +
                                " Bytes ─ (Max is 65521)"));
    EXPECT_TRUE(waitRow(13, " File Date         : 3/7/2024"));
    EXPECT_TRUE(waitRow(14, " Lines In File     : 501"));
    EXPECT_TRUE(waitRow(15, " Needs To Be Saved : No"));
    const std::regex memory(" Available Memory  : +[0-9]{1,3}(,[0-9]{3})+");
    EXPECT_TRUE(pty_->waitUntil([&] { return std::regex_search(row(17), memory); }, "memory"));
    const std::regex disk(" Available Disk Space \\(Logged Drive\\) : +[0-9]{1,3}(,[0-9]{3})*");
    EXPECT_TRUE(pty_->waitUntil([&] { return std::regex_search(row(18), disk); }, "disk space"));
    EXPECT_TRUE(waitRow(20, " Press Any Key Or Mouse Button "));
    ASSERT_TRUE(keys("x"));
    ASSERT_TRUE(pty_->waitUntil([&] { return row(9).find("FILE INFO") == std::string::npos; },
                                "FILE INFO closed"));
    // The key only closed the box: the text is as it was, and the menu stays open.
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(waitRow(2, "prog.asm"));
    EXPECT_EQ(row(2).find("*"), std::string::npos) << row(2);
    ASSERT_TRUE(quit());
}

TEST_F(SetupOnPty, HeldAltAndCtrlShowTheirListsWhereTheTerminalReportsThem) {
    keyboardProtocol_ = true;
    ASSERT_TRUE(start());
    ASSERT_TRUE(
        pty_->waitUntil([&] { return pty_->transcript().find("\x1b[>31u") != std::string::npos; },
                        "the keyboard protocol switched on"));
    struct Case {
        const char* what;
        const char* press;
        const char* release;
        const char* list;
    };
    const Case cases[] = {
        {"left Alt", "\x1b[57443;3:1u", "\x1b[57443;1:3u",
         " <Alt>: F9-Assemble/Compile  F2-Link  F3-Pick  F5-Swap Screen  R-Run     X-Exit "},
        {"right Ctrl", "\x1b[57448;5:1u", "\x1b[57448;1:3u",
         " <Ctrl>: KI-Indent Block  KU-UnIndent Block  QF-Search  OO-Blk Case OW-Wrd Wrap "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pty_->sendBytes(c.press);
        ASSERT_TRUE(waitRow(25, c.list));
        pty_->sendBytes(c.release);
        ASSERT_TRUE(waitRow(25, " F1-Help  F2-Save"));
    }
    pty_->sendBytes(encodeKey(0x2D00, KeyDialect::Kitty)); // Alt-X
    ASSERT_TRUE(pty_->waitForExit());
}

#endif

} // namespace
} // namespace brask
