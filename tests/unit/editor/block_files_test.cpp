// Block files on real temporary files: reading a file as the block (Ctrl-Z, LF line ends, empty,
// missing and too large files), writing the block in the text's own line ends with or without
// the Ctrl-Z, refusing a terminal, and printing through a stand-in print spooler on the PATH.
#include "commands_fixture.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brask::test {
namespace {

namespace fs = std::filesystem;

TextPos pos(int line, int column) {
    return TextPos{static_cast<std::int16_t>(line), static_cast<std::int16_t>(column)};
}

// The test's files in a scratch directory of its own.
class BlockFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, std::string_view bytes) const {
        writeFileBytes(dir / name, std::string(bytes));
    }
    std::string get(const std::string& name) const {
        return readFileBytes(dir / name).value_or("");
    }
    // The file prompt answers with the name (and records its id); an empty name cancels.
    void answerFileName(Session& s, const std::string& name) {
        s.ed.fileNamePromptHook = [this, name](std::uint16_t id, std::string_view, bool, bool,
                                               bool confirm, bool mustExist, int, std::string_view,
                                               std::string& answer) {
            fileIds.push_back(id);
            confirmed = confirm;
            mustExisted = mustExist;
            answer = name;
            return !name.empty();
        };
    }
    void mark(Session& s, int l1, int c1, int l2, int c2) {
        s.ed.blockBegin = pos(l1, c1);
        s.ed.blockEnd = pos(l2, c2);
        s.ed.options |= efBlockShown;
    }
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    std::vector<std::uint16_t> fileIds;
    bool confirmed = false, mustExisted = false;
};

TEST_F(BlockFiles, ReadInsertsTheTextBeforeACtrlZAsTheBlock) {
    put("in.asm", "one\r\ntwo\x1aLOST\r\n");
    Session s("abc\nxyz");
    answerFileName(s, path("in.asm"));
    s.type("<Right><^K>r");
    EXPECT_EQ(fileIds, std::vector<std::uint16_t>{39003});
    EXPECT_TRUE(mustExisted);
    EXPECT_EQ(s.text(), "aone\ntwobc\nxyz");
    EXPECT_EQ(s.ed.blockBegin, pos(1, 2));
    EXPECT_EQ(s.ed.blockEnd, pos(2, 4));
    EXPECT_TRUE(s.ed.OptionsAreOn(efBlockShown | efModified));
    EXPECT_EQ(s.cursor(), pos(1, 2));
}

TEST_F(BlockFiles, ReadALinuxFileGetsBufferLineEnds) {
    put("in.txt", "one\ntwo\n");
    Session s("abc");
    answerFileName(s, path("in.txt"));
    s.type("<End><Right><Right><^K>r"); // beyond the line end: blanks up to the cursor
    EXPECT_EQ(s.text(), "abc  one\ntwo\n");
    EXPECT_EQ(s.ed.blockBegin, pos(1, 6));
    EXPECT_EQ(s.ed.blockEnd, pos(3, 1));
    EXPECT_EQ(s.ed.lineCount, 3);
}

TEST_F(BlockFiles, ReadFailuresLeaveTheText) {
    put("empty", "");
    put("eof", "\x1a text after the end");
    put("big", std::string(100, 'x'));
    struct Case {
        std::string name;
        ErrorCode code;
    } cases[] = {
        {"empty", kErrFileEmpty},
        {"eof", 0}, // nothing before the Ctrl-Z: nothing to insert
        {"missing", kErrDosBase + 2},
        {"big", kErrBufferFull},
        {"", 0}, // cancelled
    };
    for (const Case& c : cases) {
        Session s("abc", 22, 64);
        answerFileName(s, c.name.empty() ? "" : path(c.name));
        s.type("<^K>r");
        EXPECT_EQ(s.text(), "abc") << c.name;
        EXPECT_EQ(s.errors, c.code ? std::vector<ErrorCode>{c.code} : std::vector<ErrorCode>{})
            << c.name;
        EXPECT_FALSE(s.ed.blockBegin.isSet());
        EXPECT_FALSE(s.ed.OptionsAreOn(efModified));
    }
}

