// Free disk space, available memory and the local time of day, as FILE INFO and the clock use them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace brask {

struct DiskSpace {
    std::uint64_t freeBytes = 0; // available to this user
    std::uint64_t totalBytes = 0;
};

// Space of the file system holding `path` ("." for the current directory).
int diskSpace(const std::string& path, DiskSpace& space);

// Memory the system reports as available (MemAvailable, else free RAM); 0 when unknown.
std::uint64_t availableMemory();

struct TimeOfDay {
    int year = 0, month = 0, day = 0; // month and day 1-based
    int dayOfWeek = 0;                // 0 = Sunday
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Keeps the C library's local time zone in step with the system while the program runs: a changed
// TZ variable, or a changed zone file (/etc/localtime without TZ, the file a TZ of ":/path"
// names), is read again. Cheap enough to call at every clock tick; daylight saving needs nothing,
// as the zone rules hold it.
void followLocalTimeZone();

// The local date and time now.
TimeOfDay localTimeNow();
TimeOfDay localTimeOf(std::time_t seconds, int hundredths = 0);

} // namespace brask
