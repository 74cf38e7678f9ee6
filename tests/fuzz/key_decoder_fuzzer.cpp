// libFuzzer entry point for the key decoder (built only with clang): the input's first byte
// chooses the chunk size for the split decoding.
#include "key_decoder_fuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::size_t> chunks = {static_cast<std::size_t>(data[0] % 17 + 1)};
    if (!brask::fuzzDecoderOnce(data + 1, size - 1, chunks).empty()) std::abort();
    return 0;
}
