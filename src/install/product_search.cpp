// The product search over PATH and over the current directory's file system.
#include "install/product_search.h"

#include "platform/path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

// Finds language products on disk by listing directories through open descriptors and testing
// entries relative to them. The PATH search and the file system walk both hand each directory to
// examineDirectory, which collects matching names and passes them to checkCandidates. Both share
// the mask of rows already found, so whichever runs first decides which copy of a product is kept.
// Their visited sets are separate: a directory listed for PATH must still be entered by the walk,
// because PATH searching ignores its subdirectories.
constexpr int kDirOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string joinChild(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

} // namespace

// The pair is needed because inode numbers repeat between file systems; emplace reports false when
// the pair is already in the set.
bool ProductSearch::firstVisit(VisitSet& visited, std::uint64_t device, std::uint64_t inode) {
    return visited.emplace(device, inode).second;
}

void ProductSearch::searchPathDirectories(std::string_view pathValue, std::string_view currentDir) {
    std::size_t start = 0;
    // For "/bin:/usr/bin" (13 characters) start goes 0, 5, 14, and 14 ends the loop.
    while (start <= pathValue.size() && !allFound()) {
        std::size_t end = pathValue.find(':', start);
        if (end == std::string_view::npos) end = pathValue.size();
        std::string_view entry = pathValue.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        std::string dir = fullPath(entry, currentDir);
        // A PATH entry may itself be a link (/bin to /usr/bin): it is searched once, under the
        // name that came first.
        int fd = ::open(dir.c_str(), kDirOpenFlags);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && firstVisit(pathVisited_, st.st_dev, st.st_ino))
            examineDirectory(fd, dir, nullptr);
        ::close(fd);
    }
}

void ProductSearch::examineDirectory(int dirFd, const std::string& path,
                                     std::vector<std::string>* subdirs) {
    // closedir also closes the descriptor its stream was built on, so the stream gets a duplicate;
    // dirFd is still needed for the checks below and for walk's openat.
    int readFd = ::dup(dirFd);
    if (readFd < 0) return;
    DIR* dir = ::fdopendir(readFd);
    if (!dir) {
        ::close(readFd);
        return;
    }
    ++directories_;
    if (progress_) progress_(path);
    std::vector<Candidate> candidates;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (auto match = matchProductName(name); match && !(foundRowMask_ & (1u << match->row)))
            candidates.push_back({*match, std::string(name)});
        if (!subdirs) continue;
        unsigned char type = entry->d_type;
        // Some file systems do not report entry types, so the entry is asked directly; without
        // following links, a link to a directory is not taken for one.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(st.st_mode))
                type = DT_DIR;
        }
        if (type == DT_DIR) subdirs->emplace_back(name);
    }
    ::closedir(dir);
    if (!candidates.empty()) checkCandidates(dirFd, path, candidates);
}

// The products of one directory in the table's order. A product file is a regular file (a link
// counts for what it leads to); one found by its Linux name must also be executable.
void ProductSearch::checkCandidates(int dirFd, const std::string& path,
                                    std::vector<Candidate>& candidates) {
    // Stability keeps the listing order among names of the same row, such as TCC.EXE and tcc, so
    // the first usable one wins.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.match.row < b.match.row; });
    for (const Candidate& c : candidates) {
        // An earlier candidate in this same list may have filled the row since the names were
        // collected.
        if (foundRowMask_ & (1u << c.match.row)) continue;
        struct stat st {};
        if (::fstatat(dirFd, c.name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!c.match.byDosName && ::faccessat(dirFd, c.name.c_str(), X_OK, AT_EACCESS) != 0)
            continue;
        std::string full = joinChild(path, c.name);
        // The row stays unfound here, so a later copy under a shorter path can still be taken.
        if (!productPathFits(full)) {
            // Seen again (a PATH directory that the walk comes to as well): noted once.
            if (firstVisit(leftOutFiles_, st.st_dev, st.st_ino)) leftOut_.push_back(full);
            continue;
        }
        foundRowMask_ |= 1u << c.match.row;
        ++foundRows_;
        found_.push_back({productOf(c.match), std::move(full)});
    }
}

// The caller owns dirFd, and path is one shared buffer that each level restores. Subdirectory
// names are gathered before descending, so only one descriptor per level stays open.
void ProductSearch::walk(int dirFd, std::string& path, std::uint64_t device) {
    std::vector<std::string> subdirs;
    examineDirectory(dirFd, path, &subdirs);
    for (const std::string& name : subdirs) {
        if (allFound()) return;
        // O_NOFOLLOW also refuses an entry replaced by a link after it was listed.
        int fd = ::openat(dirFd, name.c_str(), kDirOpenFlags | O_NOFOLLOW);
        if (fd < 0) continue; // unreadable: that branch ends here
        struct stat st {};
        if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device ||
            !firstVisit(walkVisited_, st.st_dev, st.st_ino)) {
            ::close(fd);
            continue;
        }
        // From "/usr" the mark is 4: the child is walked as "/usr/bin", then the path is cut back
        // to "/usr".
        std::size_t mark = path.size();
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
        walk(fd, path, device);
        path.resize(mark);
        ::close(fd);
    }
}

void ProductSearch::walkFileSystem(const std::string& root) {
    if (allFound()) return;
    int fd = ::open(root.c_str(), kDirOpenFlags);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && firstVisit(walkVisited_, st.st_dev, st.st_ino)) {
        std::string path = root;
        walk(fd, path, st.st_dev);
    }
    ::close(fd);
}

std::string ProductSearch::mountPointOf(const std::string& dir) {
    char resolved[PATH_MAX];
    if (!::realpath(dir.c_str(), resolved)) return dir;
    std::string path = resolved;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path;
    // Climbs while the parent is on the same device: with /home mounted separately, /home/src
    // moves up to /home and stops there, since / differs.
    while (path != "/") {
        std::string parent(directoryPart(path));
        if (parent.size() > 1) parent.pop_back();
        struct stat up {};
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
        path = parent;
    }
    return path;
}

} // namespace brask
