// The marked-block file: backward chunked search and the copy-and-rename replacement.
#include "config/exe_block_file.h"

#include "platform/dos_error.h"
#include "platform/path.h"
#include "platform/safe_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

// Returns the offset of the first match, or -1. An empty needle counts as no match, whereas memmem
// alone would report one at offset 0.
long findBytes(const std::uint8_t* haystack, std::size_t size, const std::uint8_t* needle,
               std::size_t length) {
    if (length == 0 || length > size) return -1;
    const void* at = ::memmem(haystack, size, needle, length);
    return at ? static_cast<long>(static_cast<const std::uint8_t*>(at) - haystack) : -1;
}

// A file still open is closed first, so its pending time stamp is applied before the state is
// reset. The return value is also kept in status_. Codes set here are plain DOS errors, while
// later failures go through fail, which adds kBlockFileIoError to them.
int ExeBlockFile::open(const std::string& name, BlockFileTime timeOption,
                       std::uint16_t bufferSize) {
    close();
    status_ = 0;
    written_ = false;
    found_ = 0;
    if (bufferSize < kMinBufferSize) return status_ = dosNotEnoughMemory;
    // Read only: the new bytes reach the file through a copy renamed over it.
    if (int error = file_.open(name, OpenMode::read)) return status_ = error;
    struct stat st;
    // Anything but a regular file is refused, and closing it again makes the later calls see no
    // open file.
    if (::fstat(file_.descriptor(), &st) != 0 || !S_ISREG(st.st_mode)) {
        file_.close();
        return status_ = dosAccessDenied;
    }
    buffer_.assign(bufferSize, 0);
    name_ = file_.name();
    timeOption_ = timeOption;
    // The time is taken now because a write puts a new file in place of this one, and close may
    // have to give it back.
    openedTime_ = st.st_mtim;
    size_ = st.st_size;
    return status_;
}

// Returns false in every case, so that a caller can record the error and leave in one statement.
bool ExeBlockFile::fail(int dosError) {
    status_ = dosError + kBlockFileIoError;
    return false;
}

