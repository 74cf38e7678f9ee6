// One fuzz step over the help file reader shared by the GoogleTest fuzz program and the
// libFuzzer target: the bytes are opened as a help file, its tables, names and topics are read
// and laid out, and the viewer runs over them on a headless screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brask {

// Returns a description of the first fault found, or empty when the reader stayed sound: every
// expanded text fits the header's buffer, layouts keep their limits, and the viewer ends.
std::string fuzzHelpFileOnce(const std::uint8_t* data, std::size_t size);

} // namespace brask
