// The home directory for BRASK's own files: an explicit homeDir as it stands, else the per-user
// directory under XDG_CONFIG_HOME or HOME, made private to the user when it is first needed.
#include "config/home_directory.h"

#include "config_test_files.h"
#include "platform/dos_error.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace brask {
namespace {

ConfigRecord recordWithHome(std::string_view homeDir) {
    ConfigRecord r{};
    setConfigDefaults(r);
    r.homeDir.set(homeDir);
    return r;
}

TEST(HomeDirectory, ExplicitHomeDirStandsAndEmptyMeansThePerUserDirectory) {
    ScratchHome home;
    const std::string perUser = home.userDirectory().string();
    struct Case {
        std::optional<std::string> xdg;
        std::string homeDir;
        std::string expected;
    } cases[] = {
        {std::nullopt, "", perUser},
        {"", "", perUser},                   // set but empty counts as unset
        {"relative/cfg", "", perUser},       // a relative setting is ignored
        {"/opt/cfg", "", "/opt/cfg/brask"},  // an absolute one is used
        {"/opt/cfg/", "", "/opt/cfg/brask"}, // with its slash
        {"/opt/cfg", "/usr/local/brask", "/usr/local/brask"},
        {std::nullopt, "tools", "tools"}, // a relative homeDir is used as typed
    };
    for (const Case& c : cases) {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
        ConfigRecord r = recordWithHome(c.homeDir);
        EXPECT_EQ(homeDirectoryFor(r), c.expected) << c.xdg.value_or("(unset)") << " " << c.homeDir;
        EXPECT_EQ(homeFileFor(r, "BRASK.PIK"), c.expected + "/BRASK.PIK");
    }
}

// Without HOME the user's home comes from the password file, as the name services give it.
TEST(HomeDirectory, WithoutHomeThePasswordFileNamesIt) {
    const struct passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0')
        GTEST_SKIP() << "this user has no home in the name services";
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(perUserDirectory(), std::string(entry->pw_dir) + "/.config/brask");
}

TEST(HomeDirectory, PreparingMakesThePerUserDirectoryPrivateButNeverAnExplicitOne) {
    ScratchHome home;
    ConfigRecord explicitHome = recordWithHome((home.path() / "named").string());
    EXPECT_EQ(prepareHomeDirectoryFor(explicitHome), dosOk);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "named"));

    ConfigRecord empty = recordWithHome("");
    ASSERT_EQ(prepareHomeDirectoryFor(empty), dosOk);
    EXPECT_EQ(test::fileMode(home.userDirectory().string()), 0700u);
    EXPECT_EQ(test::fileMode((home.path() / ".config").string()), 0700u); // a missing parent too
    EXPECT_EQ(prepareHomeDirectoryFor(empty), dosOk);                     // already there

    // A file where the directory belongs is reported, not replaced.
    ScopedEnvironment xdg("XDG_CONFIG_HOME", (home.path() / "cfg").string());
    ASSERT_TRUE(writeFileBytes(home.path() / "cfg", "not a directory"));
    EXPECT_NE(prepareHomeDirectoryFor(empty), dosOk);
    EXPECT_EQ(readFileBytes(home.path() / "cfg"), "not a directory");
}

} // namespace
} // namespace brask
