// Updating a marked block inside a file: open the file, find the marker by a backward search in
// chunks, and replace bytes at the found position. The replacement never writes into the file
// itself (a running program file cannot be written on Linux): the file is copied beside itself
// with the new bytes in place and the copy is renamed over it, keeping its mode, in one step,
// so that any failure leaves the old file whole.
#pragma once

#include "platform/file_ops.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace brask {

// What close does to the file's modification time.
enum class BlockFileTime : std::uint8_t {
    restore = 0,   // give the file back the date and time it had when opened
    todayDate = 1, // keep that time of day, with today's date
    system = 2,    // leave the date and time as the write set them
};

// Status values besides the DOS error numbers: a DOS error during positioning, reading or
// writing is reported as the error number plus this.
inline constexpr int kBlockFileIoError = 10000;

class ExeBlockFile {
public:
    static constexpr std::uint16_t kMinBufferSize = 512;

    // Allocates the search buffer and opens the file. Returns the status: 8 when the buffer
    // size is below 512, else 0 or the DOS error of the open; on failure nothing stays open.
    int open(const std::string& name, BlockFileTime timeOption, std::uint16_t bufferSize);

    // Searches backwards from `fromEnd` bytes before the end of the file, in chunks of the
    // buffer size that overlap by the marker length, so that a marker across two chunks is
    // seen. Within one chunk the lowest occurrence counts; the chunk nearest the end that holds
    // the marker wins. Remembers the position of the marker's first byte.
    bool findMarker(const void* marker, std::uint16_t length, std::uint32_t fromEnd);

    // The remembered position, or 0 when the status is not 0.
    std::uint32_t foundPosition() const { return status_ == 0 ? found_ : 0; }

    // Reads bytes at a position (for checks before a write). False on a short read or error.
    bool readAt(std::uint32_t position, void* data, std::uint16_t length);

    // Replaces `length` bytes at `position` (which must lie inside the file). On failure the
    // status is the DOS error plus 10000 and the file is unchanged.
    bool writeAt(std::uint32_t position, const void* data, std::uint16_t length);

    // Frees the buffer, applies the time option (when something was written) and closes.
    // Returns the status.
    int close();

    int status() const { return status_; }
    bool isOpen() const { return file_.isOpen(); }
    std::int64_t fileSize() const { return size_; }

private:
    bool readChunk(std::int64_t position, std::size_t length, std::size_t at);
    bool fail(int dosError);
    int copyWithPatch(const std::string& target, std::uint32_t position, const void* data,
                      std::uint16_t length);

    DosFile file_;
    std::string name_;
    std::vector<std::uint8_t> buffer_;
    BlockFileTime timeOption_ = BlockFileTime::system;
    struct timespec openedTime_ = {};
    std::int64_t size_ = 0;
    std::uint32_t found_ = 0;
    int status_ = 0;
    bool written_ = false;
};

// Searches `haystack` for the first occurrence of `needle`; returns its offset or -1.
long findBytes(const std::uint8_t* haystack, std::size_t size, const std::uint8_t* needle,
               std::size_t length);

} // namespace brask
