// The swap sequence around a child run: every result and failure path with the services made to
// fail one at a time, the messages written in each case, the image given back to the system while
// the child runs and read back byte for byte, and the swap file as it lies on the disk.
#include "tools/swap_run.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brask {
namespace {

// The real services, each of which a test can make fail.
struct FaultyServices : SwapSystem {
    bool noExpanded = false;
    bool noPageFrame = false;
    // Zero-based, as are the other fail-at fields: 3 makes the fourth call fail, and -1 never
    // equals a counter that starts at 0.
    int failMapAt = -1; // the nth page mapping fails (counted over the whole run)
    bool noRelease = false;
    bool removable = false;
    // Kept apart from -1, which a test uses to stand for a figure the system could not give.
    long long free = -2; // -2: the real figure
    bool noCreate = false;
    int failWriteAt = -1;    // the nth piece written fails
    bool shortWrite = false; // ... by a short write rather than an error
    int failReadAt = -1;
    int maps = 0, writes = 0, reads = 0, opens = 0, closes = 0, frames = 0, unmaps = 0;
    // Counts only handles that were really opened, so a refused open needs no matching close and
    // opens must equal closes after a run.
    int counted(int handle) {
        if (handle >= 0) ++opens;
        return handle;
    }
    void unmapPageFrame(void* frame) override {
        ++unmaps;
        SwapSystem::unmapPageFrame(frame);
    }

    int openExpanded(std::size_t bytes) override {
        if (noExpanded) return -1;
        return counted(SwapSystem::openExpanded(bytes));
    }
    void* mapPageFrame() override {
        if (noPageFrame) return nullptr;
        ++frames;
        return SwapSystem::mapPageFrame();
    }
    bool mapPage(void* frame, int handle, std::size_t page) override {
        // The counter goes up on the failing call too, so exactly one call fails and later ones
        // reach the real service.
        if (maps++ == failMapAt) return false;
        return SwapSystem::mapPage(frame, handle, page);
    }
    void closeHandle(int handle) override {
        ++closes;
        SwapSystem::closeHandle(handle);
    }
    bool releasePages(std::uint8_t* p, std::size_t n) override {
        // With noRelease the real call is not made, so the pages keep their contents as well as
        // the failure being reported.
        return !noRelease && SwapSystem::releasePages(p, n);
    }
    bool removableDrive(const std::string&) override { return removable; }
    long long freeSpace(const std::string& name) override {
        return free == -2 ? SwapSystem::freeSpace(name) : free;
    }
    int createSwapFile(const std::string& name) override {
        return noCreate ? -1 : counted(SwapSystem::createSwapFile(name));
    }
    long writePiece(int h, const std::uint8_t* d, std::size_t n, long long at) override {
        // The short write puts nothing on the disk and returns half the size. The caller can
        // notice it only by comparing the count with what it asked for.
        if (writes++ == failWriteAt) return shortWrite ? static_cast<long>(n / 2) : -1;
        return SwapSystem::writePiece(h, d, n, at);
    }
    long readPiece(int h, std::uint8_t* d, std::size_t n, long long at) override {
        if (reads++ == failReadAt) return -1;
        return SwapSystem::readPiece(h, d, n, at);
    }
};

class SwapRun : public ::testing::Test {
protected:
    // The blocks alone add up to 131142 bytes, 70 more than 128 KB. That pushes the image into a
    // ninth 16 KB page and a fifth 32 KB piece, the numbers the tests below rely on.
    SwapRun() : arena(std::size_t{8} << 20) {
        // Two full window buffers and a small block between them: an image of three pieces.
        for (std::size_t size : {65521u, 100u, 65521u}) {
            auto* p = static_cast<std::uint8_t*>(arena.allocate(size));
            // The pattern repeats every 251 bytes, which divides neither 16 KB nor 32 KB, so a
            // page or piece returned one place off within a block gives different bytes.
            for (std::size_t i = 0; i < size; ++i)
                p[i] = static_cast<std::uint8_t>((i * 7 + size) % 251);
        }
        // Taken after the blocks are filled and before any run; imageIntact compares against this
        // copy.
        before = imageBytes();
        context.arena = &arena;
        context.system = &services;
        // Only counts, and returns, so runSwapped can go on to report kSwapInFailed to the test.
        context.swapInFailed = [this] { ++fatal; };
    }

