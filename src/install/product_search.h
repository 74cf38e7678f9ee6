// The search for the language products: first the directories of PATH, where Linux keeps its
// compilers, then every directory of the file system that holds the current directory, walked
// from its mount point. The walk never leaves that file system, never follows a symbolic link to
// a directory, visits no directory twice, and passes over a directory it cannot read. In each
// directory the products are examined in the table's order, and the first copy found of a product
// is the one kept.
#pragma once

#include "install/product_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brask {

class ProductSearch {
public:
    // progress is told every directory as it is searched (the installer shows it).
    explicit ProductSearch(std::function<void(std::string_view directory)> progress = {})
        : progress_(std::move(progress)) {}

    // Examines each directory named in a PATH value (relative names against currentDir; empty
    // entries and directories already searched are passed over). Subdirectories are not searched.
    void searchPathDirectories(std::string_view pathValue, std::string_view currentDir);

    // Walks the tree under root, depth first: each directory's own entries, then its
    // subdirectories in the order the system lists them. Stops early once every product is found.
    void walkFileSystem(const std::string& root);

    // The mount point of the file system that holds dir (dir itself when it cannot be told).
    static std::string mountPointOf(const std::string& dir);

    const std::vector<FoundProduct>& found() const { return found_; }
    // Products whose path is too long for the options record: left out, the search goes on.
    const std::vector<std::string>& leftOut() const { return leftOut_; }
    std::size_t directoriesSearched() const { return directories_; }
    bool allFound() const { return foundRows_ == kProductRows; }

private:
    struct Candidate {
        ProductMatch match;
        std::string name;
    };
    void examineDirectory(int dirFd, const std::string& path, std::vector<std::string>* subdirs);
    void checkCandidates(int dirFd, const std::string& path, std::vector<Candidate>& candidates);
    void walk(int dirFd, std::string& path, std::uint64_t device);
    using VisitSet = std::set<std::pair<std::uint64_t, std::uint64_t>>;
    static bool firstVisit(VisitSet& visited, std::uint64_t device, std::uint64_t inode);

    std::function<void(std::string_view)> progress_;
    std::vector<FoundProduct> found_;
    std::vector<std::string> leftOut_;
    unsigned foundRowMask_ = 0;
    int foundRows_ = 0;
    std::size_t directories_ = 0;
    VisitSet pathVisited_;  // PATH directories, each searched once
    VisitSet walkVisited_;  // directories of the walk (a bind mount cannot lead round in a loop)
    VisitSet leftOutFiles_; // product files left out, each noted once
};

} // namespace brask
