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

} // namespace
} // namespace brask
