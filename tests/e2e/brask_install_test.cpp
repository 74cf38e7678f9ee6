// The install of the build: `cmake --install BUILD --prefix P` puts the editor in P/bin and its
// manual page in P/share/man/man1, the installer beside the editor, and the installed editor runs
// from there; started from a work directory of the user's, it shows the help file of the install
// (P/share/brask), also when another BRASK.HLP lies in a directory of PATH.
#include "help/compiler/help_compiler.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace brask {
namespace {

#if defined(BRASK_PROGRAM_PATH) && defined(BRASK_CMAKE_COMMAND)

// Installs the build under the prefix; false (with the log) when cmake refused.
testing::AssertionResult installInto(const std::filesystem::path& prefix) {
    std::string command = std::string("'") + BRASK_CMAKE_COMMAND + "' --install '" +
                          BRASK_BINARY_DIR + "' --prefix '" + prefix.string() + "' > '" +
                          (prefix / "install.log").string() + "' 2>&1";
    if (std::system(command.c_str()) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << readFileBytes(prefix / "install.log").value_or("");
}

// A help file whose editor page (topic 555) is titled `title`.
void writeHelpFile(const std::filesystem::path& path, const std::string& title) {
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(
        readHelpSource("t", ".topic 555 " + title + "\nA help file of its own.\n", book, errors) &&
        resolveHelpBook(book, {}, errors) && writeHelpFile(book, bytes, errors));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(Install, PutsTheEditorAndItsManualPageUnderThePrefix) {
    ScratchDir prefix;
    ASSERT_TRUE(installInto(prefix.path()));
    const std::filesystem::path program = prefix / "bin" / "brask";
    ASSERT_TRUE(std::filesystem::exists(program));
    EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "brask-install"));
    std::string manual = readFileBytes(prefix / "share" / "man" / "man1" / "brask.1").value_or("");
    EXPECT_EQ(manual.rfind(".TH BRASK 1", 0), 0u) << manual.substr(0, 80);
    EXPECT_EQ(manual.find("@PROJECT_VERSION@"), std::string::npos);
    // The help file and the installer go along where the build made them.
    const std::filesystem::path build(BRASK_BINARY_DIR);
    if (std::filesystem::exists(build / "app" / "BRASK.HLP")) {
        EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "brask" / "BRASK.HLP"));
    }
    if (std::filesystem::exists(build / "app" / "brask-install")) {
        EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "brask-install"));
    }

    PtySession pty;
    PtyOptions options;
    options.argv = {program.string(), "--version"};
    options.workDir = prefix.path();
    ASSERT_TRUE(pty.start(options));
    ASSERT_TRUE(pty.waitForExit());
    EXPECT_EQ(pty.exitCode(), 0);
    EXPECT_TRUE(pty.contains("brask ")) << pty.report();
}

TEST(Install, TheInstalledEditorShowsTheInstallsHelpFromAnotherDirectory) {
    ScratchDir prefix, work, elsewhere;
    ASSERT_TRUE(installInto(prefix.path()));
    writeHelpFile(prefix / "share" / "brask" / "BRASK.HLP", "From the install");
    writeHelpFile(elsewhere / "BRASK.HLP", "From the PATH");
    ASSERT_TRUE(writeFileBytes(work / "a.asm", "        mov ax, 1\n"));
    const char* path = std::getenv("PATH");
    PtyOptions options;
    options.workDir = work.path();
    options.env = {{"PATH", elsewhere.path().string() + ":" + (path ? path : "/usr/bin:/bin")}};
    // The first start of a fresh install opens NONAME whatever is asked; then a file on disk
    // and a new name.
    for (const char* file : {"", "a.asm", "new.asm"}) {
        SCOPED_TRACE(file);
        PtySession pty;
        options.argv = {(prefix / "bin" / "brask").string()};
        if (*file) options.argv.push_back(file);
        ASSERT_TRUE(pty.start(options));
        ASSERT_TRUE(pty.waitForRow(2, *file ? file : "NONAME"));
        ASSERT_TRUE(pty.sendKeys("<F1>"));
        EXPECT_TRUE(pty.waitForText(" From the install ")) << pty.report();
        EXPECT_FALSE(pty.contains("From the PATH"));
        ASSERT_TRUE(pty.sendKeys("<Esc><AltX>"));
        ASSERT_TRUE(pty.waitForExit());
    }
    EXPECT_FALSE(std::filesystem::exists(work / "new.asm")) << "an unchanged new text is not made";
}

#endif

} // namespace
} // namespace brask
