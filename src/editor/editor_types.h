// Types shared by every part of the editor engine: text positions, the editor option bits and the
// text limits; the command and error codes come from the window layer below.
#pragma once

#include "ui/command_codes.h"

#include <cstdint>
#include <string_view>

namespace brask {

// A (line, column) pair; line 0 means the position is unset.
struct TextPos {
    std::int16_t line = 0;
    std::int16_t column = 0;
    bool isSet() const { return line != 0; }
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

// Strictly before: an earlier line, or the same line and a smaller column.
constexpr bool operator<(const TextPos& a, const TextPos& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// ---- Editor options: a 32-bit set ----------------------------------------------------------

using EditorOptions = std::uint32_t;

constexpr EditorOptions efInsert = 0x00000001;
constexpr EditorOptions efAutoIndent = 0x00000002;
constexpr EditorOptions efReadOnly = 0x00000004;
constexpr EditorOptions efWordWrap = 0x00000008;
constexpr EditorOptions efDeleteJoins = 0x00000010;
constexpr EditorOptions efModified = 0x00000020; // internal
constexpr EditorOptions efIndentedParagraphs = 0x00000040;
constexpr EditorOptions efMousePages = 0x00000080;
constexpr EditorOptions efTruncateLarge = 0x00000100;
constexpr EditorOptions efShowControls = 0x00000200;
constexpr EditorOptions efMakeBackups = 0x00000400;
constexpr EditorOptions efNoRedraw = 0x00001000; // internal
constexpr EditorOptions efNameChanged = 0x00002000;
constexpr EditorOptions efOwnBuffer = 0x00004000; // internal
constexpr EditorOptions efLeftWraps = 0x00008000;
constexpr EditorOptions efNoEofMark = 0x00010000;
constexpr EditorOptions efSmartTabs = 0x01000000;
constexpr EditorOptions efSearchReserved = 0x0E000000; // internal to search and replace
constexpr EditorOptions efHighlightFound = 0x10000000; // internal
constexpr EditorOptions efFoundBackward = 0x20000000;  // internal
constexpr EditorOptions efShowMarkers = 0x40000000;
constexpr EditorOptions efBlockShown = 0x80000000;

// Options of a new memo and of a new editor (the editor's without efOwnBuffer when the caller
// supplies the buffer), and the internal bits that SetOptions/ClearOptions leave alone.
constexpr EditorOptions kMemoInitialOptions = 0x0000068B;
constexpr EditorOptions kEditorInitialOptions = 0x0100468B;
constexpr EditorOptions kMemoInternalOptions = 0x00001020;
constexpr EditorOptions kEditorInternalOptions = 0x3E001020;

// ---- Limits -------------------------------------------------------------------------------

constexpr std::uint16_t kMaxBufferSize = 65521;
constexpr std::int16_t kMaxLines = 32767;
constexpr std::uint8_t kMaxLineLength = 254; // longest line that can be typed or loaded
constexpr int kMaxLineCopy = 255;            // capacity of the current-line copy
constexpr int kMaxFileName = 79;
constexpr int kMaxPromptText = 255; // longest text a line-entry prompt edits
constexpr int kMaxSearchText = 30;
constexpr int kMaxSearchOptions = 5;
constexpr int kMaxDefaultExtension = 3;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

// The message of one of the buffer codes 27110..27113 (by code modulo 10000); "Error" otherwise.
std::string_view bufferErrorMessage(ErrorCode code);

} // namespace brask
