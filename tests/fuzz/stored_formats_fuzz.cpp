// The checks of the stored-format fuzz steps: no read past the input, the text's bytes kept, the
// limits of each record respected, and what is read written back to bytes that read the same.
#include "stored_formats_fuzz.h"

#include "config/config_record.h"
#include "config/exe_block_file.h"
#include "config/exe_config_block.h"
#include "config/pick_list_record.h"
#include "editor/editor_files.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace brask {

namespace {

std::string_view asBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The loader at a limit chosen by the first byte (small limits reach the cut paths quickly).
constexpr std::size_t kLimits[] = {0, 1, 2, 7, 64, 4096, 65518};

} // namespace

std::string fuzzTextFileOnce(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    std::size_t limit = kLimits[data[0] % std::size(kLimits)];
    bool truncate = data[0] & 0x80;
    std::string_view file = asBytes(data + 1, size - 1);
    FittedText fitted = FitFileToBuffer(file, limit, truncate);
    if (fitted.style != detectLineEnds(file)) return "the style differs from the detection";
    if (fitted.tooLarge && !truncate) return fitted.text.empty() ? "" : "text of a refused file";
    if (fitted.text.size() > limit) return "the text passes the limit";
    std::string whole = toBufferText(file, fitted.style);
    if (whole.compare(0, fitted.text.size(), fitted.text) != 0) return "the text is not the file's";
    if (fitted.tooLarge) return {};
    // A whole text is the file: a DOS file byte for byte (a final end mark at the limit aside),
    // a Linux file once its line ends are turned back (a Ctrl-Z at its very end is the buffer's
    // end mark, which a Linux file is written without).
    std::string back = toFileBytes(fitted.text, fitted.style);
    bool endMarkDropped = fitted.text.size() + 1 == whole.size();
    bool linuxEndMark = fitted.style == LineEndStyle::linuxText && !file.empty() &&
                        file.back() == '\x1a' && back == file.substr(0, file.size() - 1);
    if (back != file && !endMarkDropped && !linuxEndMark)
        return "saving the whole text changes the file";
    return {};
}

std::string fuzzConfigFileOnce(const std::uint8_t* data, std::size_t size) {
    if (size < kConfigRecordSize) return {}; // a short file is refused before the record is read
    ConfigRecord record{};
    configRecordFromBytes(asBytes(data, kConfigRecordSize), record);
    std::string once = configRecordBytes(record);
    if (once.size() != kConfigRecordSize) return "the record is not 683 bytes";
    ConfigRecord again{};
    configRecordFromBytes(once, again);
    if (configRecordBytes(again) != once) return "the written record reads differently";
    EditorSettings settings = applyEditorOptions(record);
    (void)settings;
    return {};
}

std::string fuzzSettingsBlockOnce(const std::uint8_t* data, std::size_t size) {
    // The block is found by its label anywhere in the program file and taken only whole.
    static const std::uint8_t kLabel[] = {'T', 'O', 'V', 'A', 'K'};
    long at = findBytes(data, size, kLabel, sizeof kLabel);
    if (at >= 0 && static_cast<std::size_t>(at) + sizeof kLabel > size) return "label past the end";
    ExeConfigBlock block{};
    std::size_t from = at < 0 ? 0 : static_cast<std::size_t>(at);
    std::size_t length = std::min(size - from, kExeConfigBlockSize);
    bool taken = blockFromBytes(asBytes(data + from, length), block);
    if (taken && length != kExeConfigBlockSize) return "a block shorter than its size was taken";
    if (taken) {
        ExeConfigBlock copy{};
        std::memcpy(&copy, &block, sizeof block);
        if (!blockFromBytes(asBytes(reinterpret_cast<const std::uint8_t*>(&copy), sizeof copy),
                            block))
            return "a taken block does not read again";
    }
    return {};
}

std::string fuzzPickListOnce(const std::uint8_t* data, std::size_t size) {
    PickListRecord list = pickListFromBytes(asBytes(data, size));
    if (list.pickCount > kPickListMax) return "more than nine entries";
    for (int i = 1; i <= list.pickCount; ++i) {
        if (list.name(i).empty()) return "an empty name in the list";
        if (list.name(i).size() + 1 > kPickNameStride) return "a name longer than its field";
        if (list.line(i) < 1) return "a line below 1";
    }
    std::string written = pickListBytes(list);
    if (written.size() != 881) return "the record is not 881 bytes";
    PickListRecord again = pickListFromBytes(written);
    if (pickListBytes(again) != written) return "the written list reads differently";
    return {};
}

} // namespace brask
