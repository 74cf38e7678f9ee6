// Reading and writing files on real temporary files: Linux (LF) and DOS (CR LF, Ctrl-Z) round
// trips, Ctrl-Z inside a file, empty and missing files, the size limit and truncation, open
// failures with their codes, backups, a failed save that keeps the old file, and the file
// commands of the key table, and the file-name prompt that takes no empty answer.
#include "commands_fixture.h"
#include "editor/editor_files.h"
#include "platform/path.h"
#include "support/scratch_dir.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace brask::test {
namespace {

namespace fs = std::filesystem;

// The test's files in a scratch directory of its own.
class Files : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, std::string_view bytes) const {
        writeFileBytes(dir / name, std::string(bytes));
    }
    std::string get(const std::string& name) const {
        return readFileBytes(dir / name).value_or("");
    }
    std::string buffer(const Session& s) const {
        return std::string(reinterpret_cast<const char*>(s.ed.text), s.ed.textLength - 1);
    }
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(Files, RoundTripsKeepEveryByte) {
    const std::string samples[] = {
        "mov ax, bx\n\tint 21h\n",         // Linux: LF line ends, no Ctrl-Z
        "no line end at all",              // Linux as well
        "mov ax, bx\r\n\tint 21h\r\n\x1a", // DOS: CR LF and the final Ctrl-Z
        "a\rb\nc\n",                       // a lone CR in a Linux file is text
        "",
    };
    for (const std::string& bytes : samples) {
        put("T.ASM", bytes);
        Session s("");
        s.ed.ClearOptions(efMakeBackups);
        long size = -1;
        s.ed.ReadFile(path("T.ASM"), size, kErrDosBase);
        EXPECT_EQ(size, static_cast<long>(bytes.size()));
        EXPECT_TRUE(s.errors.empty());
        EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
        EXPECT_TRUE(s.ed.OptionsAreOn(efNameChanged));
        s.ed.WriteFile();
        EXPECT_EQ(get("T.ASM"), bytes) << bytes;
    }
}

TEST_F(Files, LinuxLinesBecomeCrLfInTheBuffer) {
    put("a.c", "one\ntwo\n");
    Session s("");
    s.ed.LoadFile(path("a.c"));
    EXPECT_EQ(buffer(s), "one\r\ntwo\r\n");
    EXPECT_EQ(s.ed.lineCount, 3);
    EXPECT_EQ(s.ed.lineEnds, LineEndStyle::linuxText);
}

TEST_F(Files, LinuxLineEndingInACarriageReturnReadsBackLineForLine) {
    // A lone CR inside a line of a Linux file comes to stand at the line end; LF line ends
    // would turn it into a CR LF pair and the file into a DOS file of one long line.
    put("cr.txt", "ab\rcd\nxy\nzz\n");
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    s.ed.LoadFile(path("cr.txt"));
    s.type("<Right><Right><Right><^Q>y<F2>");
    EXPECT_EQ(get("cr.txt"), "ab\r\r\nxy\r\nzz\r\n");
    Session back("");
    back.ed.LoadFile(path("cr.txt"));
    EXPECT_EQ(back.text(), "ab\r\nxy\nzz\n");
    EXPECT_EQ(back.ed.lineCount, 4);
    // Without the CR at a line end the file is written with LF line ends again.
    s.type("<End><BkSp><F2>");
    EXPECT_EQ(get("cr.txt"), "ab\nxy\nzz\n");
}

