// The safe save: temporary file, fsync, rename; or a restorable write in place where a rename
// would break a hard link or the directory cannot take a new file.
#include "platform/safe_save.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

constexpr int maxLinkDepth = 40;

// Errors of a write or of the flush behind it: anything the disk refuses is a write fault.
int writeError(int err) {
    return err == EIO ? dosWriteFault : dosErrorFromErrno(err);
}

int writeAll(int fd, std::string_view bytes, off_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return writeError(errno);
        if (n == 0) return dosWriteFault;
        done += static_cast<size_t>(n);
    }
    return dosOk;
}

int readAll(int fd, std::string& out, off_t size) {
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd, out.data() + done, out.size() - done, done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dosErrorFromErrno(errno);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return dosOk;
}

mode_t currentUmask() {
    mode_t mask = ::umask(022); // the program is single-threaded: read it and put it back
    ::umask(mask);
    return mask;
}

void syncDirectory(const std::string& file) {
    std::string dir(directoryPart(file));
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the rename is already done; a failure here changes nothing for the caller
    ::close(fd);
}

// Puts the old bytes back after a failed write in place.
void restoreInPlace(int fd, const std::string& old) {
    writeAll(fd, old, 0);
    (void)!::ftruncate(fd, static_cast<off_t>(old.size()));
    ::fsync(fd);
}

// Writes a regular file in place: room is taken first, so a full disk usually fails before any
// old byte is touched; any later failure writes the old bytes back.
int writeRegularInPlace(int fd, std::string_view bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return dosErrorFromErrno(errno);
    std::string old;
    if (int error = readAll(fd, old, st.st_size)) return error;
    off_t newSize = static_cast<off_t>(bytes.size());
    if (newSize > st.st_size && ::fallocate(fd, 0, 0, newSize) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        int error = writeError(errno);
        (void)!::ftruncate(fd, st.st_size);
        return error;
    }
    int error = writeAll(fd, bytes, 0);
    if (error == dosOk && ::ftruncate(fd, newSize) != 0) error = writeError(errno);
    if (error == dosOk && ::fsync(fd) != 0) error = writeError(errno);
    if (error != dosOk) restoreInPlace(fd, old);
    return error;
}

// Devices and pipes: written straight through; there is nothing to keep or restore.
int writeDevice(int fd, std::string_view bytes) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return writeError(errno);
        if (n == 0) return dosWriteFault;
        done += static_cast<size_t>(n);
    }
    return dosOk;
}

int writeInPlace(const std::string& target, std::string_view bytes, bool regular) {
    int fd = ::open(target.c_str(), (regular ? O_RDWR : O_WRONLY | O_NONBLOCK) | O_CLOEXEC);
    if (fd < 0) return dosErrorForPath(errno, target);
    int error = regular ? writeRegularInPlace(fd, bytes) : writeDevice(fd, bytes);
    if (::close(fd) != 0 && error == dosOk && errno != EINTR) error = writeError(errno);
    return error;
}

