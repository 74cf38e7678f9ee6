// The help inside the real editor program on a pseudo-terminal: F1 in the editor shows the
// editor page, F1 on a menu item shows that item's page, the Topic Index, following a reference
// and going back with Alt-F1, Esc giving the screen back, and the help file found beside the
// program when it is started from another directory (a file on disk wins over the built-in copy).
#include "brask_e2e_support.h"

#include "help/compiler/help_compiler.h"

#include <gtest/gtest.h>

#include <fstream>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class HelpOnPty : public BraskProgramTest {
protected:
    testing::AssertionResult see(std::string_view text) { return pty_->waitForText(text); }
    testing::AssertionResult gone(std::string_view text) {
        return pty_->waitUntil([&] { return !pty_->contains(text); }, std::string(text) + " gone");
    }
};

TEST_F(HelpOnPty, EditorPageIndexReferencesBackAndEsc) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(pty_->sendKeys("<F1>"));
    ASSERT_TRUE(see(" Editor keys "));
    EXPECT_TRUE(see("PgDn For More"));
    ASSERT_TRUE(pty_->sendKeys("<PgDn>"));
    ASSERT_TRUE(see("PgUp/PgDn For More"));
    ASSERT_TRUE(pty_->sendKeys("<End><Enter>")); // the first reference of the last page: Load
    ASSERT_TRUE(see(" Load "));
    ASSERT_TRUE(see("asks for the name of a file"));
    ASSERT_TRUE(pty_->sendKeys("<AltF1>"));
    ASSERT_TRUE(see(" Editor keys "));
    ASSERT_TRUE(see("PgUp      For More")); // back at the page it left, the last
    ASSERT_TRUE(pty_->sendKeys("<F1>"));
    ASSERT_TRUE(see(" Topic Index "));
    ASSERT_TRUE(see("For More"));
    ASSERT_TRUE(pty_->sendKeys("<Down><Down><Enter>")); // the third entry
    ASSERT_TRUE(see(" Find and replace "));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(gone("Find and replace"));
    EXPECT_TRUE(see("Line:")); // the editor's screen is back
    ASSERT_TRUE(quit());
}

TEST_F(HelpOnPty, F1OnAMenuItemShowsItsPage) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(pty_->sendKeys("<AltO><Down><F1>")); // Options, Compiler/Assembler
    ASSERT_TRUE(see(" Compiler/Assembler "));
    ASSERT_TRUE(see("Sets up the language tool"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(gone("Sets up the language tool"));
    EXPECT_TRUE(see("Load Options File")); // the pull-down is still open under it
    ASSERT_TRUE(pty_->sendKeys("<Esc><Esc>"));
    ASSERT_TRUE(quit());
}

TEST_F(HelpOnPty, AHelpFileBesideTheProgramIsFoundFromAnotherDirectory) {
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(readHelpSource("t", ".topic 555 From the disk\nThe help file beside brask.\n", book,
                               errors) &&
                resolveHelpBook(book, {}, errors) && writeHelpFile(book, file, errors));
    // The program lives in its own directory and starts in the work directory.
    std::ofstream(program().parent_path() / "BRASK.HLP", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    ASSERT_NE(program().parent_path(), dir_.path());
    ASSERT_TRUE(start());
    ASSERT_TRUE(pty_->sendKeys("<F1>"));
    ASSERT_TRUE(see(" From the disk "));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(quit());
}

TEST_F(HelpOnPty, ADamagedHelpFileStopsTheStartWithItsStatus) {
    std::ofstream(dir_ / "BRASK.HLP") << "this is no help file"; // in the work directory
    pty_ = std::make_unique<PtySession>();
    PtyOptions options;
    options.argv = {program().string()};
    options.workDir = dir_.path();
    ASSERT_TRUE(pty_->start(options));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    EXPECT_TRUE(see("Failed to initialize help, status = 8220"));
}

#endif

} // namespace
} // namespace brask
