// Reading and writing BRASK.MAC.
#include "macros/macro_file.h"

#include "platform/file_ops.h"
#include "platform/safe_save.h"

#include <cstring>
#include <vector>

namespace brask {

namespace {

// A file of 100 macros of 1000 keys with long names holds well under this; a longer file is read
// up to here and counts as damaged where it is cut.
constexpr std::size_t kMacroFileReadLimit = 1u << 20;

// Reads little-endian fields from the bytes, never past their end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    bool word(std::uint16_t& value) {
        if (bytes_.size() - pos_ < 2) return false;
        value = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[pos_]) |
                                           static_cast<std::uint8_t>(bytes_[pos_ + 1]) << 8);
        pos_ += 2;
        return true;
    }
    bool byte(std::uint8_t& value) {
        if (atEnd()) return false;
        value = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool text(std::size_t length, std::string& value) {
        if (bytes_.size() - pos_ < length) return false;
        value.assign(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct MacroEntry {
    std::uint16_t hotkey = 0;
    std::vector<KeyWord> keys;
    std::string name;
};

// One entry; false when it is cut short or damaged. FFFFh marks free slots and is never a
// hotkey, and the keys must be followed by their terminator.
bool readEntry(ByteReader& in, MacroEntry& entry) {
    std::uint16_t count = 0;
    if (!in.word(entry.hotkey) || entry.hotkey == kNoKey || !in.word(count)) return false;
    if (count > kMacroMaxKeys) return false;
    entry.keys.resize(count);
    for (KeyWord& key : entry.keys)
        if (!in.word(key)) return false;
    std::uint16_t terminator = 0;
    std::uint8_t length = 0;
    if (!in.word(terminator) || terminator != kNoKey || !in.byte(length)) return false;
    return in.text(length, entry.name);
}

void putWord(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

} // namespace

int loadMacroBytes(std::string_view bytes, MacroTable& table) {
    if (bytes.size() < kMacroFileSignature.size()) return kMacroFileDamaged;
    if (std::memcmp(bytes.data(), kMacroFileSignature.data(), kMacroFileSignature.size()) != 0)
        return kMacroFileBadSignature;
    table.deleteAllMacros(); // a load replaces the whole set
    ByteReader in(bytes.substr(kMacroFileSignature.size()));
    while (!in.atEnd()) {
        MacroEntry entry;
        if (!readEntry(in, entry)) return kMacroFileDamaged;
        if (table.defineMacro(entry.hotkey, entry.keys, entry.name) != kMacroDefined)
            return kMacroFileNotStored;
    }
    return 0;
}

std::string macroFileBytes(const MacroTable& table) {
    std::string out(kMacroFileSignature.begin(), kMacroFileSignature.end());
    for (int i = 0; i < kMacroSlots; ++i) {
        const MacroSlot& s = table.slot(i);
        if (!s.used()) continue;
        putWord(out, s.hotkey);
        putWord(out, static_cast<std::uint16_t>(s.keys->size()));
        for (KeyWord key : *s.keys)
            putWord(out, key);
        putWord(out, kNoKey);
        std::string_view name = s.name ? std::string_view(*s.name) : std::string_view();
        out += static_cast<char>(name.size());
        out += name;
    }
    return out;
}

int readMacroFile(const std::string& path, MacroTable& table) {
    std::string bytes;
    std::int64_t size = 0;
    if (int error = readFileBytes(path, bytes, size, kMacroFileReadLimit)) return error;
    int result = loadMacroBytes(bytes, table);
    if (result == 0 && size > static_cast<std::int64_t>(bytes.size())) return kMacroFileDamaged;
    return result;
}

int writeMacroFile(const std::string& path, const MacroTable& table) {
    return safeSave(path, macroFileBytes(table));
}

} // namespace brask
