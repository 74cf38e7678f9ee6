// A fresh directory for one test (a program's working directory, a case's files), removed with
// everything in it when the test is done, the current directory moved into it for a while, and
// the small file helpers tests use to fill it and to check what a program left there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace brask {

class ScratchDir {
public:
    // Made under $TMPDIR (or /tmp); when none can be made the test fails and path() is empty.
    ScratchDir();
    // Removes the directory and its contents, also when the test made the directory read-only.
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The current directory for the length of a scope, the previous one given back at its end.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& dir);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

    bool entered() const { return !failure_; }

private:
    std::filesystem::path previous_;
    std::error_code failure_;
};

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);
// Writes the bytes (creating or replacing the file); false on failure.
bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace brask
