// One fuzz step shared by the GoogleTest fuzz program and the libFuzzer target: the bytes are
// decoded whole and in chunks, and the events and the decoder's state must stay sound.
#pragma once

#include "screen/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brask {

// Checks the events of one stream; returns a description of the first fault, or empty.
std::string checkDecoderEvents(const std::vector<InputEvent>& events);

// Decodes data whole, then split at the chunk lengths (gaps below the Esc timeout), and
// returns a fault description (empty when sound): both ways must give the same events, the
// held-back bytes stay bounded, and a flush leaves nothing waiting.
std::string fuzzDecoderOnce(const std::uint8_t* data, std::size_t size,
                            const std::vector<std::size_t>& chunks);

} // namespace brask
