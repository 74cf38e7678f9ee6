// Helpers of the configuration tests: random bytes for records and program files, and a file's
// permission bits.
#pragma once

#include <cstddef>
#include <random>
#include <string>

#include <sys/stat.h>

namespace brask::test {

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

inline mode_t fileMode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace brask::test
