// A fresh directory for one configuration test (optionally the current directory while the test
// runs), removed with its content afterwards, and helpers to make and read files there.
#pragma once

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brask::test {

class ConfigTempDir {
public:
    explicit ConfigTempDir(bool enter = false) {
        char pattern[] = "/tmp/brask-config-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
        if (enter) {
            char buf[4096];
            if (::getcwd(buf, sizeof buf) != nullptr) previous_ = buf;
            EXPECT_EQ(::chdir(path_.c_str()), 0);
        }
    }
    ~ConfigTempDir() {
        if (!previous_.empty()) (void)!::chdir(previous_.c_str());
        ::chmod(path_.c_str(), 0700);
        ::nftw(
            path_.c_str(),
            [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
