// libFuzzer entry point over the macro file reader.
#include "macro_file_fuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!brask::fuzzMacroFileOnce(data, size).empty()) std::abort();
    return 0;
}
