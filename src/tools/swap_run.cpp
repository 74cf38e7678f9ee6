// The swap sequence around a child run: reserve a store, write the image out, give its pages
// back, run the child, read the image back, release the store.
#include "tools/swap_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace brask {

namespace {

std::size_t pagesFor(std::size_t bytes) {
    return (bytes + kSwapPageSize - 1) / kSwapPageSize;
}

bool reserveExpanded(SwapContext& c) {
    const std::size_t bytes = pagesFor(c.imageSize) * kSwapPageSize;
    int handle = c.system->openExpanded(bytes);
    if (handle < 0) return false;
    void* frame = c.system->mapPageFrame();
    if (frame == nullptr) {
        c.system->closeHandle(handle);
        return false;
    }
    c.handle = handle;
    c.pageFrame = frame;
    c.reserved = SwapStoreKind::Expanded;
    c.swapMessagesOn = false; // runs into memory are silent from now on
    return true;
}

bool reserveFile(SwapContext& c) {
    if (c.swapFileName.empty()) return false;
    if (c.system->removableDrive(c.swapFileName)) return false;
    // Free space must be above the image size; equal is not enough.
    if (c.system->freeSpace(c.swapFileName) <= static_cast<long long>(c.imageSize)) return false;
    int handle = c.system->createSwapFile(c.swapFileName);
    if (handle < 0) return false;
    c.handle = handle;
    c.reserved = SwapStoreKind::File;
    return true;
}

// Copies between the image and the store, one page or piece at a time; false at the first
// failure. out: image to store.
bool moveExpanded(SwapContext& c, std::uint8_t* image, bool out) {
    auto* frame = static_cast<std::uint8_t*>(c.pageFrame);
    for (std::size_t page = 0; page * kSwapPageSize < c.imageSize; ++page) {
        if (!c.system->mapPage(c.pageFrame, c.handle, page)) return false;
        const std::size_t at = page * kSwapPageSize;
        const std::size_t n = std::min(kSwapPageSize, c.imageSize - at);
        out ? std::memcpy(frame, image + at, n) : std::memcpy(image + at, frame, n);
    }
    return true;
}

bool moveFile(SwapContext& c, std::uint8_t* image, bool out) {
    for (std::size_t at = 0; at < c.imageSize; at += kSwapFilePiece) {
        const std::size_t n = std::min(kSwapFilePiece, c.imageSize - at);
        const long done = out ? c.system->writePiece(c.handle, image + at, n, at)
                              : c.system->readPiece(c.handle, image + at, n, at);
        if (done != static_cast<long>(n)) return false; // an error or a short transfer
    }
    return true;
}

bool moveImage(SwapContext& c, bool out) {
    std::uint8_t* image = c.arena->image().data();
    if (out) c.imageIn = c.reserved;
    c.arena->exposeImage(); // the free parts of the image travel too
    const bool moved = c.imageIn == SwapStoreKind::Expanded ? moveExpanded(c, image, out)
                                                            : moveFile(c, image, out);
    c.arena->guardImage();
    return moved;
}

void say(SwapContext& c, const std::function<void(std::string_view)>& message,
         std::string_view text) {
    if (c.swapMessagesOn && message) message(text);
}

// Reads the image back; a failure ends the program through swapInFailed (the swap file stays).
bool swapIn(SwapContext& c, const std::function<void(std::string_view)>& message) {
    say(c, message, kSwappingIn);
    const bool back = moveImage(c, false);
    c.arena->setSwappedOut(false);
    if (!back) {
        if (c.swapInFailed) c.swapInFailed();
        c.reserved = SwapStoreKind::None; // left as it is: the file holds the image
        return false;
    }
    say(c, message, kSwapInEraser);
    return true;
}

} // namespace

void restoreImageAfterFault(SwapContext& c) {
    if (!c.arena->swappedOut() || c.handle < 0) return;
    std::uint8_t* image = c.arena->image().data();
    c.arena->exposeImage();
    // A memory file reads like the swap file: byte k of the store is image byte k.
    for (std::size_t at = 0; at < c.imageSize;) {
        ssize_t n = ::pread(c.handle, image + at, c.imageSize - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
    c.arena->setSwappedOut(false);
}

void initSwap(SwapContext& context) {
    context = SwapContext{};
    const char* noEms = std::getenv("BRASK_NOEMS");
    context.expandedAllowed = !(noEms != nullptr && std::strcmp(noEms, "1") == 0);
}

bool reserveSwapStore(SwapContext& c) {
    if (c.reserved != SwapStoreKind::None) return false;
    c.imageSize = c.arena->imageSize();
    if (c.imageSize == 0) return false;
    if (c.expandedAllowed && reserveExpanded(c)) return true;
    return reserveFile(c);
}

void releaseSwapStore(SwapContext& c) {
    if (c.reserved == SwapStoreKind::Expanded) {
        c.system->unmapPageFrame(c.pageFrame);
        c.system->closeHandle(c.handle);
    } else if (c.reserved == SwapStoreKind::File) {
        c.system->closeHandle(c.handle);
        c.system->removeSwapFile(c.swapFileName);
    }
    c.reserved = SwapStoreKind::None;
    c.handle = -1;
    c.pageFrame = nullptr;
}

int runSwapped(SwapContext& c, const std::function<int()>& runChild,
               const std::function<void(std::string_view)>& message) {
    if (!reserveSwapStore(c)) return kSwapNoStore;
    say(c, message, kSwappingOut);
    if (!moveImage(c, true)) {
        say(c, message, kSwapOutEraser);
        releaseSwapStore(c);
        return kSwapOutFailed;
    }
    say(c, message, kSwapOutEraser);
    int result = kSwapOutFailed;
    c.arena->setSwappedOut(true);
    // The pages go back to the system; when they cannot, the child does not run and the image
    // is read back over memory that still holds it.
    std::span<std::uint8_t> pages = c.arena->imagePages();
    if (c.system->releasePages(pages.data(), pages.size())) result = runChild ? runChild() : 0;
    if (!swapIn(c, message)) return kSwapInFailed;
    releaseSwapStore(c);
    return result;
}

} // namespace brask