    // A child that records what it saw of the editor's memory and of the swap file.
    int run(int childResult = 0) {
        return runSwapped(
            context,
            [this, childResult] {
                ++children;
                // Looks at the image from inside the child callback, the one moment when it should
                // be gone from memory.
                imageWhileOut = imageBytes();
                struct stat st;
                // lstat reports on the directory entry itself, not on what a link points to. The
                // bare name works because the fixture makes the scratch directory the current one.
                fileDuringRun = ::lstat("BRASK.SWP", &st) == 0;
                if (fileDuringRun) {
                    // Drops the file type bits and keeps the permissions with the set-id and
                    // sticky bits. Mode and size keep earlier values when there is no file, so
                    // check fileDuringRun first.
                    fileMode = st.st_mode & 07777;
                    fileSize = st.st_size;
                }
                return childResult;
            },
            [this](std::string_view text) { messages.emplace_back(text); });
    }
    // The whole image, the free parts between the blocks included.
    std::vector<std::uint8_t> imageBytes() {
        // The bytes are copied between exposeImage and guardImage. The vector owns its copy, so it
        // stays valid once the image is guarded again or swapped out.
        arena.exposeImage();
        std::vector<std::uint8_t> bytes(arena.image().begin(), arena.image().end());
        arena.guardImage();
        return bytes;
    }
    bool imageIntact() { return imageBytes() == before; }
    bool swapFileLeft() const { return std::filesystem::exists(dir / "BRASK.SWP"); }

    // Must stay ahead of current: members are built in this order and destroyed in reverse, so the
    // directory exists before it is entered and is left before it goes.
    ScratchDir dir;
    CurrentDirectory current{dir.path()};
    SwapArena arena;
    FaultyServices services;
    SwapContext context;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> imageWhileOut;
    std::vector<std::string> messages;
    bool fileDuringRun = false;
    unsigned fileMode = 0;
    long long fileSize = 0;
    int children = 0;
    int fatal = 0;
};

const std::vector<std::string> kFileRunMessages = {
    std::string(kSwappingOut), std::string(kSwapOutEraser), std::string(kSwappingIn),
    std::string(kSwapInEraser)};

TEST_F(SwapRun, ExpandedMemoryRunIsSilentAndGivesTheImageBack) {
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(children, 1);
    EXPECT_TRUE(imageIntact());
    // Pages given back to the system read as zero. A copy of only zeros therefore shows that the
    // image was not held in memory during the run.
    EXPECT_EQ(imageWhileOut, std::vector<std::uint8_t>(before.size(), 0))
        << "the pages were given back while the child ran";
    EXPECT_FALSE(fileDuringRun);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(context.swapMessagesOn);
    EXPECT_EQ(context.reserved, SwapStoreKind::None);
    // Counted over the whole run: nine mappings copy the image out and nine more bring it back.
    EXPECT_EQ(services.maps, 2 * 9) << "nine 16 KB pages out and in";

    // Messages stay off for a later run into the swap file.
    context.expandedAllowed = false;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fileDuringRun);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SwapRun, SwapFileRunWritesTheMessagesAndRemovesTheFile) {
    context.expandedAllowed = false;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(imageIntact());
    EXPECT_EQ(imageWhileOut, std::vector<std::uint8_t>(before.size(), 0));
    EXPECT_TRUE(fileDuringRun);
    EXPECT_EQ(fileMode, 0600u);
    // The file holds the exact image and is not rounded up to whole pieces.
    EXPECT_EQ(fileSize, static_cast<long long>(before.size()));
    EXPECT_FALSE(swapFileLeft());
    EXPECT_EQ(messages, kFileRunMessages);
    // Four pieces cover 131072 bytes, and the remainder needs a fifth.
    EXPECT_EQ(services.writes, 5) << "32 KB pieces, the last one shorter";
}

