// The BRASK.HLP reader: the header, the name offsets and the name table with complemented bytes,
// the topic index, the topic directory and the nibble-compressed topic texts. The file's bytes
// are held in memory once it is open (from disk, or the copy built into the program), and every
// read is checked against their end, so a damaged file gives a status number and nothing is read
// out of bounds.
#pragma once

#include "help/help_format.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brask {

struct HelpFileHeader {
    std::uint16_t topicCount = 0;
    std::uint16_t bufferSize = 0;
    std::uint16_t indexCount = 0;
    std::uint16_t nameTableSize = 0;
    std::uint8_t indexWidth = 0; // the longest name the index shows
    std::uint8_t lineWidth = 0;  // the widest topic line
    std::array<std::uint8_t, 16> nibbles{};
};

// The tables read when the index is shown.
struct HelpTables {
    std::vector<std::uint16_t> nameOffsets; // per topic, kHelpNoName for none
    std::vector<std::uint8_t> names;        // the name table as stored
    std::vector<std::uint16_t> index;       // topic numbers in the order shown
};

// Reads the header from the first bytes of a file: 0, kHelpStatusBadSignature, or a read fault
// when the file ends inside the header.
int parseHelpHeader(std::span<const std::uint8_t> bytes, HelpFileHeader& header);

// The name at an offset of the name table: its length is the complement of the first byte (low
// 7 bits), its characters the complements of the following bytes; cut at the table's end.
std::string decodeHelpName(std::span<const std::uint8_t> nameTable, std::uint16_t offset);

// Expands compressed text in a buffer of bufferSize bytes as the viewer does: the compressed
// bytes are put at the buffer's end and expanded from its start. The expanded bytes (up to and
// including the end marker, or all the expansion gave) go to `text`. Fails with invalid data
// when the compressed text is longer than the buffer or the expansion would overwrite
// compressed bytes not yet read or run past the buffer.
int expandHelpText(std::span<const std::uint8_t> compressed,
                   const std::array<std::uint8_t, 16>& nibbles, std::uint16_t bufferSize,
                   std::vector<std::uint8_t>& text);

class HelpFile {
public:
    // Opens a file by name and reads it whole: 2 when it does not exist, the DOS error when it
    // cannot be read, then the header checks.
    int open(const std::string& path);
    // Takes the bytes of a help file (the copy built into the program).
    int openBytes(std::span<const std::uint8_t> bytes);
    void close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }
    const HelpFileHeader& header() const { return header_; }

    // The three tables: 0, kHelpStatusNotOpen, or a read fault when the file ends inside them.
    int readTables(HelpTables& tables) const;
    // The name of topic t (1..NT); empty for a topic without a name. Status 0, 103, 18221 for a
    // number out of range, 10000 + a read fault when the name lies past the file's end.
    int topicName(std::uint16_t topic, std::string& name) const;
    // The expanded text of topic t, ending with its 00h: 0, 103, 18221 (out of range or no
    // text), or 10000 + a DOS error for a read past the end or text the buffer cannot hold.
    int readTopic(std::uint16_t topic, std::vector<std::uint8_t>& text) const;

private:
    int takeBytes();
    std::size_t tablesStart() const { return kHelpHeaderSize; }
    std::size_t directoryStart() const;

    std::vector<std::uint8_t> bytes_;
    HelpFileHeader header_;
    std::string path_;
    bool open_ = false;
};

} // namespace brask
