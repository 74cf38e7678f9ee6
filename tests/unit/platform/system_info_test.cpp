// Disk space, available memory and local time give plausible values; a missing path is an error.
#include "platform/system_info.h"

#include "platform/dos_error.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

TEST(SystemInfo, DiskMemoryAndTime) {
    DiskSpace space;
    ASSERT_EQ(diskSpace(".", space), dosOk);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.freeBytes, space.totalBytes);
    EXPECT_EQ(diskSpace("/no-such-dir-brask", space), dosPathNotFound);
    EXPECT_GT(availableMemory(), 65521u);

    TimeOfDay t = localTimeOf(0, 42);
    EXPECT_TRUE(t.year == 1970 || t.year == 1969);
    EXPECT_EQ(t.hundredths, 42);
    TimeOfDay now = localTimeNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.hundredths >= 0 && now.hundredths < 100);
}

} // namespace
} // namespace brask
