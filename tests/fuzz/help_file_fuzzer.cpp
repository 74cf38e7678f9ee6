// libFuzzer entry point for the help file reader and viewer (built only with clang).
#include "help_file_fuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!brask::fuzzHelpFileOnce(data, size).empty()) std::abort();
    return 0;
}
