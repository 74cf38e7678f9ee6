// The swappable arena: one reserved range of address space from which the editor takes its text
// buffers and other large data. Everything from the arena's base up to the top of its used part
// is the image that a tool run writes out and gives back to the system, and reads back byte for
// byte afterwards, so that the child has the machine's memory while the editor waits. The
// arena's bookkeeping (which blocks are in use, which are free) lives outside the range, so it
// stays resident while the image is out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace brask {

class SwapArena {
public:
    // Reserves `capacity` bytes of address space (pages are only taken when first touched); a
    // system that refuses that much gets the largest smaller size that it grants, at least 1 MB.
    explicit SwapArena(std::size_t capacity = kDefaultCapacity);
    ~SwapArena();
    SwapArena(const SwapArena&) = delete;
    SwapArena& operator=(const SwapArena&) = delete;

    static constexpr std::size_t kDefaultCapacity = std::size_t{256} << 20;
    static constexpr std::size_t kAlignment = 16;

    // A block of at least `size` bytes, aligned to 16, or nullptr when the arena cannot hold it
    // (or size is 0, or the image is swapped out).
    void* allocate(std::size_t size);
    // Gives a block back; nullptr and pointers outside the arena are ignored.
    void release(void* block);

    bool contains(const void* p) const;
    std::size_t capacity() const { return capacity_; }
    // The image: from the base to the end of the highest block in use.
    std::span<std::uint8_t> image() { return {base_, top_}; }
    std::size_t imageSize() const { return top_; }

    // The image rounded up to whole pages: what goes back to the system while it is out (the
    // pages read as zeros until written again).
    std::span<std::uint8_t> imagePages();
    // With AddressSanitizer every byte outside the blocks in use is poisoned, so that a buffer
    // overrun is caught as on the ordinary heap. The swap engine copies the whole image, free
    // parts included, between exposeImage and guardImage. Without it both do nothing.
    void exposeImage();
    void guardImage();

    // Marks the image as out or back in; no block is handed out while it is out.
    void setSwappedOut(bool out) { swappedOut_ = out; }
    bool swappedOut() const { return swappedOut_; }

private:
    std::uint8_t* base_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t top_ = 0;
    bool swappedOut_ = false;
    std::map<std::size_t, std::size_t> used_; // offset -> size asked for
    std::size_t rounded(std::size_t size) const;
    std::map<std::size_t, std::size_t> free_; // offset -> size, below top_, merged
};

// The program's one arena.
SwapArena& swapArena();

// A block of the program's arena owned by one object; the block goes back when it does.
class ArenaBuffer {
public:
    ArenaBuffer() = default;
    explicit ArenaBuffer(std::size_t size);
    ~ArenaBuffer();
    ArenaBuffer(ArenaBuffer&& other) noexcept;
    ArenaBuffer& operator=(ArenaBuffer&& other) noexcept;
    ArenaBuffer(const ArenaBuffer&) = delete;
    ArenaBuffer& operator=(const ArenaBuffer&) = delete;

    std::uint8_t* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    void reset();

private:
    std::uint8_t* data_ = nullptr;
};

} // namespace brask
