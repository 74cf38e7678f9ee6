// The engine's two built-in key tables: the editor table that every editor window reads its
// commands through, and the smaller memo table of a plain memo. Each call builds a fresh table,
// because callers add their own keys to the copy they install.
#pragma once

#include "ui/key_table.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace brask {

constexpr std::size_t kEditorKeyTableCapacity = 400;
constexpr std::size_t kMemoKeyTableCapacity = 250;

// The entries of the tables as stored bytes (length byte, key bytes, command byte), without the
// end marker.
std::span<const std::uint8_t> editorKeyTableImage();
std::span<const std::uint8_t> memoKeyTableImage();

// 96 entries in 400 bytes, the end marker at offset 362.
KeyTable makeEditorKeyTable();
// 54 entries in 250 bytes.
KeyTable makeMemoKeyTable();

} // namespace brask
