// Ready-made error markers for the language tools BRASK users run most: the four marker texts
// that pick a tool's error rows and their line numbers out of its output, the default extension
// of the tool's sources, and a message row of the kind the tool prints, so that SET UP can fill
// the markers with one key and show at once what they keep.
#pragma once

#include "config/config_record.h"

#include <span>
#include <string_view>

namespace brask {

struct MarkerPreset {
    std::string_view name; // as SET UP shows it
    std::string_view beginErrorFlag1;
    std::string_view beginErrorFlag2;
    std::string_view errorLineFlag1;
    std::string_view errorLineFlag2;
    std::string_view defaultExt; // given only to a record without a default extension
    std::string_view sample;     // a message row of the tool that the markers keep
    int sampleLine;              // the source line that row names
};

// The Linux tools first (nasm, gcc, tcc, fpc), then the five DOS products the installer knows,
// with the markers the installer writes for them.
std::span<const MarkerPreset> markerPresets();

// The preset whose four markers the record holds now (compared as stored), or -1.
int matchingMarkerPreset(const ConfigRecord& record);

// The preset after `current`, wrapping round; the first after -1 (none). nasm, gcc and tcc share
// their markers, so the one chosen last is kept by the caller rather than found again.
int nextMarkerPreset(int current);

// The four markers of the preset go into the record, and its default extension when the record
// has none.
void applyMarkerPreset(const MarkerPreset& preset, ConfigRecord& record);

} // namespace brask
