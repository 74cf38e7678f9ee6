// The user's files through the editor program on a pseudo-terminal: saving keeps every byte the
// user did not change (both line-end styles, a final Ctrl-Z, an empty file), writes through a
// symbolic link and keeps a hard link, and a name longer than the prompt's usual field is offered
// whole, so that saving under it or editing it again never lands in another file.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class FilesOnPty : public BraskProgramTest {
protected:
    void SetUp() override {
        BraskProgramTest::SetUp();
        // The first start of a fresh copy opens no file of ours; later starts open the named one.
        ASSERT_TRUE(start({}));
        ASSERT_TRUE(quit());
    }

    // Alt-X, and the program must end with exit code 0.
    testing::AssertionResult quit() {
        if (auto ended = BraskProgramTest::quit(); !ended) return ended;
        if (pty_->exitCode() != 0)
            return testing::AssertionFailure() << "exit code " << pty_->exitCode();
        return testing::AssertionSuccess();
    }
    // The status line is back and its modified mark (column 70) shows or has gone.
    testing::AssertionResult modified(bool on) {
        return pty_->waitUntil(
            [&] {
                std::string status = pty_->rowText(2);
                return status.find("Line:") != std::string::npos &&
                       (status.substr(69, 1) == "*") == on;
            },
            on ? "the text marked modified" : "the text saved");
    }
    // Every regular file under the work directory but the options file and the recent-files
    // list in the per-user one.
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
            if (entry.is_regular_file() && entry.path() != userDirectory() / "BRASK.CNF" &&
                entry.path() != userDirectory() / "BRASK.PIK")
                names.push_back(std::filesystem::relative(entry.path(), dir_.path()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Saved without an edit, and saved after typing one letter in front of line 1.
TEST_F(FilesOnPty, SavingKeepsEveryByteNotEdited) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string afterX; // the file once "x" was typed at line 1, column 1 and saved
    };
    const Case cases[] = {
        {"Linux text", "one\n\ttwo  \nthree", "xone\n\ttwo  \nthree"},
        {"DOS text with its end mark", "one\r\ntwo\r\n\x1a", "xone\r\ntwo\r\n\x1a"},
        {"lone CR and LF inside DOS lines", "a\rb\nc\r\nd\r\n\x1a", "xa\rb\nc\r\nd\r\n\x1a"},
        {"empty file", "", "x"},
        {"bytes of every kind", std::string("\x01\x7f\x80\xff\x00z\n", 7),
         std::string("x\x01\x7f\x80\xff\x00z\n", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(dir_ / "f.txt", c.bytes));
        std::filesystem::remove(dir_ / "f.BAK");
        ASSERT_TRUE(start({"f.txt"}));
        ASSERT_TRUE(pty_->sendKeys("<F2>"));
        ASSERT_TRUE(pty_->waitUntil([&] { return readFileBytes(dir_ / "f.BAK").has_value(); },
                                    "the backup of the first save"));
        EXPECT_EQ(readFileBytes(dir_ / "f.txt"), c.bytes);
        ASSERT_TRUE(pty_->sendKeys("x"));
        ASSERT_TRUE(modified(true));
        ASSERT_TRUE(pty_->sendKeys("<F2>"));
        ASSERT_TRUE(modified(false));
        EXPECT_EQ(readFileBytes(dir_ / "f.txt"), c.afterX);
        EXPECT_EQ(readFileBytes(dir_ / "f.BAK"), c.bytes);
        ASSERT_TRUE(quit());
    }
}

TEST_F(FilesOnPty, SavingWritesThroughASymbolicLinkAndKeepsAHardLink) {
    std::filesystem::create_directory(dir_ / "real");
    ASSERT_TRUE(writeFileBytes(dir_ / "real" / "target.txt", "target\n"));
    std::filesystem::create_symlink("real/target.txt", dir_ / "link.txt");
    ASSERT_TRUE(writeFileBytes(dir_ / "one.txt", "shared\n"));
    std::filesystem::create_hard_link(dir_ / "one.txt", dir_ / "two.txt");
    ::chmod((dir_ / "one.txt").c_str(), 0640);

    ASSERT_TRUE(start({"link.txt"}));
    ASSERT_TRUE(pty_->sendKeys("x<F2>"));
    ASSERT_TRUE(modified(false));
    ASSERT_TRUE(quit());
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(readFileBytes(dir_ / "real" / "target.txt"), "xtarget\n");

    ASSERT_TRUE(start({"one.txt"}));
    ASSERT_TRUE(pty_->sendKeys("y<F2>"));
    ASSERT_TRUE(modified(false));
    ASSERT_TRUE(quit());
    EXPECT_EQ(readFileBytes(dir_ / "two.txt"), "yshared\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "one.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A path of more than 79 characters: Ctrl-K N offers it whole, so Enter saves where the text came
// from, and Ctrl-K D with the offered name keeps editing the same file.
TEST_F(FilesOnPty, ALongNameIsOfferedWhole) {
    std::string deep = std::string(40, 'a') + "/" + std::string(45, 'b') + "/" + "deep.txt";
    std::filesystem::create_directories((dir_ / deep).parent_path());
    ASSERT_TRUE(writeFileBytes(dir_ / deep, "deep\n"));
    ASSERT_TRUE(start({deep}));
    ASSERT_TRUE(pty_->sendKeys("x<^K>n"));
    ASSERT_TRUE(pty_->waitForText("File to write to:"));
    ASSERT_TRUE(pty_->sendKeys("<Enter>"));
    ASSERT_TRUE(pty_->waitForText("File exists. Overwrite it?"));
    ASSERT_TRUE(pty_->sendKeys("y<Enter>"));
    ASSERT_TRUE(modified(false));
    EXPECT_EQ(readFileBytes(dir_ / deep), "xdeep\n");

    ASSERT_TRUE(pty_->sendKeys("y<^K>d"));
    ASSERT_TRUE(pty_->waitForText("New file:"));
    ASSERT_TRUE(pty_->sendKeys("<Enter>"));
    ASSERT_TRUE(modified(false));
    // Still the same text: the saved one with the letter just typed.
    EXPECT_EQ(pty_->rowText(3).substr(1, 7), "xydeep ");
    ASSERT_TRUE(quit());
    EXPECT_EQ(readFileBytes(dir_ / deep), "xydeep\n");
    std::string backup = deep.substr(0, deep.size() - 3) + "BAK";
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{backup, deep}));
}

// A name typed without a directory at Ctrl-K N (save as) or Ctrl-K D (edit another file) names
// the file in the directory current at the answer: after Change Dir, F2 still saves there.
TEST_F(FilesOnPty, ANameTypedWithoutADirectoryStaysInItsDirectoryAfterChangeDir) {
    struct Case {
        const char* keys;
        const char* prompt;
        const char* saved; // g.txt at the end
    };
    const Case cases[] = {{"<^K>n", "File to write to:", "xtext\n"}, {"<^K>d", "New file:", "x"}};
    std::filesystem::create_directory(dir_ / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(writeFileBytes(dir_ / "f.txt", "text\n"));
        std::filesystem::remove(dir_ / "g.txt");
        ASSERT_TRUE(start({"f.txt"}));
        ASSERT_TRUE(pty_->sendKeys(c.keys));
        ASSERT_TRUE(pty_->waitForText(c.prompt));
        ASSERT_TRUE(pty_->sendKeys("<^Y>g.txt<Enter>"));
        ASSERT_TRUE(pty_->waitForRow(2, "g.txt"));
        ASSERT_TRUE(pty_->sendKeys("<AltF>c"));
        ASSERT_TRUE(pty_->waitForText("New Directory:"));
        // The menu closes after Change Dir: an Esc typed now would reach the editor, and with
        // the x read together it would be Alt-X. The menu is seen closed before x is typed.
        ASSERT_TRUE(pty_->sendKeys("<^Y>sub<Enter>"));
        ASSERT_TRUE(pty_->waitUntil(
            [&] {
                return pty_->rowText(1).find("\u25BA") == std::string::npos &&
                       pty_->rowText(2).find("Line:") != std::string::npos;
            },
            "the menu closed"));
        ASSERT_TRUE(pty_->sendKeys("x"));
        ASSERT_TRUE(modified(true));
        ASSERT_TRUE(pty_->sendKeys("<F2>"));
        ASSERT_TRUE(modified(false));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" / "g.txt"));
        EXPECT_EQ(readFileBytes(dir_ / "g.txt"), std::string(c.saved));
        ASSERT_TRUE(quit());
    }
}

#endif

} // namespace
} // namespace brask
