// Seeded random macro files through the reader: raw bytes behind the signature, and files built
// from real entries with bytes changed, cut out or the file cut short.
#include "macro_file_fuzz.h"

#include "macros/macro_file.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

std::string wordBytes(std::uint16_t w) {
    return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}

// A valid file of a few macros with keys and names of random lengths.
std::string validFile(std::mt19937& rng) {
    MacroTable table;
    std::uniform_int_distribution<int> macros(0, 12), keys(1, 40), name(0, 20), any(0, 0xFFFE);
    for (int m = macros(rng); m > 0; --m) {
        std::vector<KeyWord> k(static_cast<std::size_t>(keys(rng)));
        for (KeyWord& key : k)
            key = static_cast<KeyWord>(any(rng));
        table.defineMacro(static_cast<KeyWord>(0x7800 + m), k, std::string(name(rng), 'n'));
    }
    return macroFileBytes(table);
}

std::string damaged(std::mt19937& rng, std::string s) {
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    std::uniform_int_distribution<std::size_t> at(0, s.size());
    switch (kind(rng)) {
    case 0: // a byte changed
        if (!s.empty()) s[at(rng) % s.size()] = static_cast<char>(byte(rng));
        break;
    case 1: // the file cut short
        s.resize(at(rng));
        break;
    case 2: // bytes cut out
        s.erase(at(rng) % (s.size() + 1), 3);
        break;
    default: // a large count or a free hotkey spliced in
        s.insert(std::min(s.size(), std::size_t{4}), byte(rng) % 2
                                                         ? wordBytes(0xFFFF) + wordBytes(1)
                                                         : wordBytes(0x7800) + wordBytes(60000));
        break;
    }
    return s;
}

TEST(MacroFileFuzz, AnyBytesLoadSoundly) {
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> length(0, 300), byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        if (round % 2 == 0) {
            s = round % 4 == 0 ? std::string(kMacroFileSignature.begin(), kMacroFileSignature.end())
                               : std::string();
            for (int n = length(rng); n > 0; --n)
                s += static_cast<char>(byte(rng));
        } else {
            s = damaged(rng, validFile(rng));
        }
        std::string fault =
            fuzzMacroFileOnce(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        ASSERT_EQ(fault, "") << "round " << round;
    }
}

} // namespace
} // namespace brask
