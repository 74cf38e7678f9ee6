// Seeded random and damaged inputs through the stored-format steps, and every seed of the fuzz
// corpora replayed (the libFuzzer targets start from the same seeds).
#include "stored_formats_fuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace brask {
namespace {

using Step = std::function<std::string(const std::uint8_t*, std::size_t)>;

// Ties a corpus directory to the step its seeds go through. The typicalSize sets the scale of
// made-up inputs, whose lengths run from 0 to twice it less one: 0 to 599 bytes for text_file, 0
// to 1799 for pick_list.
struct Format {
    const char* corpus;
    Step step;
    std::size_t typicalSize;
};

const Format kFormats[] = {
    {"text_file", fuzzTextFileOnce, 300},
    {"config_file", fuzzConfigFileOnce, 700},
    {"settings_block", fuzzSettingsBlockOnce, 900},
    {"pick_list", fuzzPickListOnce, 900},
};

// Reads every entry whole, as binary, so Ctrl-Z and line ends reach the step unchanged. A
// directory that cannot be opened throws, which fails the test. The order of the seeds is whatever
// the file system gives.
std::vector<std::string> corpus(const char* name) {
    std::vector<std::string> seeds;
    std::filesystem::path dir = std::filesystem::path(BRASK_FUZZ_CORPUS_DIR) / name;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

std::string run(const Format& f, const std::string& bytes) {
    return f.step(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Text-like bytes: line ends of both kinds, Ctrl-Z, tabs and a few letters, so that the line-end
// rules and the cut paths are met often.
std::string textLike(std::mt19937& rng, std::size_t length) {
    static const char kAlphabet[] = "ab \t\r\n\n\x1a\r\n";
    // The array ends in a NUL that must not be picked, hence minus 2: ten characters make sizeof
    // 11, so the indices are 0 to 9.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    // The first byte may take any value because fuzzTextFileOnce reads it as its options, not as
    // text. For example 0x83 is 131, and 131 % 7 is 5, which picks the limit 4096, while the set
    // top bit turns truncation on.
    std::string s(1, static_cast<char>(rng()));
    while (s.size() < length)
        s += kAlphabet[pick(rng)];
    return s;
}

TEST(StoredFormatsFuzz, CorpusSeedsReplay) {
    for (const Format& f : kFormats) {
        std::vector<std::string> seeds = corpus(f.corpus);
        EXPECT_FALSE(seeds.empty()) << f.corpus;
        for (const std::string& seed : seeds)
            EXPECT_EQ(run(f, seed), "") << f.corpus;
    }
}

TEST(StoredFormatsFuzz, DamagedSeedsAndRandomBytes) {
    std::mt19937 rng(20261224);
    // Kinds 2 and 3 both fall to the default branch, so about half of the rounds damage a real
    // seed.
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
    for (const Format& f : kFormats) {
        std::vector<std::string> seeds = corpus(f.corpus);
        for (int round = 0; round < 4000; ++round) {
            std::string s;
            switch (kind(rng)) {
            case 0:
                s.resize(rng() % (2 * f.typicalSize));
                for (char& c : s)
                    c = static_cast<char>(byte(rng));
                break;
            case 1:
                s = textLike(rng, rng() % (2 * f.typicalSize));
                break;
            default: {
                s = seeds[rng() % seeds.size()];
                for (int n = 1 + static_cast<int>(rng() % 4); n > 0 && !s.empty(); --n)
                    s[rng() % s.size()] = static_cast<char>(byte(rng));
                // About one round in three also cuts the seed. The added 1 allows the full length
                // to stay and keeps the modulus above zero for an empty seed.
                if (rng() % 3 == 0) s.resize(rng() % (s.size() + 1));
                break;
            }
            }
            // The message carries the input itself, so a failure can be reproduced without
            // replaying the rounds before it.
            ASSERT_EQ(run(f, s), "") << f.corpus << " round " << round << " " << testing::PrintToString(s);
        }
    }
}

} // namespace
} // namespace brask
