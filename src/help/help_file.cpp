// The BRASK.HLP reader: header, tables, names and the expansion of topic texts, all over the
// file's bytes in memory with every offset checked against their end.
#include "help/help_file.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"

#include <algorithm>
#include <cstring>

namespace brask {

namespace {

// A help file larger than this is not a help file this program wrote: offsets are 32-bit but
// the tables and texts of thousands of topics fit in a few megabytes.
constexpr std::size_t kMaxHelpFileSize = 64u << 20;

// Little-endian, so the bytes 34 12 give 1234h. Nothing is checked here: the caller must already
// know that at and at + 1 lie inside b.
std::uint16_t word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The low word comes first. Each half is widened to 32 unsigned bits before the shift, so a high
// word of FFFFh cannot overflow an int and FFFFFFFFh comes out equal to kHelpNoText.
std::uint32_t dword(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(word(b, at)) | static_cast<std::uint32_t>(word(b, at + 2))
                                                         << 16;
}

// Subtracts instead of testing at + length, which could wrap round for large values read from a
// file; the first test keeps size - at from going below zero. An empty range at the very end fits:
// 34, 34, 0 gives true.
bool fits(std::size_t size, std::size_t at, std::size_t length) {
    return at <= size && length <= size - at;
}

} // namespace

// The signature is tested before the length, so a file of under 4 bytes is a bad signature and one
// of 4 to 33 bytes a read fault. After both tests the fixed offsets need no check of their own:
// the last field, 16 bytes at 18, ends exactly at 34. On failure the header is left as it was.
int parseHelpHeader(std::span<const std::uint8_t> bytes, HelpFileHeader& header) {
    if (bytes.size() < sizeof kHelpSignature ||
        std::memcmp(bytes.data(), kHelpSignature, sizeof kHelpSignature) != 0)
        return kHelpStatusBadSignature;
    if (bytes.size() < kHelpHeaderSize) return kHelpDosReadFault;
    header.topicCount = word(bytes, kHelpOffTopicCount);
    header.bufferSize = word(bytes, kHelpOffBufferSize);
    header.indexCount = word(bytes, kHelpOffIndexCount);
    header.nameTableSize = word(bytes, kHelpOffNameTableSize);
    header.indexWidth = bytes[kHelpOffIndexWidth];
    header.lineWidth = bytes[kHelpOffLineWidth];
    std::copy_n(bytes.begin() + kHelpOffNibbleTable, 16, header.nibbles.begin());
    return 0;
}

std::string decodeHelpName(std::span<const std::uint8_t> nameTable, std::uint16_t offset) {
    if (offset == kHelpNoName || offset >= nameTable.size()) return {};
    // The complement is made as an int, so the cast brings it back to eight bits. A first byte of
    // FBh gives 04h, a name of four characters; 7Bh gives 84h, and the mask makes that four too.
    std::size_t length = static_cast<std::uint8_t>(~nameTable[offset]) & 0x7F;
    // Cannot wrap, because offset is known to be below the table's size.
    length = std::min(length, nameTable.size() - offset - 1);
    std::string name(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        name[i] = static_cast<char>(~nameTable[offset + 1 + i]);
    return name;
}

int expandHelpText(std::span<const std::uint8_t> compressed,
                   const std::array<std::uint8_t, 16>& nibbles, std::uint16_t bufferSize,
                   std::vector<std::uint8_t>& text) {
    text.clear();
    // Also keeps the subtraction for readAt from wrapping.
    if (compressed.size() > bufferSize) return kHelpDosInvalidData;
    // The compressed bytes stand at the buffer's end; an output byte may only be written over
    // bytes the expansion has already taken.
    std::size_t readAt = bufferSize - compressed.size();
    int pending = 0; // codes still wanted for a literal (2, 1) or 0
    std::uint8_t literal = 0;
    // The low half of each byte is the earlier code. With the bytes 1Fh 04h the codes are 15, 1,
    // 4, 0: 15 starts a literal, 1 and 4 make 1 + 16 * 4 = 41h, and 0 gives nibbles[0]. A literal
    // may straddle bytes, so pending and literal live outside the loop.
    for (std::size_t i = 0; i < compressed.size(); ++i) {
        std::uint8_t byte = compressed[i];
        ++readAt; // the byte is taken: its place may be written
        for (int half = 0; half < 2; ++half) {
            std::uint8_t code = half == 0 ? (byte & 0x0F) : (byte >> 4);
            int out = -1;
            if (pending == 2) {
                literal = code;
                pending = 1;
            } else if (pending == 1) {
                out = literal + 16 * code;
                pending = 0;
            } else if (code == kHelpLiteralCode) {
                pending = 2;
            } else {
                out = nibbles[code];
            }
            if (out < 0) continue;
            // For a buffer of 10 and 4 compressed bytes readAt starts at 6 and is 7 once the first
            // byte is taken, so seven output bytes may stand by then. After the last byte readAt
            // equals bufferSize, which makes this the check of the buffer's end as well.
            if (text.size() >= readAt) return kHelpDosInvalidData;
            text.push_back(static_cast<std::uint8_t>(out));
        }
    }
    return 0;
}

// ---- HelpFile -------------------------------------------------------------------------------

int HelpFile::open(const std::string& path) {
    close();
    std::string data;
    std::int64_t size = 0;
    // One byte more than the limit is asked for, so that a file that is too large shows itself by
    // its size below instead of passing as a cut one.
    int status = readFileBytes(path, data, size, kMaxHelpFileSize + 1);
    if (status == dosFileNotFound || status == dosPathNotFound) return kHelpStatusNotFound;
    if (status != 0) return status;
    if (data.size() > kMaxHelpFileSize) return kHelpStatusNoMemory;
    bytes_.assign(data.begin(), data.end());
    path_ = path;
    return takeBytes();
}

// The bytes are copied, so the caller's span need not outlive the call. It must not view this
// object's own bytes, which close() drops first.
int HelpFile::openBytes(std::span<const std::uint8_t> bytes) {
    close();
    if (bytes.size() > kMaxHelpFileSize) return kHelpStatusNoMemory;
    bytes_.assign(bytes.begin(), bytes.end());
    path_.clear();
    return takeBytes();
}

// Shared end of open() and openBytes(), with bytes_ already filled. open_ is set only after the
// header has passed; on a failure close() drops the bytes again, so the readers answer
// kHelpStatusNotOpen.
int HelpFile::takeBytes() {
    int status = parseHelpHeader(bytes_, header_);
    if (status == 0 && header_.bufferSize == 0 && header_.topicCount != 0)
        status = kHelpStatusNoMemory; // no text buffer can be made
    if (status != 0) {
        close();
        return status;
    }
    open_ = true;
    return 0;
}

void HelpFile::close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    header_ = {};
    open_ = false;
}

// Follows from the header's counts alone and may lie past the end of a short file, so callers
// check it with fits(). With 3 topics, 20 name bytes and 2 index entries it is 34 + 6 + 20 + 4 =
// 64.
std::size_t HelpFile::directoryStart() const {
    return kHelpHeaderSize + 2u * header_.topicCount + header_.nameTableSize +
           2u * header_.indexCount;
}

int HelpFile::readTables(HelpTables& tables) const {
    tables = {};
    if (!open_) return kHelpStatusNotOpen;
    // One check covers all three tables, since they stand one after another up to the directory;
    // the loops below rely on it.
    if (!fits(bytes_.size(), kHelpHeaderSize, directoryStart() - kHelpHeaderSize))
        return kHelpDosReadFault;
    std::span<const std::uint8_t> b(bytes_);
    std::size_t at = kHelpHeaderSize;
    for (int t = 0; t < header_.topicCount; ++t, at += 2)
        tables.nameOffsets.push_back(word(b, at));
    tables.names.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + header_.nameTableSize));
    at += header_.nameTableSize;
    for (int i = 0; i < header_.indexCount; ++i, at += 2)
        tables.index.push_back(word(b, at));
    return 0;
}