// Fills exactly `length` bytes of buffer_ from offset `at`, resuming after short reads. The caller
// must make sure that they fit.
bool ExeBlockFile::readChunk(std::int64_t position, std::size_t length, std::size_t at) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(file_.descriptor(), buffer_.data() + at + done, length - done,
                            static_cast<off_t>(position) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(dosErrorFromErrno(errno));
        if (n == 0) return fail(dosReadFault); // the file shrank under us
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Searches backward from `fromEnd` bytes before the end of the file, one buffer at a time. A
// marker that is not there gives false with status_ untouched; a failed read gives false with
// status_ set. Of several markers in one chunk, the lowest position is reported.
bool ExeBlockFile::findMarker(const void* marker, std::uint16_t length, std::uint32_t fromEnd) {
    found_ = 0;
    if (!file_.isOpen()) return fail(dosInvalidHandle);
    const auto* needle = static_cast<const std::uint8_t*>(marker);
    const std::int64_t bufferSize = static_cast<std::int64_t>(buffer_.size());
    // The marker must be shorter than the buffer, or step would be 0 and the search would never
    // move back.
    if (length == 0 || length >= bufferSize) return false;
    const std::int64_t end = size_ - static_cast<std::int64_t>(fromEnd);
    if (end < length) return false;
    const std::int64_t step = bufferSize - length;

    // For a buffer of 32768, a marker of 16 and an end of 70000, step is 32752. The chunks start
    // at 37232, then 4480, then 0, and the last one reads 4480 new bytes plus the 16 kept.
    std::int64_t position = std::max<std::int64_t>(end - bufferSize, 0);
    std::size_t used = static_cast<std::size_t>(end - position);
    if (!readChunk(position, used, 0)) return false;
    for (;;) {
        long at = findBytes(buffer_.data(), used, needle, length);
        if (at >= 0) {
            found_ = static_cast<std::uint32_t>(position + at);
            return true;
        }
        if (position == 0) return false;
        // The first bytes of this chunk go behind the next (earlier) one, so that a marker
        // that begins there and ends here is seen whole.
        std::size_t keep = std::min<std::size_t>(length, used);
        std::int64_t next = std::max<std::int64_t>(position - step, 0);
        std::size_t got = static_cast<std::size_t>(position - next);
        // The kept bytes move before the read, which overwrites the front of the buffer. Since got
        // is at most step, got + keep never exceeds step + length, the buffer size.
        std::memmove(buffer_.data() + got, buffer_.data(), keep); // got + keep <= buffer size
        if (!readChunk(next, got, 0)) return false;
        used = got + keep;
        position = next;
    }
}

// A range that reaches past the size noted at opening gives false without setting status_, as does
// an early end of file. The other failures are recorded.
bool ExeBlockFile::readAt(std::uint32_t position, void* data, std::uint16_t length) {
    if (!file_.isOpen()) return fail(dosInvalidHandle);
    if (static_cast<std::int64_t>(position) + length > size_) return false;
    std::size_t done = 0;
    auto* out = static_cast<std::uint8_t*>(data);
    while (done < length) {
        ssize_t n = ::pread(file_.descriptor(), out + done, length - done,
                            static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(dosErrorFromErrno(errno));
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Resumes after short writes. A write that takes no bytes is reported as a fault, since repeating
// it could loop forever.
int writeAll(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EIO ? dosWriteFault : dosErrorFromErrno(errno);
        if (n == 0) return dosWriteFault;
        done += static_cast<std::size_t>(n);
    }
    return dosOk;
}

// Copies the whole of `from` into `to` (both at offset 0).
int copyAll(int from, int to, std::int64_t size) {
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::int64_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(from, chunk.data(), chunk.size(), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dosErrorFromErrno(errno);
        // The source ended before `size` bytes, so the copy is given up and not left short.
        if (n == 0) return dosReadFault;
        if (int error = writeAll(to, chunk.data(), static_cast<std::size_t>(n), done)) return error;
        done += n;
    }
    return dosOk;
}

// A stored file with no write permission for anyone stays as it is, as a read-only file would.
bool mayReplace(const struct stat& st) {
    // The mode has to be checked by hand: a rename needs rights on the directory, not on the file
    // it replaces.
    return (st.st_mode & 0222) != 0;
}

} // namespace

// Builds the patched file under a temporary name and renames it over the target, so the target
// holds either the old or the new content. Each step runs only while error is still dosOk, so the
// first failure is the one returned.
int ExeBlockFile::copyWithPatch(const std::string& target, std::uint32_t position, const void* data,
                                std::uint16_t length) {
    struct stat st;
    if (::fstat(file_.descriptor(), &st) != 0) return dosErrorFromErrno(errno);
    if (!mayReplace(st)) return dosAccessDenied;
    // The copy is made in the target's own directory because rename cannot cross file systems.
    // mkostemp writes the final name into this string, which rename and unlink then use.
    std::string temp = std::string(directoryPart(target)) + "." +
                       std::string(fileNamePart(target)) + ".brask-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return dosErrorForPath(errno, target);
    // The owner may not be changeable by this user; the mode always is.
    (void)!::fchown(fd, st.st_uid, st.st_gid);
    // The mode comes after the owner, since changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    int error = ::fchmod(fd, st.st_mode & 07777) == 0 ? dosOk : dosErrorFromErrno(errno);
    if (error == dosOk) error = copyAll(file_.descriptor(), fd, size_);
    if (error == dosOk) error = writeAll(fd, data, length, static_cast<off_t>(position));
    // The data is flushed before the rename, so that the target's name is not given to content
    // that has yet to reach the disk.
    if (error == dosOk && ::fsync(fd) != 0) error = dosWriteFault;
    if (::close(fd) != 0 && error == dosOk) error = dosWriteFault;
    if (error == dosOk && ::rename(temp.c_str(), target.c_str()) != 0)
        error = dosErrorFromErrno(errno);
    if (error != dosOk) ::unlink(temp.c_str());
    return error;
}

bool ExeBlockFile::writeAt(std::uint32_t position, const void* data, std::uint16_t length) {
    if (!file_.isOpen()) return fail(dosInvalidHandle);
    // Only bytes inside the file are replaced: the block never grows the file.
    if (static_cast<std::int64_t>(position) + length > size_) return fail(dosWriteFault);
    std::string target;
    if (int error = resolveSaveTarget(name_, target)) return fail(error);
    if (int error = copyWithPatch(target, position, data, length)) return fail(error);
    written_ = true;
    // Go on with the new file, so that later reads see what was written.
    DosFile renewed;
    // The old descriptor still refers to the replaced file. size_ needs no update because a patch
    // keeps the length.
    if (renewed.open(target, OpenMode::read) == dosOk) file_ = std::move(renewed);
    name_ = target;
    return true;
}

namespace {

// Joins today's local date with the local time of day of `when`: 3 March 14:05:09 becomes 20 June
// 14:05:09 if today is 20 June. With tm_isdst at -1, mktime works out daylight saving for the new
// date.
struct timespec todayAtTimeOf(const struct timespec& when) {
    std::time_t then = when.tv_sec;
    std::time_t now = std::time(nullptr);
    struct tm thenTm, nowTm;
    localtime_r(&then, &thenTm);
    localtime_r(&now, &nowTm);
    nowTm.tm_hour = thenTm.tm_hour;
    nowTm.tm_min = thenTm.tm_min;
    nowTm.tm_sec = thenTm.tm_sec;
    nowTm.tm_isdst = -1;
    return {std::mktime(&nowTm), when.tv_nsec};
}

} // namespace

// May be called again without harm: with no file open it just returns the last status. An earlier
// error is kept over one from closing.
int ExeBlockFile::close() {
    if (!file_.isOpen()) return status_;
    // The stamp is set while the descriptor is still open, and only after a write. With
    // BlockFileTime::system the time the write gave stays.
    if (written_ && timeOption_ != BlockFileTime::system) {
        struct timespec times[2];
        // The access time is left alone; only the modification time is set.
        times[0].tv_nsec = UTIME_OMIT;
        times[1] = timeOption_ == BlockFileTime::restore ? openedTime_ : todayAtTimeOf(openedTime_);
        ::futimens(file_.descriptor(), times);
    }
    buffer_.clear();
    buffer_.shrink_to_fit();
    int error = file_.close();
    if (status_ == 0) status_ = error;
    written_ = false;
    return status_;
}

} // namespace brask
