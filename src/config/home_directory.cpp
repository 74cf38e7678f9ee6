// The home directory for BRASK's own files and the per-user directory behind an empty homeDir.
#include "config/home_directory.h"

#include "platform/dos_error.h"
#include "platform/path.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string userHome() {
    std::string home = environmentValue("HOME");
    if (!home.empty()) return home;
    if (const struct passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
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
