// The swappable arena: first-fit blocks in one anonymous mapping, the bookkeeping outside it.
#include "platform/swap_arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BRASK_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BRASK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BRASK_POISON(p, n) ((void)(p), (void)(n))
#define BRASK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace brask {

namespace {

constexpr std::size_t kSmallestCapacity = std::size_t{1} << 20;

std::size_t roundUp(std::size_t n, std::size_t unit) {
    return (n + unit - 1) / unit * unit;
}

std::size_t pageSize() {
    long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

} // namespace

SwapArena::SwapArena(std::size_t capacity) {
    // Halves the request until a mapping succeeds. If none of at least kSmallestCapacity bytes can
    // be had, base_ stays null and allocate returns nullptr.
    for (std::size_t size = roundUp(capacity, pageSize()); size >= kSmallestCapacity; size /= 2) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) continue;
        base_ = static_cast<std::uint8_t*>(p);
        capacity_ = size;
        BRASK_POISON(base_, capacity_);
        return;
    }
}

SwapArena::~SwapArena() {
    if (base_ == nullptr) return;
    // Lifted before unmapping, so that no poison stays on addresses a later mapping may receive.
    BRASK_UNPOISON(base_, capacity_);
    munmap(base_, capacity_);
}

std::size_t SwapArena::rounded(std::size_t size) const {
    return roundUp(size, kAlignment);
}

// Opens everything below top_, free gaps included, so the image can be copied as one run;
// guardImage closes the gaps again.
void SwapArena::exposeImage() {
    BRASK_UNPOISON(base_, top_);
}

void SwapArena::guardImage() {
    BRASK_POISON(base_, top_);
    // used_ holds the sizes as asked, so the padding behind each block stays poisoned.
    for (const auto& [offset, size] : used_)
        BRASK_UNPOISON(base_ + offset, size);
}

void* SwapArena::allocate(std::size_t size) {
    // Testing size against capacity_ before rounding also keeps roundUp from wrapping on a huge
    // request.
    if (size == 0 || base_ == nullptr || swappedOut_ || size > capacity_) return nullptr;
    const std::size_t asked = size;
    size = roundUp(size, kAlignment);
    std::size_t offset = top_;
    auto it = std::find_if(free_.begin(), free_.end(), [&](auto& f) { return f.second >= size; });
    if (it != free_.end()) {
        offset = it->first;
        // A free block of 12288 bytes at 8192 that serves a rounded size of 4096 leaves 8192 bytes
        // at 12288.
        const std::size_t rest = it->second - size;
        free_.erase(it);
        if (rest > 0) free_[offset + size] = rest;
    } else {
        if (size > capacity_ - top_) return nullptr;
        top_ += size;
    }
    used_[offset] = asked;
    BRASK_UNPOISON(base_ + offset, asked);
    return base_ + offset;
}

void SwapArena::release(void* block) {
    // Null, foreign pointers, addresses inside a block and blocks already released are ignored
    // here or at the used_ lookup.
    if (!contains(block)) return;
    const std::size_t offset = static_cast<std::size_t>(static_cast<std::uint8_t*>(block) - base_);
    auto it = used_.find(offset);
    if (it == used_.end()) return;
    std::size_t start = offset;
    std::size_t size = rounded(it->second);
    used_.erase(it);
    BRASK_POISON(base_ + start, size);
    // Merge with the free neighbours on both sides.
    auto next = free_.find(start + size);
    if (next != free_.end()) {
        size += next->second;
        free_.erase(next);
    }
    // lower_bound gives the first free block at or after start, so the one before it is the only
    // possible left neighbour.
    auto before = free_.lower_bound(start);
    if (before != free_.begin()) {
        --before;
        if (before->first + before->second == start) {
            start = before->first;
            size += before->second;
            free_.erase(before);
        }
    }
    // Free space at the top lowers the top, so the image holds only what is in use below it.
    if (start + size == top_) {
        // With two 4096-byte blocks and top_ at 8192, releasing the lower one records it in free_;
        // releasing the upper one merges both and top_ falls to 0. Because of the merging, no free
        // block ever ends at top_.
        top_ = start;
    } else {
        free_[start] = size;
    }
}

bool SwapArena::contains(const void* p) const {
    auto* b = static_cast<const std::uint8_t*>(p);
    return base_ != nullptr && b >= base_ && b < base_ + capacity_;
}

std::span<std::uint8_t> SwapArena::imagePages() {
    // The last page is included whole, but never past capacity_. Without a mapping the span is
    // empty.
    return {base_, std::min(capacity_, roundUp(top_, pageSize()))};
}

SwapArena& swapArena() {
    // Never destroyed: a buffer released during the program's exit still finds its arena.
    static SwapArena* arena = new SwapArena;
    return *arena;
}

// A failed allocation leaves data_ null.
ArenaBuffer::ArenaBuffer(std::size_t size)
    : data_(static_cast<std::uint8_t*>(swapArena().allocate(size))) {}

ArenaBuffer::~ArenaBuffer() {
    reset();
}

ArenaBuffer::ArenaBuffer(ArenaBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)) {}

ArenaBuffer& ArenaBuffer::operator=(ArenaBuffer&& other) noexcept {
    // Without this test, self-assignment would release the buffer's own block and leave it null.
    if (this != &other) {
        reset();
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

void ArenaBuffer::reset() {
    if (data_ != nullptr) swapArena().release(data_);
    data_ = nullptr;
}

} // namespace brask
