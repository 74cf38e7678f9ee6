// Small help files for the tests: compiled from source text by the help compiler, or built by
// hand byte for byte where a test needs a layout the compiler would never write.
#pragma once

#include "help/compiler/help_compiler.h"
#include "help/help_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// Compiles one source; the test fails on a compiler error.
inline std::vector<std::uint8_t> compileHelp(std::string_view source) {
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> file;
    bool ok = readHelpSource("test.txt", source, book, errors) &&
              resolveHelpBook(book, {}, errors) && writeHelpFile(book, file, errors);
    EXPECT_TRUE(ok) << (errors.empty() ? std::string() : errors.front());
    return file;
}

// The errors the compiler gives for a source.
inline std::vector<std::string> helpErrors(std::string_view source) {
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> file;
    if (readHelpSource("test.txt", source, book, errors) && resolveHelpBook(book, {}, errors))
        writeHelpFile(book, file, errors);
    return errors;
}

// A hand-made file: header fields, name offsets, name table, index, one directory entry per
// topic and the compressed texts after them.
struct HandHelpFile {
    std::uint16_t bufferSize = 64;
    std::vector<std::uint16_t> nameOffsets;
    std::vector<std::uint8_t> names;
    std::vector<std::uint16_t> index;
    std::vector<std::vector<std::uint8_t>> texts; // compressed; empty = no text
    std::uint8_t nibbles[16] = {'a', 'b', 'c', ' ', '\r', 0,   'd', 'e',
                                'f', 'g', 'h', 'i', 'j',  'k', 'l', 0};

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> f(kHelpHeaderSize, 0);
        f[0] = 'O', f[1] = 'P', f[2] = 'H', f[3] = '1';
        auto put = [&f](std::size_t at, std::uint32_t v) {
            f[at] = static_cast<std::uint8_t>(v);
            f[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        auto push = [&f](std::uint32_t v) {
            f.push_back(static_cast<std::uint8_t>(v));
            f.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        put(4, static_cast<std::uint32_t>(texts.size()));
        put(6, bufferSize);
        put(8, static_cast<std::uint32_t>(index.size()));
        put(10, static_cast<std::uint32_t>(names.size()));
        f[13] = 10;
        for (int i = 0; i < 16; ++i)
            f[18 + i] = nibbles[i];
        for (std::size_t t = 0; t < texts.size(); ++t)
            push(t < nameOffsets.size() ? nameOffsets[t] : kHelpNoName);
        f.insert(f.end(), names.begin(), names.end());
        for (std::uint16_t i : index)
            push(i);
        std::size_t directory = f.size();
        f.resize(directory + 6 * texts.size());
        for (std::size_t t = 0; t < texts.size(); ++t) {
            std::uint32_t offset =
                texts[t].empty() ? kHelpNoText : static_cast<std::uint32_t>(f.size());
            put(directory + 6 * t, offset & 0xFFFF);
            put(directory + 6 * t + 2, offset >> 16);
            put(directory + 6 * t + 4, static_cast<std::uint32_t>(texts[t].size()));
            f.insert(f.end(), texts[t].begin(), texts[t].end());
        }
        return f;
    }
};

} // namespace brask
