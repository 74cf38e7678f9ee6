// Directory search in the DOS manner (find first / find next) with DOS attribute bits and
// DOS-style masks, matched without regard to case.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace brask {

// True when `name` matches the mask, ignoring case. "*" and "*.*" match every name (also names
// without a dot); "?" is one character, "*" any run. A mask with a dot is matched as name part
// and extension (split at the last dot of each), so "*." matches names without an extension and
// "PROG.*" also matches "PROG". The leading dots of a hidden name belong to its name part, so
// ".*" matches ".profile" and ".git".
bool matchesMask(std::string_view name, std::string_view mask);

struct DirEntry {
    std::string name;
    std::uint8_t attributes = 0;
    std::int64_t size = 0;
    std::time_t modified = 0;
};

// One search: findFirst takes a directory part and a mask ("/src/*.PAS"; an empty mask part is
// "*.*"; no directory part is the current directory) and the attribute set to include: plain and
// read-only files always come back, directories only with 0x10, hidden (dot) names only with
// 0x02. "." and ".." come back as directories, except at the root of the file system.
// Results: 0 with an entry, 18 when no (more) entry matches, 3 for a missing directory.
class DirSearch {
public:
    DirSearch() = default;
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    int findFirst(const std::string& pathMask, std::uint8_t attributes, DirEntry& entry);
    int findNext(DirEntry& entry);

private:
    void finish();
    bool wanted(const DirEntry& entry) const;

    void* dir_ = nullptr; // DIR*
    std::string dirName_;
    std::string mask_;
    std::uint8_t attributes_ = 0;
    bool atRoot_ = false;
};

} // namespace brask