TEST_F(Files, CtrlZEndsTheText) {
    put("Z.TXT", "abc\r\ndef\x1aghi\r\n");
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    s.ed.LoadFile(path("Z.TXT"));
    EXPECT_EQ(buffer(s), "abc\r\ndef");
    // Saving it over its file would drop "ghi": asked first, and No (or Esc) keeps the file.
    s.yesNo = {kAnswerNo};
    s.ed.WriteFile();
    EXPECT_EQ(get("Z.TXT"), "abc\r\ndef\x1aghi\r\n");
    s.ed.WriteFile();
    EXPECT_EQ(get("Z.TXT"), "abc\r\ndef\x1aghi\r\n");
    ASSERT_EQ(s.questions.size(), 2u);
    EXPECT_NE(s.questions[0].find("Ctrl-Z"), std::string::npos) << s.questions[0];
    s.yesNo = {kAnswerYes};
    s.ed.WriteFile();
    EXPECT_EQ(get("Z.TXT"), "abc\r\ndef\x1a");
    s.ed.SetOptions(efNoEofMark);
    s.ed.WriteFile();
    EXPECT_EQ(get("Z.TXT"), "abc\r\ndef");
    EXPECT_TRUE(s.errors.empty()); // the end-of-file mark of a DOS file

    // A Linux file has no such mark: the part left out is reported as for a truncated file.
    put("z.txt", "abc\ndef\x1aghi\n");
    Session t("");
    t.ed.LoadFile(path("z.txt"));
    EXPECT_EQ(t.text(), "abc\ndef");
    EXPECT_EQ(t.errors, std::vector<ErrorCode>{kErrFileTruncated});
    t.ed.WriteFile(); // Esc at the question
    EXPECT_EQ(get("z.txt"), "abc\ndef\x1aghi\n");
    put("end.txt", "abc\n\x1a"); // nothing after it: nothing to tell
    Session u("");
    u.ed.LoadFile(path("end.txt"));
    EXPECT_EQ(u.text(), "abc\n");
    EXPECT_TRUE(u.errors.empty());
    put("pad.txt", "abc\r\n\x1a\x1a\x1a"); // end-of-file padding is no text
    Session v("");
    v.ed.LoadFile(path("pad.txt"));
    v.ed.ClearOptions(efMakeBackups);
    v.ed.WriteFile();
    EXPECT_TRUE(v.questions.empty());
    EXPECT_EQ(get("pad.txt"), "abc\r\n\x1a");
}

// A binary file opened by mistake loads up to its first Ctrl-Z; saving it asks first, so the
// rest of it is not lost by a reflex F2.
TEST_F(Files, BinaryFileCutAtLoadIsNotSavedWithoutAsking) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    put("prog.bin", binary);
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    s.ed.LoadFile(path("prog.bin"));
    s.type("x<F2>");
    EXPECT_EQ(get("prog.bin"), binary);
    EXPECT_EQ(s.questions.size(), 1u);
    EXPECT_TRUE(s.ed.OptionsAreOn(efModified)) << "the text stays unsaved";
}

// Another program changed the file after it was loaded: a save asks before overwriting, default
// No; after a save of our own no question comes.
TEST_F(Files, FileChangedOnDiskAsksBeforeOverwriting) {
    put("c.txt", "mine\n");
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    s.ed.LoadFile(path("c.txt"));
    s.type("a<F2>");
    EXPECT_EQ(get("c.txt"), "amine\n");
    EXPECT_TRUE(s.questions.empty());
    put("c.txt", "theirs, longer\n");
    s.yesNo = {kAnswerNo};
    s.type("b<F2>");
    EXPECT_EQ(get("c.txt"), "theirs, longer\n");
    ASSERT_EQ(s.questions.size(), 1u);
    EXPECT_NE(s.questions[0].find("changed on disk"), std::string::npos);
    s.yesNo = {kAnswerYes};
    s.type("<F2>");
    EXPECT_EQ(get("c.txt"), "abmine\n");
    s.type("c<F2>");
    EXPECT_EQ(s.questions.size(), 2u) << "our own save is not a change by another program";
    fs::remove(dir / "c.txt");
    s.type("d<F2>"); // gone: nothing to lose, written again
    EXPECT_EQ(get("c.txt"), "abcdmine\n");
}

TEST_F(Files, MissingFileStartsEmptyAndSavingCreatesIt) {
    Session s("old text");
    long size = -1;
    s.ed.ReadFile(path("new.asm"), size, 0);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.ed.fileName, path("new.asm"));
    EXPECT_EQ(s.ed.textLength, 1);
    s.type("mov<Enter>int<F2>");
    EXPECT_EQ(get("new.asm"), "mov\nint"); // a new file is a Linux text file
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
}

