// The home directory for BRASK's own files and the per-user directory behind an empty homeDir.
#include "config/home_directory.h"

#include "platform/dos_error.h"
#include "platform/path.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The home directory field of this user's line in the password file (name:password:uid:gid:
// comment:home:shell). The program is linked statically and so asks no name services.
std::string passwordFileHome(uid_t uid) {
    std::FILE* file = std::fopen("/etc/passwd", "re");
    if (file == nullptr) return {};
    std::string home;
    char line[1024];
    const std::string wanted = std::to_string(uid);
    while (home.empty() && std::fgets(line, sizeof line, file) != nullptr) {
        std::string_view fields[7];
        std::string_view rest(line);
        if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
        int count = 0;
        for (; count < 7; ++count) {
            std::size_t colon = rest.find(':');
            fields[count] = rest.substr(0, colon);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        if (count == 6 && fields[2] == wanted) home = fields[5];
    }
    std::fclose(file);
    return home;
}

std::string userHome() {
    std::string home = environmentValue("HOME");
    if (!home.empty()) return home;
    return passwordFileHome(::getuid());
}

// One directory of the per-user path: accepted when it is a directory, made 0700 when missing.
int makeOneDirectory(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? dosOk : dosAccessDenied;
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return dosOk;
    return dosErrorForPath(errno, dir);
}

} // namespace

std::string perUserDirectory() {
    // Relative settings of the variable are ignored, as every other program that follows the
    // convention does, so that the directory does not move with the current directory.
    std::string base = environmentValue("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') {
        std::string home = userHome();
        if (home.empty()) return {};
        base = joinPath(home, ".config");
    }
    return joinPath(base, "brask");
}

std::string homeDirectoryFor(const ConfigRecord& record) {
    if (!record.homeDir.empty()) return std::string(record.homeDir.view());
    return perUserDirectory();
}

std::string homeFileFor(const ConfigRecord& record, std::string_view fileName) {
    return joinPath(homeDirectoryFor(record), fileName);
}

int makePerUserDirectory() {
    std::string dir = perUserDirectory();
    if (dir.empty()) return dosPathNotFound;
    // Every missing directory on the way is made, each one private to the user.
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
         slash = dir.find('/', slash + 1)) {
        if (int error = makeOneDirectory(dir.substr(0, slash))) return error;
    }
    return makeOneDirectory(dir);
}

int prepareHomeDirectoryFor(const ConfigRecord& record) {
    if (!record.homeDir.empty()) return dosOk;
    return makePerUserDirectory();
}

} // namespace brask
