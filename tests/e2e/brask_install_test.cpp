// The install of the build: `cmake --install BUILD --prefix P` puts the editor in P/bin and its
// manual page in P/share/man/man1, the installer beside the editor, and the installed editor runs
// from there.
#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace brask {
namespace {

#if defined(BRASK_PROGRAM_PATH) && defined(BRASK_CMAKE_COMMAND)

TEST(Install, PutsTheEditorAndItsManualPageUnderThePrefix) {
    ScratchDir prefix;
    std::string command = std::string("'") + BRASK_CMAKE_COMMAND + "' --install '" +
                          BRASK_BINARY_DIR + "' --prefix '" + prefix.path().string() + "' > '" +
                          (prefix / "install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << readFileBytes(prefix / "install.log").value_or("");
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

#endif

} // namespace
} // namespace brask
