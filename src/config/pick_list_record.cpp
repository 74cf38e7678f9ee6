// The recent-files list, its rules and its stored record.
#include "config/pick_list_record.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "platform/safe_save.h"

#include <algorithm>

namespace brask {

namespace {

void putLine(std::string& bytes, std::size_t offset, std::uint16_t line) {
    bytes[offset] = static_cast<char>(line & 0xFF);
    bytes[offset + 1] = static_cast<char>(line >> 8);
}

std::uint16_t lineAt(std::string_view bytes, std::size_t offset) {
    if (offset + 2 > bytes.size()) return 1;
    // Both bytes go through an unsigned type first; a plain char of 0x80 or above could be
    // negative and would spoil the combined number.
    auto lo = static_cast<std::uint8_t>(bytes[offset]);
    auto hi = static_cast<std::uint8_t>(bytes[offset + 1]);
    std::uint16_t line = static_cast<std::uint16_t>(lo | hi << 8);
    return line == 0 ? 1 : line;
}

// Moves entries first..last-1 one place down (to first+1..last), with their lines.
void shiftDown(PickListRecord& list, int first, int last) {
    // Runs from the bottom up so that each entry is read before it is overwritten: with first 1
    // and last 3, entry 2 goes to 3, then 1 to 2. Entry `first` is left with a moved-from name and
    // its old line, so the caller must fill both.
    for (int k = last; k > first; --k) {
        list.pickNames[k - 1] = std::move(list.pickNames[k - 2]);
        list.pickLines[k - 1] = list.pickLines[k - 2];
    }
}

} // namespace

int PickListRecord::find(std::string_view fullName) const {
    for (int k = 1; k <= pickCount; ++k)
        if (name(k) == fullName) return k;
    return 0;
}

void noteFile(PickListRecord& list, std::string_view fullName) {
    if (fullName.empty()) return;
    int found = list.find(fullName);
    if (found == 1) return;
    if (found == 0) {
        // With four entries last is 5 and the list grows; with nine it stays 9, and the shift
        // overwrites the ninth.
        int last = std::min<int>(list.pickCount + 1, kPickListMax);
        shiftDown(list, 1, last);
        list.pickNames[0] = std::string(fullName);
        list.pickLines[0] = 1;
        list.pickCount = static_cast<std::uint8_t>(last);
        return;
    }
    // Name and line are taken out before the shift, which writes over this very slot.
    std::string name = std::move(list.pickNames[found - 1]);
    std::uint16_t line = list.pickLines[found - 1];
    shiftDown(list, 1, found);
    list.pickNames[0] = std::move(name);
    list.pickLines[0] = line;
}

void rememberLine(PickListRecord& list, std::string_view fullName, int line) {
    int found = list.find(fullName);
    if (found == 0) return;
    // Clamped before the cast: 70000 is kept as 65535, where a bare cast would wrap it to 4464.
    list.pickLines[found - 1] = static_cast<std::uint16_t>(std::clamp(line, 1, 0xFFFF));
}

std::string pickListBytes(const PickListRecord& list) {
    std::string bytes(kPickListRecordSize, '\0');
    int stored = 0;
    for (int k = 1; k <= std::min<int>(list.pickCount, kPickListMax); ++k) {
        std::string_view name = list.name(k);
        // A skipped name does not advance `stored`, so no empty field is left in the middle, at
        // which pickListFromBytes would stop. If the second of three names is too long, the third
        // is written at offset 86.
        if (name.empty() || name.size() > kPickNameCapacity) continue;
        std::size_t at = kPickNameStride * static_cast<std::size_t>(stored);
        bytes[at] = static_cast<char>(name.size());
        bytes.replace(at + 1, name.size(), name);
        putLine(bytes, kPickLinesOffset + 2 * static_cast<std::size_t>(stored),
                list.pickLines[k - 1]);
        ++stored;
    }
    bytes[kPickCountOffset] = static_cast<char>(stored);
    return bytes;
}

PickListRecord pickListFromBytes(std::string_view bytes) {
    PickListRecord list;
    if (bytes.size() <= kPickCountOffset) return list;
    bytes = bytes.substr(0, kPickListRecordSize);
    // At most nine fields are read, and the ninth ends at offset 688 + 85 = 773, below the count
    // byte. The size check above therefore covers every name; only the lines can be missing, which
    // lineAt handles.
    int count = std::min<int>(static_cast<std::uint8_t>(bytes[kPickCountOffset]), kPickListMax);
    int taken = 0;
    for (int k = 1; k <= count; ++k) {
        std::size_t at = kPickNameStride * static_cast<std::size_t>(k - 1);
        std::size_t length = static_cast<std::uint8_t>(bytes[at]);
        if (length == 0 || length > kPickNameCapacity) break;
        list.pickNames[k - 1] = std::string(bytes.substr(at + 1, length));
        list.pickLines[k - 1] =
            lineAt(bytes, kPickLinesOffset + 2 * static_cast<std::size_t>(k - 1));
        taken = k;
    }
    list.pickCount = static_cast<std::uint8_t>(taken);
    return list;
}

std::string pickListPath(std::string_view homeDirectory) {
    return joinPath(homeDirectory, kPickFileName);
}

int loadPickList(const std::string& path, PickListRecord& list) {
    std::string bytes;
    std::int64_t fileSize = 0;
    // Emptied before the read, so that a failure does not leave the caller's earlier entries
    // standing.
    list = PickListRecord{};
    if (int error = readFileBytes(path, bytes, fileSize, kPickListRecordSize)) return error;
    list = pickListFromBytes(bytes);
    return 0;
}

int savePickList(const std::string& path, const PickListRecord& list) {
    return saveIfChanged(path, pickListBytes(list));
}

} // namespace brask