// Each case changes the services or the context, then states the result, whether the child ran and
// which messages appeared. The checks after the run hold for failures and successes alike: image
// intact, nothing fatal, no file left, and stores and page frames closed as often as opened.
TEST_F(SwapRun, EachFailureGivesItsResult) {
    struct Case {
        const char* what;
        std::function<void(FaultyServices&, SwapContext&)> fault;
        int result;
        bool childRan;
        std::vector<std::string> messages;
    };
    // A failed swap out still erases its own message, and no swap-in message follows.
    const std::vector<std::string> outOnly = {std::string(kSwappingOut),
                                              std::string(kSwapOutEraser)};
    // Makes the open fail but leaves expandedAllowed on, so the fallback from expanded memory to
    // the swap file is exercised. The disk cases call it first, since otherwise expanded memory
    // would be used and their fault never reached.
    auto fileOnly = [](FaultyServices& s, SwapContext&) { s.noExpanded = true; };
    const Case cases[] = {
        {"no expanded memory: the swap file", fileOnly, 0, true, kFileRunMessages},
        {"no page frame: the swap file",
         [](FaultyServices& s, SwapContext&) { s.noPageFrame = true; }, 0, true, kFileRunMessages},
        {"removable disk",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             s.removable = true;
         },
         kSwapNoStore,
         false,
         {}},
        {"free space equal to the image",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             // Space must be strictly greater than the image: an exact fit is refused, and one
             // byte more, in the next case, is enough.
             s.free = static_cast<long long>(c.arena->imageSize());
         },
         kSwapNoStore,
         false,
         {}},
        {"free space one byte above the image",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             s.free = static_cast<long long>(c.arena->imageSize()) + 1;
         },
         0, true, kFileRunMessages},
        {"free space unknown",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             s.free = -1;
         },
         kSwapNoStore,
         false,
         {}},
        {"swap file not creatable",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             s.noCreate = true;
         },
         kSwapNoStore,
         false,
         {}},
        {"no swap file name",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             c.swapFileName.clear();
         },
         kSwapNoStore,
         false,
         {}},
        {"a store already reserved",
         [](FaultyServices&, SwapContext& c) { c.reserved = SwapStoreKind::File; },
         kSwapNoStore,
         false,
         {}},
        {"write error",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             // Two pieces are already on the disk when the third fails, so the partly written file
             // has to be removed again.
             s.failWriteAt = 2;
         },
         kSwapOutFailed, false, outOnly},
        {"short write",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             // Index 4 is the fifth and last piece, so the shortfall comes at the very end of the
             // image.
             s.failWriteAt = 4;
             s.shortWrite = true;
         },
         kSwapOutFailed, false, outOnly},
        {"page map error on the way out",
         [](FaultyServices& s, SwapContext&) { s.failMapAt = 3; },
         kSwapOutFailed,
         false,
         {}},
        {"pages not given back",
         [&](FaultyServices& s, SwapContext& c) {
             fileOnly(s, c);
             // The image is fully written before the pages are to be released. The run then swaps
             // back in, which is why the swap-in messages appear although the child never started.
             s.noRelease = true;
         },
         kSwapOutFailed, false, kFileRunMessages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, so the address in context.system stays valid while faults and
        // counters return to their defaults. The context is renewed too, because an expanded
        // memory run turns its messages off for later runs.
        services = FaultyServices{};
        context = SwapContext{};
        context.arena = &arena;
        context.system = &services;
        context.swapInFailed = [this] { ++fatal; };
        messages.clear();
        children = 0;
        // Applied after the arena is set, since some faults read its image size.
        c.fault(services, context);
        // Noted before the run: in the case that starts with a store reserved, the test must not
        // expect the run to clear it.
        const bool heldStore = context.reserved != SwapStoreKind::None;
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(children, c.childRan ? 1 : 0);
        EXPECT_EQ(messages, c.messages);
        EXPECT_TRUE(imageIntact());
        EXPECT_EQ(fatal, 0);
        EXPECT_FALSE(swapFileLeft());
        if (!heldStore) {
            EXPECT_EQ(context.reserved, SwapStoreKind::None);
        }
        EXPECT_EQ(services.opens, services.closes) << "every store given back";
        EXPECT_EQ(services.frames, services.unmaps);
    }
}

TEST_F(SwapRun, AFaultWhileTheChildRunsFindsTheImageBackInBothStores) {
    for (bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "expanded memory" : "swap file");
        context.expandedAllowed = expanded;
        bool restored = false;
        EXPECT_EQ(runSwapped(context,
                             [&] {
                                 // Brings the image back while the child callback is still
                                 // running. The swap-in that normally follows must then cope with
                                 // an image already in place and still return 0.
                                 restoreImageAfterFault(context); // as the exit handler does
                                 restored = imageIntact() && !arena.swappedOut();
                                 return 0;
                             },
                             {}),
                  0);
        EXPECT_TRUE(restored);
        EXPECT_TRUE(imageIntact());
    }
    restoreImageAfterFault(context); // with the image in memory: nothing
    EXPECT_TRUE(imageIntact());
}