TEST_F(BlockFiles, WriteKeepsTheLineEndsOfTheText) {
    struct Case {
        LineEndStyle style;
        bool noEofMark;
        const char* bytes;
    } cases[] = {
        {LineEndStyle::dosText, false, "bc\r\nde\x1a"},
        {LineEndStyle::dosText, true, "bc\r\nde"},
        {LineEndStyle::linuxText, false, "bc\nde"},
    };
    for (const Case& c : cases) {
        Session s("abc\ndef");
        s.ed.lineEnds = c.style;
        if (c.noEofMark) s.ed.SetOptions(efNoEofMark);
        mark(s, 1, 2, 2, 3);
        answerFileName(s, path("out.blk"));
        s.type("<^K>w");
        EXPECT_EQ(get("out.blk"), c.bytes);
        EXPECT_TRUE(s.errors.empty());
        EXPECT_EQ(s.text(), "abc\ndef");
    }
    EXPECT_EQ(fileIds.front(), 39002);
    EXPECT_TRUE(confirmed);
}

// A block of a Linux text with a line that ends in a lone CR is written with CR LF line ends, as
// the whole text would be, so that it reads back line for line with that CR.
TEST_F(BlockFiles, WriteOfALinuxLineEndingInACarriageReturnReadsBackLineForLine) {
    put("cr.txt", "ab\rcd\nxy\nzz\n");
    Session s("");
    s.ed.LoadFile(path("cr.txt"));
    s.type("<Right><Right><Right><^Q>y");
    mark(s, 1, 1, 3, 1);
    answerFileName(s, path("out.blk"));
    s.type("<^K>w");
    EXPECT_EQ(get("out.blk"), "ab\r\r\nxy\r\n");
    Session back("");
    back.ed.LoadFile(path("out.blk"));
    EXPECT_EQ(back.text(), "ab\r\nxy\n");
}

TEST_F(BlockFiles, WriteRefusesATerminalAndReportsFailures) {
    Session s("abc");
    mark(s, 1, 1, 1, 3);
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    answerFileName(s, ::ptsname(master));
    s.type("<^K>w");
    ::close(master);
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrCannotWriteScreen});
    s.errors.clear();
    answerFileName(s, path("no-such-dir/out"));
    s.type("<^K>w");
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrDosBase + 3});
    s.errors.clear();
    s.ed.ToggleBlock();
    s.type("<^K>w"); // hidden: no prompt
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrNoBlock});
}

// A stand-in spooler first on the PATH: it copies what it is given to a file, or fails.
class Spooler {
public:
    Spooler(const fs::path& dir, bool fails) : oldPath_(std::getenv("PATH")) {
        fs::path bin = dir / "bin";
        fs::create_directories(bin);
        out = (dir / "printed").string();
        writeFileBytes(bin / "lpr",
                       "#!/bin/sh\n" + (fails ? "cat >/dev/null; echo no printer >&2; exit 1\n"
                                              : "cat > '" + out + "'\n"));
        fs::permissions(bin / "lpr", fs::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    }
    ~Spooler() { ::setenv("PATH", oldPath_.c_str(), 1); }
    std::string out;

private:
    std::string oldPath_;
};

TEST_F(BlockFiles, PrintPipesTheBlockWithoutACtrlZ) {
    Spooler lpr(dir, false);
    Session s("abc\ndef");
    s.ed.lineEnds = LineEndStyle::dosText;
    mark(s, 1, 2, 2, 3);
    s.type("<^K>p");
    EXPECT_TRUE(s.errors.empty());
    std::string printed = readFileBytes(lpr.out).value_or("");
    EXPECT_EQ(printed, "bc\nde");
    EXPECT_TRUE(fileIds.empty()); // no prompt for the printer
}

TEST_F(BlockFiles, PrintFailuresAreReported) {
    {
        Spooler lpr(dir, true);
        Session s("abc");
        mark(s, 1, 1, 1, 3);
        s.type("<^K>p");
        EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrDosBase + 31});
    }
    std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", path("nowhere").c_str(), 1); // no spooler at all
    Session s("abc");
    mark(s, 1, 1, 1, 3);
    s.type("<^K>p");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(s.errors, std::vector<ErrorCode>{kErrDosBase + 2});
}

} // namespace
} // namespace brask::test
