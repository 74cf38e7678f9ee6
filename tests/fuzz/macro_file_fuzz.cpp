// The checks of one macro file fuzz step.
#include "macro_file_fuzz.h"

#include "macros/macro_file.h"

#include <string_view>

namespace brask {

namespace {

// A fault in the loaded table: a count out of range, a free hotkey in use, a name too long.
std::string checkTable(const MacroTable& table) {
    for (int i = 0; i < kMacroSlots; ++i) {
        const MacroSlot& s = table.slot(i);
        // Unused slots are passed over before their keys are dereferenced.
        if (!s.used()) continue;
        if (s.hotkey == kNoKey) return "a macro under FFFFh";
        if (s.keys->empty() || s.keys->size() > static_cast<std::size_t>(kMacroMaxKeys))
            return "a macro of " + std::to_string(s.keys->size()) + " keys";
        if (s.name && (s.name->empty() || s.name->size() > kMacroMaxName)) return "a bad name";
        // Comparing only with earlier slots meets each pair once and never sets a slot against
        // itself.
        for (int j = 0; j < i; ++j)
            if (table.slot(j).used() && table.slot(j).hotkey == s.hotkey) return "a hotkey twice";
    }
    return {};
}

} // namespace

std::string fuzzMacroFileOnce(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MacroTable table;
    // A macro is already in the table before loading, so a refused file that clears or replaces it
    // can be noticed.
    table.defineMacro(0x8100, std::vector<KeyWord>{'z'}, "before");
    int result = loadMacroBytes(bytes, table);
    if (result != 0 && result != kMacroFileDamaged && result != kMacroFileNotStored &&
        result != kMacroFileBadSignature)
        return "result " + std::to_string(result);
    // Only a bad signature or an input shorter than the signature must leave the table as it was.
    // The other failure codes carry no such demand, but the table they leave still has to pass the
    // checks below.
    bool untouched = result == kMacroFileBadSignature || size < kMacroFileSignature.size();
    if (untouched && (table.count() != 1 || !table.find(0x8100)))
        return "a refused file changed the table";
    if (std::string fault = checkTable(table); !fault.empty()) return fault;
    std::string written = macroFileBytes(table);
    MacroTable again;
    if (loadMacroBytes(written, again) != 0) return "written bytes do not load";
    // The second table started empty, so equal bytes show that the written form alone carries
    // everything the writer puts out.
    if (macroFileBytes(again) != written) return "written bytes do not load to the same table";
    return {};
}

} // namespace brask
