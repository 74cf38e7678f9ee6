// File services on Linux descriptors, reporting DOS error numbers.
#include "platform/file_ops.h"

#include "platform/dos_error.h"
#include "platform/path.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brask {

namespace {

// Opens, reads, writes, renames and describes files, turning each failed system call's errno into
// a number through dosErrorFromErrno or dosErrorForPath. DosFile owns one descriptor, with -1
// meaning closed, and closes it on destruction, reopening or move assignment. Opening and
// getFileInfo try the exact path first and fall back to findExistingName, which accepts a
// different letter case in the last name only. Creating, deleting and renaming use the spelling
// given. The free functions either borrow a DosFile for the length of the call or work on the path
// directly.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

int openFlags(OpenMode mode) {
    switch (mode) {
    case OpenMode::read:
        return O_RDONLY;
    case OpenMode::write:
        return O_WRONLY;
    case OpenMode::readWrite:
        return O_RDWR;
    }
    return O_RDONLY;
}

// Opens without waiting on a pipe, refuses directories, then makes the descriptor blocking.
int openExisting(const std::string& path, OpenMode mode, int& fd) {
    // A failed open leaves fd at -1, which is what keeps the calling DosFile in its closed state.
    fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return dosErrorForPath(errno, path);
    struct stat st;
    // Linux lets a directory be opened read-only, so only this test turns it away, as access
    // denied through EISDIR.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fd = -1;
        return dosErrorFromErrno(err);
    }
    int flags = ::fcntl(fd, F_GETFL);
    // Left non-blocking, a read from an empty pipe would fail with EAGAIN instead of waiting for
    // data.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return dosOk;
}

} // namespace

// Looks for the exact name, then scans its directory for a single match in another case. On false,
// found is left as it was.
bool findExistingName(const std::string& path, std::string& found) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    if (::lstat(path.c_str(), &st) == 0) {
        found = path;
        return true;
    }
    std::string_view want = fileNamePart(path);
    if (want.empty() || errno != ENOENT) return false;
    std::string dir(directoryPart(path));
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    int matches = 0;
    std::string match;
    while (struct dirent* e = ::readdir(d)) {
        if (equalsIgnoringCase(e->d_name, want)) {
            ++matches;
            match = e->d_name;
        }
    }
    ::closedir(d);
    // Two candidates are ambiguous and none is chosen: with README and Readme present, asking for
    // "readme" fails.
    if (matches != 1) return false;
    // No separator is added here, so dir must still end with its own slash.
    found = dir + match;
    return true;
}

DosFile::~DosFile() {
    if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) {
    // Ownership moves with the number; otherwise both destructors would close the same descriptor.
    other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        name_ = std::move(other.name_);
        other.fd_ = -1;
    }
    return *this;
}

// Closes any file already held, then opens an existing one. name_ takes the spelling that really
// opened and changes only on success.
int DosFile::open(const std::string& path, OpenMode mode) {
    if (fd_ >= 0) close();
    int error = openExisting(path, mode, fd_);
    std::string other;
    // A missing directory gives path not found and skips this retry. A dangling link comes back as
    // path itself, so the same open is not repeated.
    if (error == dosFileNotFound && findExistingName(path, other) && other != path) {
        error = openExisting(other, mode, fd_);
        if (error == dosOk) name_ = other;
        return error;
    }
    if (error == dosOk) name_ = path;
    return error;
}

// Empties an existing file of exactly this name. There is no search for another case, so on a
// case-sensitive file system "readme" can be created beside "README".
int DosFile::create(const std::string& path) {
    if (fd_ >= 0) close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return dosErrorForPath(errno, path);
    name_ = path;
    return dosOk;
}

// Repeats the system call until size bytes are in or the end is reached, so success with got below
// size means end of file. After an error, got still counts the bytes read before it.
int DosFile::read(void* data, std::size_t size, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return dosInvalidHandle;
    auto* out = static_cast<char*>(data);
    while (got < size) {
        ssize_t n = ::read(fd_, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dosErrorFromErrno(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return dosOk;
}

int DosFile::write(const void* data, std::size_t size) {
    if (fd_ < 0) return dosInvalidHandle;
    return writeAll(fd_, std::string_view(static_cast<const char*>(data), size));
}

// The system may take only part of the data: if 4 of 10 bytes go out, the next round offers the
// other 6.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dosErrorFromErrno(errno);
        // No progress without an errno is reported as a write fault, as retrying could loop
        // forever.
        if (n == 0) return dosWriteFault;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return dosOk;
}

int DosFile::seek(std::int64_t offset, SeekFrom from, std::int64_t& position) {
    if (fd_ < 0) return dosInvalidHandle;
    int whence = from == SeekFrom::start     ? SEEK_SET
                 : from == SeekFrom::current ? SEEK_CUR
                                             : SEEK_END;
    // position is set only on success. A pipe cannot seek, and its ESPIPE falls to the general
    // failure number.
    off_t pos = ::lseek(fd_, offset, whence);
    if (pos < 0) return dosErrorFromErrno(errno);
    position = pos;
    return dosOk;
}

int DosFile::size(std::int64_t& bytes) const {
    if (fd_ < 0) return dosInvalidHandle;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return dosErrorFromErrno(errno);
    bytes = st.st_size;
    return dosOk;
}

bool DosFile::isTerminal() const {
    return fd_ >= 0 && ::isatty(fd_) == 1;
}

int DosFile::close() {
    if (fd_ < 0) return dosInvalidHandle;
    int rc = ::close(fd_);
    // Cleared before the result is examined, so a failed close is never tried again on a number
    // that may already belong to another file.
    fd_ = -1;
    // Linux releases the descriptor even when close reports an error; EINTR is not a failure.
    if (rc != 0 && errno != EINTR) return dosErrorFromErrno(errno);
    return dosOk;
}

// Reads at most maxBytes but reports the full size of a regular file, so a caller can detect a
// cut: with a limit of 1048576, a file of 1500000 bytes gives 1048576 bytes and fileSize 1500000.
// Both outputs are untouched on error.
int readFileBytes(const std::string& path, std::string& bytes, std::int64_t& fileSize,
                  std::size_t maxBytes) {
    DosFile file;
    if (int error = file.open(path, OpenMode::read)) return error;
    struct stat st;
    if (::fstat(file.descriptor(), &st) != 0) return dosErrorFromErrno(errno);
    bool regular = S_ISREG(st.st_mode);
    std::string data;
    if (regular)
        data.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size)));
    char chunk[65536];
    while (data.size() < maxBytes) {
        // With a limit of 100000 the rounds ask for 65536 and then 34464 bytes.
        std::size_t want = std::min(sizeof chunk, maxBytes - data.size());
        std::size_t got = 0;
        if (int error = file.read(chunk, want, got)) return error;
        data.append(chunk, got);
        if (got < want) break;
    }
    // The file may grow after fstat, so the size is never given as less than what was read.
    fileSize = regular ? std::max<std::int64_t>(st.st_size, static_cast<std::int64_t>(data.size()))
                       : static_cast<std::int64_t>(data.size());
    bytes = std::move(data);
    return dosOk;
}