// Creates a new, private temporary file in the directory of `target`.
int createTempBeside(const std::string& target, std::string& temp, int& fd) {
    static std::mt19937_64 random{std::random_device{}()};
    std::string_view name = fileNamePart(target);
    std::string prefix =
        std::string(directoryPart(target)) + "." + std::string(name.substr(0, 200)) + ".brask-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        temp = prefix + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Gives the temporary file the old file's owner and mode (or a new file's mode). Returns false
// when the old owner or group could not be kept.
bool takeOverIdentity(int fd, const struct stat* old) {
    if (old == nullptr) {
        ::fchmod(fd, 0666 & ~currentUmask());
        return true;
    }
    bool owned = ::fchown(fd, old->st_uid, old->st_gid) == 0;
    if (!owned) {
        struct stat now;
        owned = ::fstat(fd, &now) == 0 && now.st_uid == old->st_uid && now.st_gid == old->st_gid;
    }
    ::fchmod(fd, old->st_mode & 07777);
    return owned;
}

struct TempSave {
    const struct stat* old = nullptr;       // the file being replaced, if it is a regular file
    const struct timespec* times = nullptr; // access and change times to give the new file
    bool mayWriteInPlace = false;
};

int finishTemp(int fd, std::string_view bytes, const TempSave& how) {
    int error = writeAll(fd, bytes, 0);
    if (error == dosOk && how.times != nullptr) ::futimens(fd, how.times);
    if (error == dosOk && ::fsync(fd) != 0) error = writeError(errno);
    if (::close(fd) != 0 && error == dosOk && errno != EINTR) error = writeError(errno);
    return error;
}

int saveViaTemp(const std::string& target, std::string_view bytes, const TempSave& how) {
    std::string temp;
    int fd = -1;
    if (int err = createTempBeside(target, temp, fd)) {
        if (how.mayWriteInPlace) return writeInPlace(target, bytes, true);
        return dosErrorForPath(err, target);
    }
    if (!takeOverIdentity(fd, how.old) && how.mayWriteInPlace) {
        ::close(fd);
        ::unlink(temp.c_str());
        return writeInPlace(target, bytes, true);
    }
    int error = finishTemp(fd, bytes, how);
    if (error == dosOk && ::rename(temp.c_str(), target.c_str()) != 0)
        error = dosErrorForPath(errno, target);
    if (error != dosOk) {
        ::unlink(temp.c_str());
        return error;
    }
    syncDirectory(target);
    return dosOk;
}

} // namespace

int resolveSaveTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return dosOk; // a missing name is saved as a new file under that name
        }
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return dosErrorFromErrno(errno);
        link.resize(static_cast<size_t>(n));
        current = link.front() == '/' ? link : std::string(directoryPart(current)) + link;
    }
    return dosGeneralFailure;
}

int safeSave(const std::string& path, std::string_view bytes, SaveOptions options) {
    std::string target = path;
    if (options.followSymlinks)
        if (int error = resolveSaveTarget(path, target)) return error;
    struct stat st;
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return dosErrorForPath(errno, target);
    bool regular = exists && S_ISREG(st.st_mode);
    if (exists && S_ISDIR(st.st_mode)) return dosAccessDenied;
    if (exists && !regular && !S_ISLNK(st.st_mode)) return writeInPlace(target, bytes, false);
    // A file this user may not write stays protected, even in a directory the user may write.
    if (regular && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return dosErrorFromErrno(errno);
    if (regular && options.keepHardLinks && st.st_nlink > 1)
        return writeInPlace(target, bytes, true);
    TempSave how;
    how.old = regular ? &st : nullptr;
    how.mayWriteInPlace = regular && options.keepHardLinks;
    return saveViaTemp(target, bytes, how);
}

bool fileHoldsBytes(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    std::string held;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::size_t>(st.st_size) == bytes.size() &&
                readAll(fd, held, st.st_size) == dosOk && held == bytes;
    ::close(fd);
    return same;
}

int saveIfChanged(const std::string& path, std::string_view bytes) {
    if (fileHoldsBytes(path, bytes)) return dosOk;
    return safeSave(path, bytes);
}

int makeBackup(const std::string& path) {
    std::string name;
    if (!findExistingName(path, name)) return dosOk;
    std::string backup = backupName(name);
    if (backup == name) return dosOk;
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return dosOk; // a dangling link: nothing to keep
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? dosAccessDenied : dosOk;
    std::string bytes;
    std::int64_t size = 0;
    if (int error = readFileBytes(name, bytes, size)) return error;
    struct stat bak;
    if (::lstat(backup.c_str(), &bak) == 0 && S_ISDIR(bak.st_mode)) return dosAccessDenied;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    TempSave how;
    how.old = &st;
    how.times = times;
    return saveViaTemp(backup, bytes, how);
}

} // namespace brask
