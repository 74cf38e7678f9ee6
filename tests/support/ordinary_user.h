// Tests that need an ordinary user (one whom file permissions bind): the user the tests run as
// when that is not root; under root (as CI runs) the user "nobody", which the test's child
// process drops to itself, so that such tests run everywhere instead of being skipped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace brask {

struct OrdinaryUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool drop = false; // the tests run as root and must switch to this user
};

// The ordinary user; nullopt when running as root on a system without "nobody".
std::optional<OrdinaryUser> ordinaryUser();

// Switches this process (a test's child) to the ordinary user: groups, group, then user.
// False when it cannot. becomeUser makes only system calls, for a child right after a fork.
bool becomeUser(const OrdinaryUser& user);
bool becomeOrdinaryUser();

// Gives the path and everything under it to the ordinary user, so that it may work there
// (nothing to do when the tests do not run as root).
void giveToOrdinaryUser(const std::filesystem::path& path);

} // namespace brask

// Runs the statement in a child process as the ordinary user; the test fails with the child's
// messages when any expectation inside failed or the switch could not be made.
#define EXPECT_AS_ORDINARY_USER(statement)                                                         \
    EXPECT_EXIT(                                                                                   \
        {                                                                                          \
            if (!::brask::becomeOrdinaryUser()) ::_exit(2);                                        \
            statement;                                                                             \
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);                                        \
        },                                                                                         \
        ::testing::ExitedWithCode(0), "")
