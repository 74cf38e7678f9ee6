// Running a child with the editor swapped out. Before the child starts, the image of the
// swappable arena (the text buffers and the other large data) is written to a swap store and its
// pages go back to the system; after the child ends it is read back byte for byte. The store is
// expanded memory (a memory file) when there is any, else the file BRASK.SWP in the current
// directory; BRASK_NOEMS=1 in the environment switches expanded memory off.
//
// runSwapped(context, runChild, message) is the whole sequence:
//   -5  no store could be reserved (nothing to swap, a store already reserved, no expanded
//       memory and no usable swap file: empty name, removable disk, free space not above the
//       image size, file not creatable); the child is not started
//    1  the image could not be written out, or its pages not given back; the child is not
//       started and the image is in memory as before
//   otherwise what runChild returned: 0 when the child ran, else the DOS error number of a child
//       that could not be started (2 when the command interpreter is not found)
// A failure to read the image back is fatal: context.swapInFailed runs with the arena holding
// what could be read (it writes the recovery copies and ends the program with exit code 1; the
// swap file is left on the disk). Should it return, the result is kSwapInFailed.
//
// The messages go to `message`, which writes them onto the child's screen at its cursor, while
// swapMessagesOn: "Swapping out..." and its eraser around the swap-out, then a line end and
// "Swapping in..." and its eraser around the swap-in, with the cursor saved before (ESC 7) and put
// back after (ESC 8). The first run into expanded memory switches them off for good, as runs into
// memory are silent.
#pragma once

#include "platform/swap_arena.h"
#include "tools/swap_system.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brask {

inline constexpr int kSwapNoStore = -5;
inline constexpr int kSwapOutFailed = 1;
inline constexpr int kSwapInFailed = -9; // only when swapInFailed returns (tests)

inline constexpr std::string_view kSwapFileName = "BRASK.SWP";
inline constexpr std::string_view kSwappingOut = "Swapping out...";
inline constexpr std::string_view kSwapOutEraser = "\r               \r";
inline constexpr std::string_view kSwappingIn = "\x1b"
                                                "7\r\nSwapping in...";
inline constexpr std::string_view kSwapInEraser = "\r              \r\x1b"
                                                  "8";

enum class SwapStoreKind : std::uint8_t { None, Expanded, File };

struct SwapContext {
    SwapArena* arena = &swapArena();
    SwapSystem* system = &systemSwapServices();
    std::string swapFileName{kSwapFileName};
    bool expandedAllowed = true; // false with BRASK_NOEMS=1
    bool swapMessagesOn = true;
    std::function<void()> swapInFailed;

    // The store of the run in progress (nothing between runs).
    SwapStoreKind reserved = SwapStoreKind::None;
    int handle = -1;
    void* pageFrame = nullptr;
    std::size_t imageSize = 0;
    SwapStoreKind imageIn = SwapStoreKind::None; // where the image went
};

// A context for the program: the arena and services of the running system, expanded memory
// unless BRASK_NOEMS is "1".
void initSwap(SwapContext& context);

// Reserves a store sized for the arena's image as it is now; false when none can be had.
bool reserveSwapStore(SwapContext& context);
// Gives the store back (the swap file is deleted); nothing when none is reserved.
void releaseSwapStore(SwapContext& context);

// For the exit handler after a fault while the image is out: reads it back from the store with
// plain reads (safe inside a signal handler), so that the recovery copies hold the texts.
// Nothing when the image is in memory.
void restoreImageAfterFault(SwapContext& context);

int runSwapped(SwapContext& context, const std::function<int()>& runChild,
               const std::function<void(std::string_view)>& message);

} // namespace brask
