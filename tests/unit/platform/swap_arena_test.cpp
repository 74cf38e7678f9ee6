// The swappable arena: blocks in use and free, the top that bounds the image, and refusals.
#include "platform/swap_arena.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brask {
namespace {

TEST(SwapArena, TheImageEndsAtTheHighestBlockInUse) {
    SwapArena arena(std::size_t{1} << 20);
    EXPECT_EQ(arena.imageSize(), 0u);
    void* a = arena.allocate(100);
    void* b = arena.allocate(65521);
    void* c = arena.allocate(10);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % SwapArena::kAlignment, 0u);
    EXPECT_EQ(arena.imageSize(), 112u + 65536u + 16u);

    arena.release(b); // a hole below the top: the image keeps its size
    EXPECT_EQ(arena.imageSize(), 112u + 65536u + 16u);
    void* small = arena.allocate(1000); // first fit: into the hole
    EXPECT_EQ(small, b);
    arena.release(small);
    arena.release(c); // the top block and the hole below it go together
    EXPECT_EQ(arena.imageSize(), 112u);
    arena.release(a);
    EXPECT_EQ(arena.imageSize(), 0u);

    arena.release(nullptr); // ignored, as are pointers from elsewhere
    int outside = 0;
    arena.release(&outside);
}

TEST(SwapArena, RefusesWhatItCannotHoldAndAnythingWhileSwappedOut) {
    SwapArena arena(std::size_t{1} << 20);
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_EQ(arena.allocate(arena.capacity() + 1), nullptr);
    void* all = arena.allocate(arena.capacity());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(arena.allocate(16), nullptr);
    arena.release(all);
    arena.setSwappedOut(true);
    EXPECT_EQ(arena.allocate(16), nullptr);
    arena.setSwappedOut(false);
    EXPECT_NE(arena.allocate(16), nullptr);
}

TEST(SwapArena, BuffersOfTheProgramComeFromItsArena) {
    const std::size_t before = swapArena().imageSize();
    {
        ArenaBuffer buffer(65521);
        ASSERT_TRUE(buffer);
        EXPECT_TRUE(swapArena().contains(buffer.get()));
        ArenaBuffer moved(std::move(buffer));
        EXPECT_FALSE(buffer);
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(swapArena().imageSize(), before);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SwapArenaDeathTest, AnOverrunOrAUseAfterReleaseIsCaught) {
    SwapArena arena(std::size_t{1} << 20);
    auto* block = static_cast<volatile std::uint8_t*>(arena.allocate(65521));
    block[65520] = 1; // the last byte asked for
    EXPECT_DEATH(block[65521] = 1, "use-after-poison");
    arena.exposeImage(); // the swap engine's copy
    arena.guardImage();
    EXPECT_DEATH(block[65521] = 1, "use-after-poison");
    arena.release(const_cast<std::uint8_t*>(block));
    EXPECT_DEATH(block[0] = 1, "use-after-poison");
}
#endif

} // namespace
} // namespace brask
