// Writing BRASK.HLP: the nibble table chosen from the character frequencies, the compression
// with its literal escape, the buffer size that lets every topic expand in place, and the tables
// in their order.
#include "help/compiler/help_compiler.h"

#include "help/help_format.h"
#include "help/help_layout.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace brask {

namespace {

// Turns a resolved book into the bytes of the help file. The frequencies over all topics give one
// shared nibble table, and compress then packs each text with it and reports how large a buffer
// that text needs. writeHelpFile gathers these sizes, checks them against the 16-bit fields, and
// only then lays out the tables at computed places and appends the texts. Topic numbers are used
// as positions in the tables, so the book must already have passed resolveHelpBook.
struct Compressed {
    std::vector<std::uint8_t> bytes;
    std::size_t bufferNeeded = 0;
};

// The 15 most frequent bytes, the most frequent first (ties by byte value).
std::array<std::uint8_t, 16> chooseNibbles(const HelpBook& book) {
    // The counts cover the expanded text as stored, so end bytes, switches and reference numbers
    // compete for a short code as well.
    std::array<std::size_t, 256> counts{};
    for (const HelpSourceTopic& t : book.topics)
        for (std::uint8_t b : t.text)
            ++counts[b];
    std::array<int, 256> order;
    std::iota(order.begin(), order.end(), 0);
    // The stable sort starts from ascending byte values, which settles ties, so the same book
    // gives the same table each time.
    std::stable_sort(order.begin(), order.end(),
                     [&counts](int a, int b) { return counts[a] > counts[b]; });
    std::array<std::uint8_t, 16> table{};
    for (int i = 0; i < kHelpNibbleCodes; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(order[i]);
    return table;
}

// Packs the codes low nibble first and works out the smallest buffer in which the text expands
// in place: an output byte may not be written over a compressed byte still to be read.
Compressed compress(const std::vector<std::uint8_t>& text, const std::array<int, 256>& codeOf) {
    std::vector<std::uint8_t> codes;
    for (std::uint8_t b : text) {
        if (codeOf[b] >= 0) {
            codes.push_back(static_cast<std::uint8_t>(codeOf[b]));
        } else {
            // A byte outside the table costs three nibbles, the escape and then its low and high
            // half: 7Ah becomes the escape, Ah, 7h.
            codes.push_back(kHelpLiteralCode);
            codes.push_back(b & 0x0F);
            codes.push_back(b >> 4);
        }
    }
    if (codes.size() % 2 != 0) codes.push_back(0); // expands to one character past the end
    Compressed out;
    std::size_t length = codes.size() / 2;
    // Codes 3 and 5 are packed as 53h.
    for (std::size_t i = 0; i < codes.size(); i += 2)
        out.bytes.push_back(static_cast<std::uint8_t>(codes[i] | codes[i + 1] << 4));
    std::size_t written = 0;
    int pending = 0;
    // The loop replays the expansion with the packed text at the end of the buffer and the output
    // growing from its start. The buffer must at least hold the packed text.
    out.bufferNeeded = length;
    for (std::size_t j = 0; j < codes.size(); ++j) {
        // Halves of a literal are counted off before the escape test, since a half may have the
        // same value as the escape code. The second half brings pending to 0 and falls through to
        // be counted as one output byte.
        if (pending > 0) {
            --pending;
            if (pending > 0) continue;
        } else if (codes[j] == kHelpLiteralCode) {
            pending = 2;
            continue;
        }
        // The byte holding code j is still needed while its high nibble is unread.
        std::size_t firstNeeded = j / 2 + (j % 2 == 0 ? 0 : 1);
        // Output byte `written` must lie before the first packed byte still needed. Three table
        // bytes and one literal make 6 codes, so length is 3; at j = 2 the sum is 2 + 1 + 3 - 1 =
        // 5, one more than the 4 bytes of expanded text.
        out.bufferNeeded = std::max(out.bufferNeeded, written + 1 + length - firstNeeded);
        ++written;
    }
    out.bufferNeeded = std::max(out.bufferNeeded, written);
    return out;
}

// Stores the low 16 bits, low byte first; higher bits are dropped, so callers check or split
// larger values. Both bytes must already exist in f.
void putWord(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::vector<std::uint8_t> nameTable(const HelpBook& book, std::vector<std::uint16_t>& offsets,
                                    std::size_t topicCount) {
    std::vector<std::uint8_t> names;
    offsets.assign(topicCount, kHelpNoName);
    for (const HelpSourceTopic& t : book.topics) {
        if (t.name.empty()) continue;
        // The cap keeps the cast from wrapping round to a small offset; a table that long is
        // refused by writeHelpFile.
        offsets[t.number - 1u] =
            static_cast<std::uint16_t>(std::min<std::size_t>(names.size(), 0xFFFE));
        // Length and characters are stored with all bits inverted: "AB" becomes FDh BEh BDh. The
        // length fits its byte because the source reader refuses names over 127 characters.
        names.push_back(static_cast<std::uint8_t>(~t.name.size()));
        for (char c : t.name)
            names.push_back(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(c)));
    }
    return names;
}

} // namespace

bool writeHelpFile(const HelpBook& book, std::vector<std::uint8_t>& file,
                   std::vector<std::string>& errors) {
    std::size_t before = errors.size();
    // This is the highest topic number, not the number of topics: topics 1 and 5 alone give tables
    // of five entries.
    std::size_t topicCount = 0;
    for (const HelpSourceTopic& t : book.topics)
        topicCount = std::max<std::size_t>(topicCount, t.number);
    std::array<std::uint8_t, 16> nibbles = chooseNibbles(book);
    std::array<int, 256> codeOf;
    codeOf.fill(-1);
    for (int i = 0; i < kHelpNibbleCodes; ++i)
        codeOf[nibbles[static_cast<std::size_t>(i)]] = i;

    std::vector<Compressed> texts;
    std::size_t bufferSize = 1;
    int lineWidth = 0;
    for (const HelpSourceTopic& t : book.topics) {
        texts.push_back(compress(t.text, codeOf));
        bufferSize = std::max(bufferSize, texts.back().bufferNeeded);
        // Only the widest line is wanted here, so the row limit is set far beyond any real page.
        lineWidth = std::max(lineWidth, layoutHelpTopic(t.text, 1 << 20).widestLine);
    }
    if (bufferSize > 0xFFFF)
        errors.push_back("a topic needs a text buffer of " + std::to_string(bufferSize) +
                         " bytes; at most 65535 are possible: split the topic");
    std::vector<std::uint16_t> nameOffsets;
    std::vector<std::uint8_t> names = nameTable(book, nameOffsets, topicCount);
    if (names.size() > 0xFFFE) errors.push_back("the topic names fill more than 65534 bytes");
    if (topicCount > 0xFFFF || book.index.size() > 0xFFFF)
        errors.push_back("too many topics or index entries");
    // Up to here `file` is untouched, so a book refused by these checks leaves the caller's bytes
    // as they were.
    if (errors.size() != before) return false;

    std::size_t indexWidth = 0;
    for (std::uint16_t entry : book.index)
        for (const HelpSourceTopic& t : book.topics)
            if (t.number == entry) indexWidth = std::max(indexWidth, t.name.size());

    // With 3 topic numbers, 10 bytes of names and 2 index entries the directory starts 6 + 10 + 4
    // = 20 bytes after the header.
    std::size_t directory = kHelpHeaderSize + 2 * topicCount + names.size() + 2 * book.index.size();
    std::size_t textStart = directory + kHelpDirectoryEntrySize * topicCount;
    file.assign(textStart, 0);
    std::copy(std::begin(kHelpSignature), std::end(kHelpSignature), file.begin());
    putWord(file, kHelpOffTopicCount, static_cast<std::uint32_t>(topicCount));
    putWord(file, kHelpOffBufferSize, static_cast<std::uint32_t>(bufferSize));
    putWord(file, kHelpOffIndexCount, static_cast<std::uint32_t>(book.index.size()));
    putWord(file, kHelpOffNameTableSize, static_cast<std::uint32_t>(names.size()));
    file[kHelpOffIndexWidth] = static_cast<std::uint8_t>(std::min<std::size_t>(indexWidth, 255));
    file[kHelpOffLineWidth] = static_cast<std::uint8_t>(std::min(lineWidth, 255));
    std::copy(nibbles.begin(), nibbles.end(), file.begin() + kHelpOffNibbleTable);
    for (std::size_t t = 0; t < topicCount; ++t)
        putWord(file, kHelpHeaderSize + 2 * t, nameOffsets[t]);
    std::copy(names.begin(), names.end(),
              file.begin() + static_cast<std::ptrdiff_t>(kHelpHeaderSize + 2 * topicCount));
    // The index ends where the directory begins, so its start is counted back from there.
    for (std::size_t i = 0; i < book.index.size(); ++i)
        putWord(file, directory - 2 * book.index.size() + 2 * i, book.index[i]);
    // Numbers without a topic keep FFFFh in both offset words and the length 0 from the zero fill.
    // The 6 must agree with kHelpDirectoryEntrySize.
    for (std::size_t t = 0; t < topicCount; ++t) {
        putWord(file, directory + 6 * t, 0xFFFF);
        putWord(file, directory + 6 * t + 2, 0xFFFF);
    }
    // texts[i] belongs to topics[i], as both are in book order. The texts follow in that order
    // too, while the directory goes by number.
    for (std::size_t i = 0; i < book.topics.size(); ++i) {
        const std::vector<std::uint8_t>& bytes = texts[i].bytes;
        if (bytes.size() > 0xFFFF) {
            errors.push_back(book.topics[i].where + ": topic too long for the file");
            return false;
        }
        std::size_t entry = directory + 6 * (book.topics[i].number - 1u);
        // The offset is read before the text is appended, so it is where the text will begin.
        // Offset 70000 (11170h) is stored as the words 1170h and 0001h.
        std::uint32_t offset = static_cast<std::uint32_t>(file.size());
        putWord(file, entry, offset & 0xFFFF);
        putWord(file, entry + 2, offset >> 16);
        putWord(file, entry + 4, static_cast<std::uint32_t>(bytes.size()));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return true;
}

} // namespace brask
