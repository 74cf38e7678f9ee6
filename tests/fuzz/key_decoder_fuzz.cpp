// The shared fuzz step for the key decoder.
#include "key_decoder_fuzz.h"

namespace brask {

using namespace std::chrono_literals;

std::string checkDecoderEvents(const std::vector<InputEvent>& events) {
    for (const auto& e : events) {
        if (auto* k = std::get_if<KeyEvent>(&e); k && k->key == kNoKey) return "FFFF delivered";
        if (auto* m = std::get_if<MouseEvent>(&e)) {
            if (m->column < 1 || m->row < 1) return "mouse cell below 1";
            if (m->buttons > 7) return "mouse buttons beyond three";
        }
        // The mask leaves bits 0 to 4 free, so 0x1F passes and 0x20 is the lowest value refused.
        if (auto* s = std::get_if<ShiftEvent>(&e); s && (s->shiftFlags & 0xE0))
            return "unknown shift bits";
    }
    return {};
}

std::string fuzzDecoderOnce(const std::uint8_t* data, std::size_t size,
                            const std::vector<std::size_t>& chunks) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecoderTime t0{};
    KeyDecoder whole;
    std::vector<InputEvent> a;
    whole.feed(bytes, t0, a);
    // Measured before the flush, which must leave nothing held and would hide an overlong hold.
    if (whole.pendingBytes() > KeyDecoder::kMaxSequence + 8) return "held back too much";
    whole.flush(a);
    if (whole.waiting() || whole.pendingBytes() != 0) return "waiting after flush";

    KeyDecoder split;
    std::vector<InputEvent> b;
    std::size_t pos = 0;
    DecoderTime now = t0;
    for (std::size_t i = 0; pos < size; ++i) {
        // Chunk lengths repeat in turn until the data ends. A length of 0 counts as 1, so the loop
        // always advances, and an empty list feeds everything at once. With 10 bytes and {4}, the
        // feeds are 4, 4 and 2 bytes.
        std::size_t n = chunks.empty() ? size : std::max<std::size_t>(1, chunks[i % chunks.size()]);
        n = std::min(n, size - pos);
        split.feed(bytes.substr(pos, n), now, b);
        if (split.pendingBytes() > KeyDecoder::kMaxSequence + 8) return "held back too much";
        pos += n;
        now += 1ms;
    }
    split.flush(b);
    if (a != b) return "split stream decoded differently";
    // Both event lists are equal by now, so checking one covers the other.
    return checkDecoderEvents(a);
}

} // namespace brask