int HelpFile::topicName(std::uint16_t topic, std::string& name) const {
    name.clear();
    if (!open_) return kHelpStatusNotOpen;
    if (topic < 1 || topic > header_.topicCount) return kHelpStatusNoTopic;
    // Topics count from 1: the offset of topic 1 is at 34, that of topic 3 at 38.
    std::size_t at = kHelpHeaderSize + 2u * (topic - 1u);
    if (!fits(bytes_.size(), at, 2)) return kHelpStatusTopicBase + kHelpDosReadFault;
    std::uint16_t offset = word(bytes_, at);
    if (offset == kHelpNoName) return 0;
    std::size_t table = kHelpHeaderSize + 2u * header_.topicCount;
    if (offset >= header_.nameTableSize || !fits(bytes_.size(), table + offset, 1))
        return kHelpStatusTopicBase + kHelpDosReadFault;
    // In a file that ends inside the name table, names that are wholly present can still be read.
    // The fits() above has shown that table is not past the end.
    std::size_t room = std::min<std::size_t>(header_.nameTableSize, bytes_.size() - table);
    std::span<const std::uint8_t> names(bytes_.data() + table, room);
    std::size_t length = static_cast<std::uint8_t>(~names[offset]) & 0x7F;
    // decodeHelpName would quietly cut a name at the table's end; here such a name is an error, so
    // the length is worked out beforehand.
    if (!fits(names.size(), offset + 1u, length)) return kHelpStatusTopicBase + kHelpDosReadFault;
    name = decodeHelpName(names, offset);
    return 0;
}

int HelpFile::readTopic(std::uint16_t topic, std::vector<std::uint8_t>& text) const {
    text.clear();
    if (!open_) return kHelpStatusNotOpen;
    if (topic < 1 || topic > header_.topicCount) return kHelpStatusNoTopic;
    std::size_t entry = directoryStart() + kHelpDirectoryEntrySize * (topic - 1u);
    if (!fits(bytes_.size(), entry, kHelpDirectoryEntrySize))
        return kHelpStatusTopicBase + kHelpDosReadFault;
    std::uint32_t offset = dword(bytes_, entry);
    std::uint16_t length = word(bytes_, entry + 4);
    // Must come before the range check, which would turn a topic without text into a read fault.
    if (offset == kHelpNoText) return kHelpStatusNoTopic;
    if (!fits(bytes_.size(), offset, length)) return kHelpStatusTopicBase + kHelpDosReadFault;
    int status = expandHelpText(std::span(bytes_).subspan(offset, length), header_.nibbles,
                                header_.bufferSize, text);
    // Text that does not expand within the buffer comes out as 10000 + 13 = 10013.
    return status == 0 ? 0 : kHelpStatusTopicBase + status;
}

} // namespace brask
