// Seeded damage to a good help file through the reader and the viewer: bytes changed anywhere
// (the header's counts and buffer size, the tables, the offsets, the texts), files cut short and
// grown, and raw random bytes behind a good signature.
#include "help_file_fuzz.h"

#include "help/compiler/help_compiler.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

constexpr std::string_view kBook = R"(.topic 1 One
{key Keys} and {em words}, {link Two}, {link 0|index}.
.page
{warn page two} {link 1|self}
.topic 2 Two
Back to {link One}.
.topic 555 Editor
{link One} {link Two}
.index One
.index Two
.index Editor
)";

std::vector<std::uint8_t> goodFile() {
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> file;
    readHelpSource("fuzz", kBook, book, errors);
    resolveHelpBook(book, {}, errors);
    writeHelpFile(book, file, errors);
    return file;
}

TEST(HelpFileFuzz, DamagedCopiesOfAGoodFile) {
    const std::vector<std::uint8_t> good = goodFile();
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(fuzzHelpFileOnce(good.data(), good.size()), "");
    std::mt19937 random(12);
    for (int run = 0; run < 1500; ++run) {
        std::vector<std::uint8_t> bytes = good;
        int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            std::size_t at = random() % bytes.size();
            // The header and tables get most of the damage: their numbers steer every read.
            if (random() % 2 == 0) at = 4 + random() % 30;
            bytes[at] = static_cast<std::uint8_t>(random());
        }
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        if (random() % 8 == 0) bytes.resize(bytes.size() + random() % 64, 0xFF);
        ASSERT_EQ(fuzzHelpFileOnce(bytes.data(), bytes.size()), "") << "run " << run;
    }
}

TEST(HelpFileFuzz, RandomBytesBehindTheSignature) {
    std::mt19937 random(7);
    for (int run = 0; run < 1000; ++run) {
        std::vector<std::uint8_t> bytes(4 + random() % 600);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        bytes[0] = 'O', bytes[1] = 'P', bytes[2] = 'H', bytes[3] = '1';
        if (bytes.size() > 6) bytes[5] = 0; // topic counts a walk can cover
        ASSERT_EQ(fuzzHelpFileOnce(bytes.data(), bytes.size()), "") << "run " << run;
    }
}

} // namespace
} // namespace brask
