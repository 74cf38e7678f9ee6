// libFuzzer entry point over one stored-format step, chosen at build time by BRASK_FUZZ_STEP
// (fuzzTextFileOnce, fuzzConfigFileOnce, fuzzSettingsBlockOnce or fuzzPickListOnce).
#include "stored_formats_fuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!brask::BRASK_FUZZ_STEP(data, size).empty()) std::abort();
    return 0;
}
