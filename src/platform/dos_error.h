// DOS error numbers for the file services, and the one table that turns a Linux errno into them.
// Every platform operation reports failures with these numbers; 0 means success.
#pragma once

#include <string_view>

namespace brask {

inline constexpr int dosOk = 0;
inline constexpr int dosFileNotFound = 2;
inline constexpr int dosPathNotFound = 3;
inline constexpr int dosTooManyOpenFiles = 4;
inline constexpr int dosAccessDenied = 5;
inline constexpr int dosInvalidHandle = 6;
inline constexpr int dosNotEnoughMemory = 8;
inline constexpr int dosNotSameDevice = 17;
inline constexpr int dosNoMoreFiles = 18;
inline constexpr int dosWriteFault = 29;
inline constexpr int dosReadFault = 30;
inline constexpr int dosGeneralFailure = 31;

// The errno -> DOS table. ENOENT gives 2 here; use dosErrorForPath where the path is known so that
// a missing directory on the way gives 3.
int dosErrorFromErrno(int err);

// As dosErrorFromErrno, but ENOENT becomes 3 (path not found) when the directory that should hold
// the last name of `path` does not exist.
int dosErrorForPath(int err, std::string_view path);

} // namespace brask
