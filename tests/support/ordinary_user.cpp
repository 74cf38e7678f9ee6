// The ordinary user of the tests and the switch to it.
#include "support/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace brask {

std::optional<OrdinaryUser> ordinaryUser() {
    // Not root: the tests' own effective ids serve, and drop stays false so that nothing is
    // switched.
    if (::geteuid() != 0) return OrdinaryUser{::geteuid(), ::getegid(), false};
    const struct passwd* nobody = ::getpwnam("nobody");
    // A "nobody" with user id 0 would still be root, so it counts as missing.
    if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
    return OrdinaryUser{nobody->pw_uid, nobody->pw_gid, true};
}

bool becomeUser(const OrdinaryUser& user) {
    if (!user.drop) return true;
    // The order matters: clearing the groups and setting the group need root's rights, which
    // setuid() gives up for good.
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
           ::geteuid() == user.uid;
}

bool becomeOrdinaryUser() {
    std::optional<OrdinaryUser> user = ordinaryUser();
    return user && becomeUser(*user);
}

void giveToOrdinaryUser(const std::filesystem::path& path) {
    std::optional<OrdinaryUser> user = ordinaryUser();
    // Ownership changes are best effort; lchown() changes a symbolic link itself, not its target.
    if (!user || !user->drop) return;
    (void)!::lchown(path.c_str(), user->uid, user->gid);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
        (void)!::lchown(entry.path().c_str(), user->uid, user->gid);
}

} // namespace brask