TEST_F(Files, OpenFailuresKeepTheOldText) {
    fs::create_directory(dir / "sub");
    struct Case {
        std::string name;
        ErrorCode base;
        ErrorCode code;
    };
    const Case cases[] = {
        {path("nodir/x.asm"), kErrDosBase, kErrDosBase + 3}, // path not found
        {path("sub"), kErrDosBase, kErrDosBase + 5},         // a directory
        {path("nodir/x.asm"), 0, 3},                         // fatal with base 0
    };
    for (const Case& c : cases) {
        Session s("keep me");
        s.ed.fileName = "was.asm";
        long size = 0;
        s.ed.ReadFile(c.name, size, c.base);
        EXPECT_EQ(s.errors, std::vector<ErrorCode>{c.code}) << c.name;
        EXPECT_EQ(s.text(), "keep me");
        EXPECT_EQ(s.ed.fileName, "was.asm");
        EXPECT_EQ(s.ed.GetLastError(), c.base == 0 ? c.code : 0);
    }
    Session f("keep me");
    long size = 0;
    f.ed.ReadFile(path("nodir/x.asm"), size, 0);
    EXPECT_EQ(f.text(), "keep me");
    f.keys.assign({kAltX});
    f.ed.Process(); // a fatal error pending: Process ends at once
    EXPECT_EQ(f.ed.lastCommand, CmdError);
}

TEST_F(Files, PassingWindowFailureDoesNotStopALoad) {
    // A frame operation that failed (a header that does not exist) leaves a status that is not
    // fatal: the file is still read, and the status is reported when processing starts.
    put("A.ASM", "new text\n");
    Session s("old");
    s.ed.frame().ChangeHeaderText(99, "name");
    s.ed.LoadFile(path("A.ASM"));
    EXPECT_EQ(s.ed.fileName, path("A.ASM"));
    EXPECT_EQ(s.text(), "new text\n");
    s.keys.assign({kAltX});
    s.ed.Process(); // the window's own problem ends this run
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrWindowProblem});
    s.type("x"); // and the next one edits as usual
    EXPECT_EQ(s.text(), "xnew text\n");
}

TEST_F(Files, SizeLimitAndTruncation) {
    const std::uint16_t size = 1000; // the buffer takes 997 text bytes
    // DOS lines of 50 bytes, so that no loaded line needs splitting.
    auto lines = [](std::size_t n, char c) {
        std::string s;
        while (s.size() < n)
            s += s.size() % 50 == 48 ? '\r' : s.size() % 50 == 49 ? '\n' : c;
        return s;
    };
    put("fit.txt", lines(997, 'x'));
    put("big.txt", lines(998, 'y'));
    Session s("old", 22, size);
    s.ed.LoadFile(path("fit.txt"));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.ed.textLength, 998);
    long n = 0;
    s.ed.ReadFile(path("big.txt"), n, kErrDosBase);
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrDosBase + kErrFileTooLarge});
    EXPECT_EQ(s.ed.textLength, 998); // the old text stays
    EXPECT_EQ(s.ed.fileName, path("fit.txt"));
    s.errors.clear();
    s.ed.SetOptions(efTruncateLarge);
    s.ed.ReadFile(path("big.txt"), n, kErrDosBase);
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrFileTruncated});
    EXPECT_EQ(s.ed.textLength, 998);
    EXPECT_EQ(s.ed.text[0], 'y');
    // A full text saved with its Ctrl-Z loads again.
    s.errors.clear();
    s.ed.fileName = path("full.txt");
    s.ed.lineEnds = LineEndStyle::dosText;
    s.ed.WriteFile();
    EXPECT_EQ(get("full.txt").size(), 998u);
    s.ed.ClearOptions(efTruncateLarge);
    s.ed.LoadFile(path("full.txt"));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.ed.textLength, 998);
    // A Linux file counts its converted size, and a line end is never cut in two.
    EXPECT_TRUE(FitFileToBuffer(std::string(500, '\n'), 997, false).tooLarge);
    EXPECT_EQ(FitFileToBuffer("ab\ncd", 4, true).text, "ab\r\n");
    EXPECT_EQ(FitFileToBuffer("ab\ncd", 3, true).text, "ab");
}

TEST_F(Files, BackupNames) {
    fs::create_directory(dir / "v1.0");
    struct Case {
        std::string name;
        std::string backup;
    };
    const Case cases[] = {
        {"PROG.ASM", "PROG.BAK"}, {"README", "README.BAK"}, {"v1.0/PROG", "v1.0/PROG.BAK"}};
    for (const Case& c : cases) {
        put(c.name, "old\n");
        put(c.backup, "older\n");
        Session s("");
        s.ed.SetOptions(efMakeBackups);
        s.ed.LoadFile(path(c.name));
        s.type("new <F2>");
        EXPECT_EQ(get(c.name), "new old\n");
        EXPECT_EQ(get(c.backup), "old\n") << c.backup;
    }
}

