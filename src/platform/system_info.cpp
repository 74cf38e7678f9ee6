// Disk space from statvfs, memory from /proc/meminfo or sysinfo, local time from the C library.
#include "platform/system_info.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/time.h>

namespace brask {

int diskSpace(const std::string& path, DiskSpace& space) {
    struct statvfs vfs;
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0)
        return errno == ENOENT ? dosPathNotFound : dosErrorFromErrno(errno);
    std::uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    space.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    space.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    return dosOk;
}

std::uint64_t availableMemory() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        unsigned long long kb = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f) != nullptr)
            found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
        std::fclose(f);
        if (found) return static_cast<std::uint64_t>(kb) * 1024;
    }
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

namespace {

constexpr const char* kZoneFile = "/etc/localtime";

// The zone file in use: /etc/localtime without TZ, the file a TZ of ":/path" or "/path" names,
// none for a rule such as "CET-1CEST" or a zone name.
std::string zoneFileOf(const std::optional<std::string>& tz) {
    if (!tz) return kZoneFile;
    std::string path = !tz->empty() && tz->front() == ':' ? tz->substr(1) : *tz;
    return !path.empty() && path.front() == '/' ? path : std::string();
}

// The C library reads the zone again only when the TZ text differs from the one it read last, so
// TZ is briefly given another spelling of the same file ("/./" after the first "/"), then put
// back as it was.
void reloadZoneFile(const std::optional<std::string>& tz, const std::string& file) {
    ::setenv("TZ", ("/." + file).c_str(), 1);
    ::tzset();
    if (tz)
        ::setenv("TZ", tz->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace

void followLocalTimeZone() {
    static bool started = false;
    static std::optional<std::string> lastTz;
    static FileStamp lastFile; // a new zone installed over the file or a new link changes it
    const char* tzValue = std::getenv("TZ");
    const std::optional<std::string> tz =
        tzValue ? std::optional<std::string>(tzValue) : std::nullopt;
    const std::string file = zoneFileOf(tz);
    const FileStamp stamp = fileStamp(file);
    if (started && tz == lastTz && stamp == lastFile) return;
    const bool sameTz = started && tz == lastTz;
    started = true;
    lastTz = tz;
    lastFile = stamp;
    if (sameTz && !file.empty())
        reloadZoneFile(tz, file); // the zone file changed under the same TZ
    else
        ::tzset();
}

TimeOfDay localTimeOf(std::time_t seconds, int hundredths) {
    TimeOfDay out;
    struct tm tm {};
    if (::localtime_r(&seconds, &tm) == nullptr) return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.dayOfWeek = tm.tm_wday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.hundredths = hundredths;
    return out;
}

TimeOfDay localTimeNow() {
    struct timeval tv {};
    ::gettimeofday(&tv, nullptr);
    return localTimeOf(tv.tv_sec, static_cast<int>(tv.tv_usec / 10000));
}

} // namespace brask
