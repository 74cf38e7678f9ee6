// Seeded random streams through the key decoder: raw bytes, streams built from pieces of real
// sequences, truncated sequences, and random pauses that let the Esc timeout fire mid-sequence.
#include "key_decoder_fuzz.h"

#include "screen/key_encoder.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

using namespace std::chrono_literals;

// Pieces from which plausible and broken sequences are built.
const std::vector<std::string> kPieces = {"\x1b",
                                          "[",
                                          "O",
                                          "[[",
                                          "<",
                                          "?",
                                          ">",
                                          "1",
                                          "2",
                                          "5",
                                          "27",
                                          "200",
                                          "201",
                                          "57442",
                                          "999999999999",
                                          ";",
                                          ":",
                                          "~",
                                          "u",
                                          "A",
                                          "P",
                                          "M",
                                          "m",
                                          "R",
                                          "Z",
                                          "c",
                                          "$",
                                          "^",
                                          "\x1b[200~",
                                          "\x1b[201~",
                                          "\x1b[<0;10;5",
                                          "\x1b[M",
                                          "\xc3",
                                          "\xa9",
                                          "\xe2\x94",
                                          "\x80",
                                          "\xff",
                                          "\r",
                                          "\n",
                                          "\t",
                                          "\x7f",
                                          "a",
                                          " ",
                                          std::string(1, '\0'),
                                          "\x1b[?62c",
                                          "\x1b[?15u"};

// Draws a length of 1 to 200, counted in bytes for a raw stream but in pieces for a structured
// one. The longest piece has 12 characters, so a structured stream can reach 2400 bytes.
std::string randomStream(std::mt19937& rng, bool structured) {
    std::uniform_int_distribution<int> length(1, 200);
    std::string s;
    int n = length(rng);
    if (!structured) {
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(byte(rng));
        return s;
    }
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    for (int i = 0; i < n; ++i)
        s += kPieces[piece(rng)];
    return s;
}

// One distribution gives both the number of chunks and their lengths, 1 to 16 each. No length is
// zero, and the chunks together cover at most 256 bytes.
std::vector<std::size_t> randomChunks(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> n(1, 16);
    std::vector<std::size_t> chunks(n(rng));
    for (auto& c : chunks)
        c = n(rng);
    return chunks;
}

TEST(KeyDecoderFuzz, RandomBytesWholeAndSplitAgree) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        // Even rounds use raw bytes, odd rounds use pieces. The stream is drawn in its own
        // statement before the chunks, so the fixed seed gives the same input for a reported round
        // number.
        std::string s = randomStream(rng, round % 2 == 1);
        std::string fault = fuzzDecoderOnce(reinterpret_cast<const std::uint8_t*>(s.data()),
                                            s.size(), randomChunks(rng));
        ASSERT_EQ(fault, "") << "round " << round;
    }
}

TEST(KeyDecoderFuzz, StatusRepliesAroundTheLengthLimitDecodeAlikeWholeAndSplit) {
    // The Esc of the closing ST may arrive as the last byte of a read right at the limit.
    for (std::size_t body = KeyDecoder::kMaxSequence - 12; body <= KeyDecoder::kMaxSequence + 4;
         ++body) {
        // Five bytes come before the body, so the closing Esc sits at offset body + 5, which runs
        // from kMaxSequence - 7 to kMaxSequence + 9. The final x is a plain key behind the
        // terminator, so a decoder that loses its place there gives different events.
        std::string s = "\x1bP1$r" + std::string(body, '#') + "\x1b\\x";
        // The single length repeats over the whole stream. Trying 1 to 17 moves the read
        // boundaries, so that some reads end exactly on the Esc and others on either side of it.
        for (std::size_t chunk = 1; chunk <= 17; ++chunk) {
            std::string fault =
                fuzzDecoderOnce(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), {chunk});
            ASSERT_EQ(fault, "") << "body " << body << " chunk " << chunk;
        }
    }
}

TEST(KeyDecoderFuzz, RandomPausesNeverLoseTheDecoder) {
    // Pauses beyond the Esc timeout cut sequences apart; afterwards a plain key still decodes.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> gap(0, 40);
    for (int round = 0; round < 5000; ++round) {
        std::string s = randomStream(rng, true);
        KeyDecoder d;
        std::vector<InputEvent> out;
        DecoderTime now{};
        std::size_t pos = 0;
        // The chunks may run out before the stream does, which leaves the decoder in the middle of
        // a sequence. The check on pos guards substr, which throws when the start lies past the
        // end; a length reaching past the end is simply cut.
        for (std::size_t c : randomChunks(rng)) {
            if (pos >= s.size()) break;
            d.feed(std::string_view(s).substr(pos, c), now, out);
            pos += c;
            now += std::chrono::milliseconds(gap(rng));
            // Time moves on before the expiry check, so a long enough gap ends a sequence that the
            // next chunk would have continued.
            d.expire(now, out);
        }
        ASSERT_EQ(checkDecoderEvents(out), "");
        // The flush ends whatever the stream left half read, so the x cannot be taken as its
        // continuation. Clearing the list then leaves only events that come after it.
        d.flush(out);
        out.clear();
        d.feed("x", now + 2s, out);
        d.expire(now + 3s, out);
        ASSERT_FALSE(out.empty()) << "round " << round;
        // The low byte 0x78 is the character x and the high byte 0x2D its PC scan code. If the
        // last event is not a key, std::get throws and the test fails.
        ASSERT_EQ(std::get<KeyEvent>(out.back()).key, 0x2D78) << "round " << round;
    }
}

TEST(KeyDecoderFuzz, EveryTruncatedKeyIsSwallowedAndTheNextKeyComes) {
    // A step of 7 samples 9363 key words. As 7 shares no factor with 256, each low byte value
    // still turns up. The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (unsigned k = 0; k <= 0xFFFF; k += 7) {
        std::string bytes = encodeKey(static_cast<KeyWord>(k), KeyDialect::Kitty);
        // Takes each proper, non-empty prefix: a 4-byte encoding is cut after 1, 2 and 3 bytes.
        // Encodings of one byte or none are skipped.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder d;
            std::vector<InputEvent> out;
            d.feed(bytes.substr(0, cut), DecoderTime{}, out);
            // No flush here, unlike the test with random pauses: the passing of time alone must
            // make the decoder give up the prefix before q arrives.
            d.expire(DecoderTime{} + 30ms, out);
            out.clear();
            d.feed("q", DecoderTime{} + 40ms, out);
            d.expire(DecoderTime{} + 80ms, out);
            // This one stops the test, because back() on an empty vector is undefined. The
            // comparison after it only records a failure, so the remaining cuts still run.
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(std::get<KeyEvent>(out.back()).key, 0x1071) << std::hex << k << " " << cut;
        }
    }
}

} // namespace
} // namespace brask
