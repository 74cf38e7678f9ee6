// Reading a directory for the file picker: one pass over the entries, the kind taken from the
// directory entry itself where the file system gives it (a link or an unknown kind is looked up),
// so that a directory of thousands of files lists without a lookup per name.
#include "widgets/file_listing.h"

#include "platform/dir_search.h"
#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "screen/cp437.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace brask {

namespace {

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// An empty part stands for the current directory. realpath fails for a directory that does not
// exist; fullPath then supplies a path, so that the later opening can report the error.
std::string resolvedDirectory(const std::string& dirPart) {
    std::string dir = dirPart.empty() ? std::string(".") : dirPart;
    char resolved[PATH_MAX];
    if (::realpath(dir.c_str(), resolved) != nullptr) return withSlash(resolved);
    return withSlash(fullPath(dirPart));
}

// Flag 0 makes fstatat follow a link, so a link to a directory counts as one. A link whose target
// is gone fails the lookup and is treated as a file.
bool isDirectoryEntry(int dirFd, const struct dirent* e) {
    if (e->d_type == DT_DIR) return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
    struct stat st;
    return ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// At the root ".." leads back to the same directory. Device and inode are compared together, since
// inode numbers are unique only within one file system. A failed lookup counts as not being at the
// root.
bool atRoot(int dirFd) {
    struct stat self, parent;
    return ::fstatat(dirFd, ".", &self, 0) == 0 && ::fstatat(dirFd, "..", &parent, 0) == 0 &&
           self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

void sortGroups(FileListing& listing) {
    auto byKindThenName = [](const ListedEntry& a, const ListedEntry& b) {
        if (a.directory != b.directory) return a.directory;
        // Byte order puts capitals before small letters: "Z" comes before "a".
        return a.name < b.name;
    };
    std::sort(listing.entries.begin(), listing.entries.end(), byKindThenName);
    // Relies on the sort above: behind the first file there are no more directories.
    auto file = std::find_if(listing.entries.begin(), listing.entries.end(),
                             [](const ListedEntry& e) { return !e.directory; });
    listing.firstFile = static_cast<std::size_t>(file - listing.entries.begin());
}

} // namespace

ListingMask normaliseMask(std::string_view maskText) {
    std::string mask = maskText.empty() ? std::string("*.*") : std::string(maskText);
    FileInfo info;
    // The added slash makes the whole mask the directory part: an existing "src" becomes "src/",
    // whose empty name part then turns into "*.*".
    if (mask.back() != '/' && getFileInfo(mask, info) == 0 && info.isDirectory) mask += '/';
    ListingMask result;
    result.listDir = resolvedDirectory(std::string(directoryPart(mask)));
    result.filePart = std::string(fileNamePart(mask));
    if (result.filePart.empty()) result.filePart = "*.*";
    return result;
}

FileListing listFiles(std::string_view mask) {
    return listFiles(normaliseMask(mask));
}

FileListing listFiles(const ListingMask& mask) {
    FileListing listing;
    listing.mask = mask;
    DIR* d = ::opendir(mask.listDir.c_str());
    if (d == nullptr) {
        listing.error = errno == ENOENT ? dosPathNotFound : dosErrorFromErrno(errno);
        return listing;
    }
    // The descriptor belongs to d and is closed by closedir, so it must not be closed separately.
    const int fd = ::dirfd(d);
    const bool root = atRoot(fd);
    const bool hidden = !mask.filePart.empty() && mask.filePart.front() == '.';
    while (const struct dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name == "." || (name == ".." && root)) continue;
        // ".." also begins with a dot and needs its own exception to stay in the list.
        if (name.front() == '.' && name != ".." && !hidden) continue;
        // Comes after the name tests because it may need a lookup. Directories skip the mask, so
        // the user can still walk through them when it is "*.txt".
        bool directory = isDirectoryEntry(fd, e);
        if (!directory && !matchesMask(name, mask.filePart)) continue;
        // The name is copied because the next readdir may overwrite the entry that the view points
        // into.
        listing.entries.push_back({std::string(name), directory});
    }
    ::closedir(d);
    sortGroups(listing);
    return listing;
}

std::string displayName(std::string_view name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        auto lead = static_cast<std::uint8_t>(name[i]);
        // The top bits of the first byte give the length of the sequence: 0xC3 gives 2 and 0xE2
        // gives 3. A continuation byte such as 0xA9 gives 0 and is passed through below.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        // Becomes false when the name ends too early or a following byte is no continuation byte.
        // For C3 A9 the loop computes 3 * 64 + 41 = 233, the code of "é".
        bool whole = length > 1 && i + static_cast<std::size_t>(length) <= name.size();
        for (int k = 1; whole && k < length; ++k) {
            auto next = static_cast<std::uint8_t>(name[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            cp = cp << 6 | (next & 0x3F);
        }
        if (length == 1) {
            shown += static_cast<char>(lead);
            ++i;
        } else if (whole) {
            std::optional<std::uint8_t> ch = cp437FromUnicode(cp);
            shown += ch ? static_cast<char>(*ch) : '?';
            i += static_cast<std::size_t>(length);
        } else {
            // Only one byte is consumed, so the bytes after a broken start are examined afresh.
            shown += static_cast<char>(lead); // not UTF-8: the byte as it is
            ++i;
        }
    }
    return shown;
}

std::string entryCellText(const ListedEntry& entry) {
    const std::size_t room = entry.directory ? kPickerNameWidth - 1 : kPickerNameWidth;
    std::string text = displayName(entry.name);
    // Each shown character is one byte by now, so size() counts cells and a cut cannot split a
    // character. A long file name keeps 12 characters and the mark; a directory keeps 11, the mark
    // and "/".
    if (text.size() > room) {
        text.resize(room - 1);
        text += kNameCutMark;
    }
    if (entry.directory) text += '/';
    return text;
}

std::string pickerHeaderText(std::string_view mask) {
    // The length is measured after conversion. A mask of 29 characters is shortened to 2 + 3 + 23
    // = 28, and the blanks make it 30.
    std::string shown = displayName(mask);
    if (shown.size() > static_cast<std::size_t>(kPickerHeaderWidth))
        shown = shown.substr(0, 2) + "..." + shown.substr(shown.size() - 23);
    return " " + shown + " ";
}

} // namespace brask
