// A fresh directory for one test (a program's working directory, a case's files), removed with
// everything in it when the test is done, and the small file helpers tests use to fill it and to
// check what a program left there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brask {

class ScratchDir {
public:
    ScratchDir();  // under $TMPDIR (or /tmp); path() is empty when none could be made
    ~ScratchDir(); // removes the directory and its contents
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);
// Writes the bytes (creating or replacing the file); false on failure.
bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace brask
