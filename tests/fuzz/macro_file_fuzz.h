// One fuzz step over the macro file reader, shared by the GoogleTest fuzz program and the
// libFuzzer target: any bytes load into a sound table with one of the reader's result codes, and
// what loads writes back to bytes that load to the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brask {

// Returns a description of the first fault, or empty when the reader stayed sound.
std::string fuzzMacroFileOnce(const std::uint8_t* data, std::size_t size);

} // namespace brask
