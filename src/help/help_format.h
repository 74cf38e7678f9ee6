// The layout of BRASK.HLP shared by its reader and the help compiler: the 34-byte header, the
// table order, the control bytes of an expanded topic text and the limits the viewer keeps.
// All numbers in the file are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brask {

inline constexpr char kHelpSignature[4] = {'O', 'P', 'H', '1'};
inline constexpr std::size_t kHelpHeaderSize = 34;
inline constexpr std::size_t kHelpDirectoryEntrySize = 6;
inline constexpr std::uint16_t kHelpNoName = 0xFFFF;
inline constexpr std::uint32_t kHelpNoText = 0xFFFFFFFF;
inline constexpr int kHelpMaxNameLength = 127;
inline constexpr int kHelpNibbleCodes = 15; // codes 0..14 stand for table characters
inline constexpr int kHelpLiteralCode = 15; // followed by two codes giving one byte

// Header field offsets.
inline constexpr std::size_t kHelpOffTopicCount = 4;
inline constexpr std::size_t kHelpOffBufferSize = 6;
inline constexpr std::size_t kHelpOffIndexCount = 8;
inline constexpr std::size_t kHelpOffNameTableSize = 10;
inline constexpr std::size_t kHelpOffIndexWidth = 13;
inline constexpr std::size_t kHelpOffLineWidth = 14;
inline constexpr std::size_t kHelpOffNibbleTable = 18;

// Bytes of an expanded topic text.
inline constexpr std::uint8_t kHelpEnd = 0x00;
inline constexpr std::uint8_t kHelpAttr1 = 0x01; // 01h..03h switch an attribute on or off
inline constexpr std::uint8_t kHelpAttr3 = 0x03;
inline constexpr std::uint8_t kHelpRefStart = 0x04; // 04h, low, high, 05h, text, 05h
inline constexpr std::uint8_t kHelpRefMark = 0x05;
inline constexpr std::uint8_t kHelpPageBreak = 0x0C;
inline constexpr std::uint8_t kHelpLineBreak = 0x0D;

inline constexpr int kHelpMaxPages = 20;
inline constexpr int kHelpMaxReferences = 50;
inline constexpr int kHelpAttrStackDepth = 4;

// The status numbers of the help file.
inline constexpr int kHelpStatusNotFound = 2;
inline constexpr int kHelpStatusNoMemory = 8;
inline constexpr int kHelpStatusBadSignature = 8220;
inline constexpr int kHelpStatusNoTopic = 18221;
inline constexpr int kHelpStatusNotOpen = 103;
inline constexpr int kHelpStatusTopicBase = 10000; // + the DOS error of a name or topic read
// DOS errors for a file that holds less, or other, than its tables promise: a read that comes
// back short is a read fault; text that cannot be expanded in the buffer the header gives is
// invalid data.
inline constexpr int kHelpDosReadFault = 30;
inline constexpr int kHelpDosInvalidData = 13;

} // namespace brask
