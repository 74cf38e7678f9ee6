// Find first / find next on readdir and lstat, and DOS-style mask matching.
#include "platform/dir_search.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Glob match of one part ("*" any run, "?" one character), ignoring case.
bool globMatch(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The dot that splits a name or mask into name part and extension: the last one, not counting
// the leading dots of a hidden name (".profile" has no extension, ".*" is all hidden names).
size_t extensionDot(std::string_view text) {
    size_t first = text.find_first_not_of('.');
    if (first == std::string_view::npos) return std::string_view::npos;
    size_t dot = text.rfind('.');
    return dot > first ? dot : std::string_view::npos;
}

} // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
    if (mask.empty() || mask == "*" || mask == "*.*") return true;
    size_t maskDot = extensionDot(mask);
    if (maskDot == std::string_view::npos) return globMatch(name, mask);
    std::string_view maskName = mask.substr(0, maskDot);
    std::string_view maskExt = mask.substr(maskDot + 1);
    // "NAME.*" also matches NAME itself: an empty extension matches ".*" as it does in DOS.
    if (!maskExt.empty() && maskExt.find_first_not_of('*') == std::string_view::npos &&
        globMatch(name, maskName))
        return true;
    size_t nameDot = extensionDot(name);
    if (nameDot == std::string_view::npos) return maskExt.empty() && globMatch(name, maskName);
    return globMatch(name.substr(0, nameDot), maskName) &&
           globMatch(name.substr(nameDot + 1), maskExt);
}

DirSearch::~DirSearch() {
    finish();
}

void DirSearch::finish() {
    if (dir_ != nullptr) ::closedir(static_cast<DIR*>(dir_));
    dir_ = nullptr;
}

int DirSearch::findFirst(const std::string& pathMask, std::uint8_t attributes, DirEntry& entry) {
    finish();
    dirName_ = std::string(directoryPart(pathMask));
    mask_ = std::string(fileNamePart(pathMask));
    if (mask_.empty()) mask_ = "*.*";
    attributes_ = attributes;
    const char* dir = dirName_.empty() ? "." : dirName_.c_str();
    DIR* d = ::opendir(dir);
    if (d == nullptr) return errno == ENOENT ? dosPathNotFound : dosErrorFromErrno(errno);
    dir_ = d;
    // At the root "." and ".." are the same directory; DOS lists neither there.
    struct stat self, parent;
    atRoot_ = ::fstatat(dirfd(d), ".", &self, 0) == 0 &&
              ::fstatat(dirfd(d), "..", &parent, 0) == 0 && self.st_dev == parent.st_dev &&
              self.st_ino == parent.st_ino;
    return findNext(entry);
}

bool DirSearch::wanted(const DirEntry& entry) const {
    std::uint8_t special = entry.attributes & (attrHidden | attrSystem | attrDirectory);
    return (special & ~attributes_) == 0;
}

int DirSearch::findNext(DirEntry& entry) {
    if (dir_ == nullptr) return dosNoMoreFiles;
    DIR* d = static_cast<DIR*>(dir_);
    while (struct dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (atRoot_ && (name == "." || name == "..")) continue;
        if (!matchesMask(name, mask_)) continue;
        struct stat st;
        if (::fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A symbolic link is listed as what it points to, so linked directories can be entered.
        struct stat target;
        if (S_ISLNK(st.st_mode) && ::fstatat(dirfd(d), e->d_name, &target, 0) == 0) st = target;
        bool writable = ::faccessat(dirfd(d), e->d_name, W_OK, AT_EACCESS) == 0;
        DirEntry found;
        found.name = e->d_name;
        found.attributes = dosAttributes(name, S_ISDIR(st.st_mode),
                                         S_ISREG(st.st_mode) || S_ISLNK(st.st_mode), writable);
        found.size = S_ISREG(st.st_mode) ? st.st_size : 0;
        found.modified = st.st_mtime;
        if (!wanted(found)) continue;
        entry = std::move(found);
        return dosOk;
    }
    finish();
    return dosNoMoreFiles;
}

} // namespace brask
