// The marker test of SET UP: what a set of error markers makes of a compile's screen rows, read
// with the same parser the compile command uses, and the line of text that shows it.
#pragma once

#include "config/config_record.h"
#include "config/marker_presets.h"

#include <span>
#include <string>

namespace brask {

struct MarkerTestResult {
    int rows = 0; // rows tested
    int kept = 0; // rows the markers keep as error rows
    int line = 0; // the line number read from the first kept row, 0 for none
};

// Runs the error parser with the record's four markers over at most 25 rows.
MarkerTestResult testMarkers(const ConfigRecord& markers, std::span<const std::string> rows);

// The test line: over the last compile's rows when there are any, else over the message row of
// the preset (when one is chosen), else a hint.
std::string markerTestLine(const ConfigRecord& markers, std::span<const std::string> compileRows,
                           const MarkerPreset* preset);

} // namespace brask
