// The swap engine's services on Linux: a memory file (memfd) for expanded memory, a plain file
// in the current directory for the swap file, statvfs for free space and sysfs for removable
// disks.
#include "tools/swap_system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace brask {

namespace {

std::string directoryOf(const std::string& name) {
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

bool sysfsSaysRemovable(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char c = 0;
    const bool one = ::read(fd, &c, 1) == 1 && c == '1';
    ::close(fd);
    return one;
}

} // namespace

int SwapSystem::openExpanded(std::size_t bytes) {
    int fd = memfd_create("BRASK expanded memory", MFD_CLOEXEC);
    if (fd < 0) return -1;
    // The pages are taken now, so that a full machine refuses here and not while the image is
    // half written.
    if (fallocate(fd, 0, 0, static_cast<off_t>(bytes)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void* SwapSystem::mapPageFrame() {
    void* p =
        mmap(nullptr, kSwapPageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool SwapSystem::mapPage(void* frame, int handle, std::size_t page) {
    void* p = mmap(frame, kSwapPageSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, handle,
                   static_cast<off_t>(page * kSwapPageSize));
    return p == frame;
}

void SwapSystem::unmapPageFrame(void* frame) {
    if (frame != nullptr) munmap(frame, kSwapPageSize);
}

void SwapSystem::closeHandle(int handle) {
    if (handle >= 0) ::close(handle);
}

bool SwapSystem::releasePages(std::uint8_t* pages, std::size_t bytes) {
    if (bytes == 0) return true;
    return madvise(pages, bytes, MADV_DONTNEED) == 0;
}

bool SwapSystem::removableDrive(const std::string& name) {
    struct stat st;
    if (::stat(directoryOf(name).c_str(), &st) != 0) return false;
    const std::string dev = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                            std::to_string(minor(st.st_dev));
    // A partition carries no flag of its own; its disk, one level up, does.
    return sysfsSaysRemovable(dev + "/removable") || sysfsSaysRemovable(dev + "/../removable");
}

long long SwapSystem::freeSpace(const std::string& name) {
    struct statvfs vfs;
    if (::statvfs(directoryOf(name).c_str(), &vfs) != 0) return -1;
    return static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
}

int SwapSystem::createSwapFile(const std::string& name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(name.c_str());
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

long SwapSystem::writePiece(int handle, const std::uint8_t* data, std::size_t n, long long offset) {
    ssize_t done;
    do {
        done = ::pwrite(handle, data, n, static_cast<off_t>(offset));
    } while (done < 0 && errno == EINTR);
    return static_cast<long>(done);
}

long SwapSystem::readPiece(int handle, std::uint8_t* data, std::size_t n, long long offset) {
    ssize_t done;
    do {
        done = ::pread(handle, data, n, static_cast<off_t>(offset));
    } while (done < 0 && errno == EINTR);
    return static_cast<long>(done);
}

void SwapSystem::removeSwapFile(const std::string& name) {
    ::unlink(name.c_str());
}

SwapSystem& systemSwapServices() {
    static SwapSystem services;
    return services;
}

} // namespace brask
