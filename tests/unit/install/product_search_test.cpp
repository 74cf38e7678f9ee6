// The product search over PATH directories and a directory tree.
#include "install/product_search.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {
namespace {

namespace fs = std::filesystem;

void makeFile(const fs::path& path, bool executable) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writeFileBytes(path, "#!/bin/sh\nexit 0\n"));
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

std::vector<std::string> foundPaths(const ProductSearch& search) {
    std::vector<std::string> paths;
    for (const FoundProduct& f : search.found())
        paths.push_back(f.path);
    return paths;
}

TEST(ProductSearch, TableOrderInADirectoryAndTheFirstCopyWins) {
    ScratchDir dir;
    const fs::path root = dir.path();
    makeFile(root / "a" / "WASM.COM", false); // alone in its directory: still a program file
    makeFile(root / "a" / "tpc.exe", false);  // any case
    makeFile(root / "a" / "tasm.EXE", false);
    makeFile(root / "a" / "b" / "TPC.EXE", false); // the second copy, met after its parent's
    makeFile(root / "a" / "b" / "nasm", false);    // not executable: not a product
    makeFile(root / "c" / "nasm", true);
    makeFile(root / "c" / "GCC", true); // Linux names are exact
    fs::create_directories(root / "d" / "gcc");

    ProductSearch search;
    search.walkFileSystem(root.string());
    std::vector<std::string> paths = foundPaths(search);
    // Table order inside one directory, whatever order the directory lists its entries in;
    // the directories themselves in the order the system lists them.
    auto at = [&](const std::string& p) {
        return std::find(paths.begin(), paths.end(), p) - paths.begin();
    };
    const std::string a = (root / "a").string() + "/";
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_LT(at(a + "tpc.exe"), at(a + "tasm.EXE"));
    EXPECT_LT(at(a + "tasm.EXE"), at(a + "WASM.COM"));
    EXPECT_NE(at((root / "c" / "nasm").string()), 4);
    EXPECT_EQ(at((root / "a" / "b" / "TPC.EXE").string()), 4);
    EXPECT_GE(search.directoriesSearched(), 5u);
}

TEST(ProductSearch, PathDirectoriesFirstLinksCountAsWhatTheyLeadTo) {
    ScratchDir dir;
    const fs::path root = dir.path();
    makeFile(root / "tools" / "gcc-12", true);
    fs::create_directories(root / "bin");
    fs::create_symlink(root / "tools" / "gcc-12", root / "bin" / "gcc");
    fs::create_symlink(root / "missing", root / "bin" / "fpc"); // leads nowhere: not a product
    makeFile(root / "tree" / "gcc", true);
    fs::create_symlink(root / "bin", root / "bin2"); // the same directory twice in PATH

    ProductSearch search;
    std::string path = (root / "bin").string() + "::" + (root / "bin2").string() + ":nowhere";
    search.searchPathDirectories(path, root.string());
    search.walkFileSystem((root / "tree").string());
    ASSERT_EQ(search.found().size(), 1u);
    EXPECT_EQ(search.found()[0].path, (root / "bin" / "gcc").string()); // the name found
    EXPECT_EQ(search.found()[0].product, Product::Gcc);
    EXPECT_EQ(search.directoriesSearched(), 2u); // bin once, then the tree
}

TEST(ProductSearch, LoopsUnreadableBranchesAndLongPaths) {
    ScratchDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "loop");
    fs::create_symlink(root, root / "loop" / "up"); // a directory link is never followed
    fs::create_directories(root / "closed");
    makeFile(root / "closed" / "fpc", true);
    ::chmod((root / "closed").c_str(), 0);
    // Longer than the 65 characters of a directory field: left out, and a later copy is found.
    const fs::path deep = root / "long" / std::string(70, 'x');
    makeFile(deep / "tcc", true);
    makeFile(root / "short" / "tcc", true);

    ProductSearch search;
    // The long directory is also in PATH: its product is noted once, not at each sight of it.
    search.searchPathDirectories(deep.string(), "/");
    search.walkFileSystem((root / "long").string());
    search.walkFileSystem(root.string());
    ::chmod((root / "closed").c_str(), 0755);
    ASSERT_EQ(search.leftOut().size(), 1u);
    EXPECT_EQ(search.leftOut()[0], (deep / "tcc").string());
    bool fpcFound = false, tccFound = false;
    for (const FoundProduct& f : search.found()) {
        fpcFound |= f.product == Product::Fpc;
        if (f.product == Product::TinyC) tccFound = f.path == (root / "short" / "tcc").string();
    }
    // Only a user who may read every directory (root) sees into the closed one.
    EXPECT_EQ(fpcFound, ::geteuid() == 0);
    EXPECT_TRUE(tccFound) << "the copy that fits is found";
}

TEST(ProductSearch, MountPointOfTheCurrentFileSystem) {
    ScratchDir dir;
    std::string mount = ProductSearch::mountPointOf(dir.path().string());
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(mount.c_str(), &a), 0);
    ASSERT_EQ(::stat(dir.path().c_str(), &b), 0);
    EXPECT_EQ(a.st_dev, b.st_dev);
    EXPECT_TRUE(dir.path().string().starts_with(mount == "/" ? "/" : mount + "/"));
    if (mount != "/") {
        struct stat up {};
        ASSERT_EQ(::stat(fs::path(mount).parent_path().c_str(), &up), 0);
        EXPECT_NE(up.st_dev, a.st_dev);
    }
}

} // namespace
} // namespace brask
