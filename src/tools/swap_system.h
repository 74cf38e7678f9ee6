// The system services the swap engine uses: an expanded-memory store (a memory file whose 16 KB
// pages are mapped one at a time into a 16 KB page frame) and a swap file on the disk of the
// current directory. One interface, so that tests can make each service fail in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brask {

inline constexpr std::size_t kSwapPageSize = 16384;  // one expanded-memory page
inline constexpr std::size_t kSwapFilePiece = 32768; // one read or write of the swap file

class SwapSystem {
public:
    virtual ~SwapSystem() = default;

    // Expanded memory of `bytes` (a whole number of pages), reserved now: a handle, or -1 when
    // there is none or it cannot hold that much.
    virtual int openExpanded(std::size_t bytes);
    // The 16 KB page frame; nullptr when it cannot be had.
    virtual void* mapPageFrame();
    // Maps logical page `page` of the store into the frame; false on failure.
    virtual bool mapPage(void* frame, int handle, std::size_t page);
    virtual void unmapPageFrame(void* frame);
    virtual void closeHandle(int handle);

    // Gives the pages of a written-out image back to the system; false when it refuses (the
    // memory then still holds the image).
    virtual bool releasePages(std::uint8_t* pages, std::size_t bytes);

    // The disk that would hold the file `name` is removable (as a floppy was).
    virtual bool removableDrive(const std::string& name);
    // Free bytes for the user on that disk, or -1 when it cannot be told.
    virtual long long freeSpace(const std::string& name);
    // Creates the swap file, readable and writable by the user only, never through a symbolic
    // link; a regular file of that name left by an earlier run of the same user is removed
    // first. A handle, or -1.
    virtual int createSwapFile(const std::string& name);
    // Writes or reads n bytes at offset; the count done, or -1 on an error.
    virtual long writePiece(int handle, const std::uint8_t* data, std::size_t n, long long offset);
    virtual long readPiece(int handle, std::uint8_t* data, std::size_t n, long long offset);
    virtual void removeSwapFile(const std::string& name);
};

// The services of the running system.
SwapSystem& systemSwapServices();

} // namespace brask
