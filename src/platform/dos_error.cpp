// The single errno -> DOS error table of the platform layer.
#include "platform/dos_error.h"

#include "platform/path.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace brask {

int dosErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return dosOk;
    case ENOENT:
        return dosFileNotFound;
    case ENOTDIR:
        return dosPathNotFound;
    case EMFILE:
    case ENFILE:
        return dosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: // DOS refuses to rename onto or make an existing name with "access denied"
        return dosAccessDenied;
    case EBADF:
        return dosInvalidHandle;
    case ENOMEM:
        return dosNotEnoughMemory;
    case ENOSPC:
    case EDQUOT: // the user's share of the disk is full: the same write fault as a full disk
    case EFBIG:  // the file cannot grow: DOS sees this as a short write
        return dosWriteFault;
    case EIO:
        return dosReadFault;
    case EXDEV:
        return dosNotSameDevice;
    default:
        return dosGeneralFailure;
    }
}

int dosErrorForPath(int err, std::string_view path) {
    if (err != ENOENT) return dosErrorFromErrno(err);
    std::string dir(directoryPart(path));
    if (dir.empty()) return dosFileNotFound; // the current directory is there
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dosPathNotFound;
    return dosFileNotFound;
}

} // namespace brask
