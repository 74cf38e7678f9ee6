// Fuzz steps over the stored formats BRASK reads besides keys, help and macros: a text file
// through the loader and its line-end rules, an options file (BRASK.CNF), the settings block found
// in a program file, and the recent-files list (BRASK.PIK). Shared by the GoogleTest fuzz program
// and the libFuzzer targets; each returns a description of the first fault, or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brask {

std::string fuzzTextFileOnce(const std::uint8_t* data, std::size_t size);
std::string fuzzConfigFileOnce(const std::uint8_t* data, std::size_t size);
std::string fuzzSettingsBlockOnce(const std::uint8_t* data, std::size_t size);
std::string fuzzPickListOnce(const std::uint8_t* data, std::size_t size);

} // namespace brask