TEST_F(Files, FailedSaveKeepsTheOldFile) {
    put("KEEP.ASM", "old text\n");
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    s.ed.LoadFile(path("KEEP.ASM"));
    s.type(std::string(200, 'z'));
    // Writes beyond 64 bytes fail: the new text cannot be written anywhere.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    s.type("<F2>");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(errorClass(s.errors[0]), 1);
    EXPECT_TRUE(s.ed.OptionsAreOn(efModified));
    EXPECT_EQ(get("KEEP.ASM"), "old text\n");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Answers for the file-name and yes/no prompts of the file commands.
struct Answers {
    std::deque<std::string> names;
    std::deque<int> yesNo;
    std::vector<std::uint16_t> ids;
    void install(TextEditor& ed) {
        ed.fileNamePromptHook = [this](std::uint16_t id, std::string_view, bool, bool, bool, bool,
                                       int, std::string_view, std::string& name) {
            ids.push_back(id);
            if (names.empty()) return false;
            name = names.front();
            names.pop_front();
            return true;
        };
        ed.yesNoHook = [this](std::uint16_t id, std::string_view, bool, bool) {
            ids.push_back(id);
            int answer = yesNo.empty() ? kAnswerQuit : yesNo.front();
            if (!yesNo.empty()) yesNo.pop_front();
            return answer;
        };
    }
};

TEST_F(Files, EditAnotherFile) {
    put("A.ASM", "aaa\n");
    put("B.ASM", "bbb\n");
    Session s("");
    s.ed.ClearOptions(efMakeBackups);
    Answers a;
    a.install(s.ed);
    s.ed.LoadFile(path("A.ASM"));
    a.names = {path("A.ASM")};
    s.type("x<F3>"); // modified; Quit at the question ends the command
    EXPECT_EQ(a.ids, std::vector<std::uint16_t>{39008});
    a.ids.clear();
    a.yesNo = {kAnswerNo};
    s.type("<F3>"); // No and the same name: read again from the disk
    EXPECT_EQ(s.text(), "aaa\n");
    EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
    a.names = {path("A.ASM")};
    s.type("<F3>"); // not modified, same name: nothing
    EXPECT_EQ(a.ids, (std::vector<std::uint16_t>{39008, 39004, 39004}));
    a.names = {path("B.ASM")};
    a.yesNo = {kAnswerYes};
    s.type("y<F3>"); // Yes saves first
    EXPECT_EQ(get("A.ASM"), "yaaa\n");
    EXPECT_EQ(s.ed.fileName, path("B.ASM"));
    EXPECT_EQ(s.text(), "bbb\n");
    a.names = {path("C.ASM")};
    s.type("c<^K>n"); // save as
    EXPECT_EQ(get("C.ASM"), "cbbb\n");
    EXPECT_EQ(get("B.ASM"), "bbb\n");
    s.keys.assign({makeKey(0x25, 11), makeKey(0x2D, 'x')}); // Ctrl-K X saves and leaves
    s.ed.Process();
    EXPECT_EQ(s.ed.lastCommand, CmdSaveExit);
}

TEST_F(Files, FileCommandsNeedAFileName) {
    Session s("text");
    Answers a;
    a.install(s.ed);
    a.names = {path("X.ASM")};
    s.type("<F2><^K>s<^K>n<^K>d<F3>");
    EXPECT_TRUE(a.ids.empty());
    EXPECT_FALSE(fs::exists(path("X.ASM")));
}

TEST(FileNamePrompt, EmptyFileNameIsNoAnswer) {
    Session s("text");
    s.ed.defaultExtension = "ASM";
    std::string typed;
    s.ed.fileNamePromptHook = [&](std::uint16_t, std::string_view, bool, bool, bool, bool, int,
                                  std::string_view, std::string& name) {
        name = typed;
        return true;
    };
    std::string name = "old";
    EXPECT_FALSE(s.ed.PromptFileName(39009, "File to write to: ", name, true, false));
    typed = "prog";
    EXPECT_TRUE(s.ed.PromptFileName(39009, "File to write to: ", name, true, false));
    EXPECT_EQ(name, fullPath("prog.ASM")) << "the name with its whole path";
}

} // namespace
} // namespace brask::test