// True only for what can be opened for reading, in any case that findExistingName settles; a
// directory or an unreadable file gives false.
bool fileExists(const std::string& path) {
    DosFile file;
    return file.open(path, OpenMode::read) == dosOk;
}

bool isTerminalDevice(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    // O_NOCTTY keeps the probe from making this device the controlling terminal, and O_NONBLOCK
    // from waiting for a line to become ready.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

// Removes a link itself, not its target.
int deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return dosErrorForPath(errno, path);
    return dosOk;
}

int renameFile(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return dosOk;
    // An existing target gives EEXIST and returns here as access denied; only a missing
    // RENAME_NOREPLACE feature goes on to the fallback.
    if (errno != EINVAL && errno != ENOSYS) return dosErrorForPath(errno, from);
    // The file system cannot rename without replacing: test for the target first.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return dosAccessDenied;
    if (::rename(from.c_str(), to.c_str()) != 0) return dosErrorForPath(errno, from);
    return dosOk;
}

// name must be the last part alone, since a leading dot is what marks it hidden; "." and ".." are
// excepted.
std::uint8_t dosAttributes(std::string_view name, bool isDirectory, bool isRegular, bool writable) {
    std::uint8_t attr = 0;
    if (isDirectory) attr |= attrDirectory;
    if (isRegular) attr |= attrArchive;
    if (!writable) attr |= attrReadOnly;
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") attr |= attrHidden;
    return attr;
}

int getFileInfo(const std::string& path, FileInfo& info) {
    std::string name = path;
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) {
        // Saved because the search and second stat overwrite errno, and the error reported is that
        // of the path as given.
        int err = errno;
        if (err != ENOENT || !findExistingName(path, name) || ::stat(name.c_str(), &st) != 0)
            return dosErrorForPath(err, path);
    }
    info.isDirectory = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.size = st.st_size;
    info.modified = st.st_mtime;
    bool writable = ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
    info.attributes = dosAttributes(fileNamePart(name), info.isDirectory, info.isRegular, writable);
    return dosOk;
}

// The date fills the high word and the time the low one, with seconds halved. 15 March 2024,
// 13:45:30 gives 44, 3, 15 and 13, 45, 15, so 586Fh and 6DAFh.
std::uint32_t packDosDateTime(std::time_t t) {
    struct tm tm {};
    // The year field counts from 1980, so earlier or unconvertible times become 1 January 1980,
    // 00:00.
    if (::localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return (1u << 5 | 1u) << 16;
    // Seven bits hold the year, so later ones stay at 127, which is 2107.
    int year = std::min(tm.tm_year - 80, 127);
    std::uint32_t date = static_cast<std::uint32_t>(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    std::uint32_t time =
        static_cast<std::uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return date << 16 | time;
}

int currentDirectory(std::string& dir) {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return dosErrorFromErrno(errno);
        // ERANGE means the path did not fit; the buffer doubles, 4096 to 8192 and so on, until it
        // does.
        buf.resize(buf.size() * 2);
    }
    dir = buf.data();
    return dosOk;
}

int changeDirectory(const std::string& dir) {
    // A directory that is not there is "path not found", whatever holds it.
    if (::chdir(dir.c_str()) != 0)
        return errno == ENOENT ? dosPathNotFound : dosErrorFromErrno(errno);
    return dosOk;
}

// Follows links, so the stamp describes the target. When stat fails, only the name is filled in.
FileStamp fileStamp(const std::string& path) {
    FileStamp stamp;
    stamp.name = path;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

// Stamps the same name again and compares, so a relative name must be checked from the same
// current directory.
bool changedSince(const FileStamp& stamp) {
    return !(fileStamp(stamp.name) == stamp);
}

} // namespace brask
