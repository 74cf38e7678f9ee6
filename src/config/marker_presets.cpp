// The marker presets.
#include "config/marker_presets.h"

#include <array>

namespace brask {

namespace {

// Linux tools print "file:line:" (nasm, gcc, tcc) or "file(line,column)" (fpc); the line number
// follows the first colon or the opening parenthesis, read forwards. Warnings are kept too, as
// the DOS products' markers keep them. The Linux extensions are in small letters: gcc takes a
// file ending in ".C" for C++.
constexpr std::array<MarkerPreset, 9> kPresets = {{
    {"nasm", "ERROR", "WARNI", ":", "", "asm", "prog.asm:12: error: symbol `count' not defined",
     12},
    {"gcc", "ERROR", "WARNI", ":", "", "c",
     "prog.c:12:5: error: 'count' undeclared (first use in this function)", 12},
    {"tcc", "ERROR", "WARNI", ":", "", "c", "prog.c:12: error: 'count' undeclared", 12},
    {"fpc", "ERROR", "WARNI", "(", "", "pas",
     "prog.pas(12,5) Error: Identifier not found \"count\"", 12},
    {"TPC (DOS)", "ERROR", "WARNI", "(", "", "PAS", "PROG.PAS(12): Error 3: Unknown identifier.",
     12},
    {"TASM (DOS)", "**", "WARNI", "(", "", "ASM", "**Error** PROG.ASM(12) Undefined symbol: COUNT",
     12},
    // The number stands before the colon ("/B"); the colon of the drive is passed over.
    {"TCC (DOS)", "ERROR", "WARNI", ":", "/B", "C",
     "Error C:\\PROG.C 12: Undefined symbol 'count' in function main", 12},
    {"MASM (DOS)", "**", "WARNI", "(", "", "ASM",
     "**Error** PROG.ASM(12): Symbol not defined: COUNT", 12},
    {"WASM (DOS)", "ERROR", "WARNI", "(", "", "ASM",
     "PROG.ASM(12): Error! E029: Symbol COUNT is not defined", 12},
}};

} // namespace

std::span<const MarkerPreset> markerPresets() {
    return kPresets;
}

int matchingMarkerPreset(const ConfigRecord& record) {
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        const MarkerPreset& p = kPresets[i];
        if (record.beginErrorFlag1.view() == p.beginErrorFlag1 &&
            record.beginErrorFlag2.view() == p.beginErrorFlag2 &&
            record.errorLineFlag1.view() == p.errorLineFlag1 &&
            record.errorLineFlag2.view() == p.errorLineFlag2)
            return static_cast<int>(i);
    }
    return -1;
}

int nextMarkerPreset(int current) {
    if (current < 0) return 0;
    return (current + 1) % static_cast<int>(kPresets.size());
}

void applyMarkerPreset(const MarkerPreset& preset, ConfigRecord& record) {
    record.beginErrorFlag1.set(preset.beginErrorFlag1);
    record.beginErrorFlag2.set(preset.beginErrorFlag2);
    record.errorLineFlag1.set(preset.errorLineFlag1);
    record.errorLineFlag2.set(preset.errorLineFlag2);
    if (record.defaultExt.empty()) record.defaultExt.set(preset.defaultExt);
}

} // namespace brask
