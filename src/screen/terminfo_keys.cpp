// Function-key sequences from the terminfo entry and the numbering rules of terminal families.
#include "screen/terminfo_keys.h"

#include "screen/key_decoder_table.h"
#include "screen/renderer.h"

#include <algorithm>

namespace brask {
namespace {

// Turns a terminfo entry's function-key capabilities into F keys with modifiers: the terminal's
// name picks a numbering rule, the rule maps each capability number to a key, and when two
// capabilities share a sequence the lower number keeps it.
constexpr int kTerminfoFunctionKeys = 63;

bool keyFor(int n, FunctionKeyNumbering numbering, TerminalFunctionKey& key) {
    if (numbering == FunctionKeyNumbering::RxvtShiftAddsTen) {
        if (n <= 12) {
            key.number = n;
        } else if (n <= 22) {
            key.number = n - 10;
            key.mods = kModShift;
        } else {
            // This rule names no key above kf22 (Shift-F12), so the caller drops the capability.
            return false;
        }
        return true;
    }
    // Indexed by (n - 1) / 12: kf63 reaches index 5, the last one. Numbers above 72 would read
    // past the end.
    static constexpr std::uint8_t kGroups[] = {
        0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt, kModAlt | kModShift};
    // For kf30, 29 % 12 + 1 is 6 and 29 / 12 is 2: Ctrl-F6.
    key.number = (n - 1) % 12 + 1;
    key.mods = kGroups[(n - 1) / 12];
    return true;
}

} // namespace

FunctionKeyNumbering functionKeyNumbering(std::string_view termName) {
    return termName.starts_with("rxvt") ? FunctionKeyNumbering::RxvtShiftAddsTen
                                        : FunctionKeyNumbering::TwelvePerModifier;
}

std::vector<TerminalFunctionKey> functionKeysFromEntry(const std::vector<std::string>& kf,
                                                       FunctionKeyNumbering numbering) {
    std::vector<TerminalFunctionKey> keys;
    int count = std::min<int>(static_cast<int>(kf.size()), kTerminfoFunctionKeys);
    for (int n = 1; n <= count; ++n) {
        const std::string& bytes = kf[static_cast<std::size_t>(n - 1)];
        // A lone ESC is refused too, since it has fewer than two bytes.
        if (bytes.size() < 2 || bytes[0] != '\x1b') continue;
        bool taken = std::any_of(keys.begin(), keys.end(),
                                 [&](const TerminalFunctionKey& k) { return k.bytes == bytes; });
        TerminalFunctionKey key;
        key.bytes = bytes;
        if (!taken && keyFor(n, numbering, key)) keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<TerminalFunctionKey> currentTerminalFunctionKeys(std::string_view termName) {
    std::vector<std::string> kf;
    // Absent capabilities are pushed as well, because a sequence's position in the vector gives
    // its key number.
    for (int n = 1; n <= kTerminfoFunctionKeys; ++n)
        kf.push_back(Renderer::capability(("kf" + std::to_string(n)).c_str()));
    return functionKeysFromEntry(kf, functionKeyNumbering(termName));
}

} // namespace brask