TEST_F(SwapRun, TheChildsStartErrorIsTheResult) {
    // A nonzero child result passes through unchanged, after the image has been brought back.
    EXPECT_EQ(run(2), 2);
    EXPECT_TRUE(imageIntact());
}

TEST_F(SwapRun, NothingToSwapReservesNothing) {
    // Nothing is allocated in this arena, so there is no image, and the child is not started
    // either.
    SwapArena empty(std::size_t{1} << 20);
    context.arena = &empty;
    EXPECT_EQ(run(), kSwapNoStore);
    EXPECT_EQ(children, 0);
}

TEST_F(SwapRun, AFailedSwapInIsFatalAndKeepsTheSwapFile) {
    context.expandedAllowed = false;
    // The second piece fails, so the first is already back in memory; the comparison further down
    // depends on this.
    services.failReadAt = 1;
    EXPECT_EQ(run(), kSwapInFailed);
    EXPECT_EQ(fatal, 1);
    EXPECT_EQ(children, 1);
    // Unlike after a failed swap out, the file must survive here, because memory no longer holds a
    // complete image.
    EXPECT_TRUE(swapFileLeft()) << "the file still holds the image";
    EXPECT_EQ(readFileBytes(dir / "BRASK.SWP")->size(), before.size());
    // The first piece came back before the failure.
    const std::vector<std::uint8_t> partly = imageBytes();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kSwapFilePiece, partly.begin()));

    // Puts the image back by hand, so that the second half starts from known contents.
    arena.exposeImage();
    std::copy(before.begin(), before.end(), arena.image().begin());
    arena.guardImage();
    std::filesystem::remove(dir / "BRASK.SWP");
    services = FaultyServices{};
    // Mappings 0 to 8 take the nine pages out, so number 13 falls on the way in.
    services.failMapAt = 9 + 4; // the fifth page on the way in
    context = SwapContext{};
    context.arena = &arena;
    context.system = &services;
    context.swapInFailed = [this] { ++fatal; };
    EXPECT_EQ(run(), kSwapInFailed);
    // The counter is not reset between the halves, so 2 means one fatal call in each.
    EXPECT_EQ(fatal, 2);
}

TEST(SwapFile, AStaleFileOfOursIsReplacedAndALinkIsNeverFollowed) {
    ScratchDir dir;
    CurrentDirectory current(dir.path());
    SwapSystem& system = systemSwapServices();

    ASSERT_TRUE(writeFileBytes(dir / "BRASK.SWP", "left by a run that crashed"));
    int fd = system.createSwapFile("BRASK.SWP");
    EXPECT_GE(fd, 0);
    system.closeHandle(fd);
    // The old contents are gone: createSwapFile hands back an empty file under the same name.
    EXPECT_EQ(readFileBytes(dir / "BRASK.SWP"), "");
    system.removeSwapFile("BRASK.SWP");

    ASSERT_TRUE(writeFileBytes(dir / "target", "someone's file"));
    std::filesystem::create_symlink(dir / "target", dir / "BRASK.SWP");
    // The link makes the creation fail; neither the link nor the file behind it may change.
    EXPECT_LT(system.createSwapFile("BRASK.SWP"), 0);
    EXPECT_EQ(readFileBytes(dir / "target"), "someone's file");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "BRASK.SWP"));
}

TEST(SwapInit, ExpandedMemoryIsOffOnlyForNoEmsOne) {
    // Only the exact text "1" turns expanded memory off. "0", an empty value and other words leave
    // it on.
    for (const char* value : {"1", "0", "", "yes"}) {
        SCOPED_TRACE(value);
        ::setenv("BRASK_NOEMS", value, 1);
        SwapContext context;
        initSwap(context);
        EXPECT_EQ(context.expandedAllowed, std::string(value) != "1");
        EXPECT_TRUE(context.swapMessagesOn);
    }
    ::unsetenv("BRASK_NOEMS");
}

} // namespace
} // namespace brask
