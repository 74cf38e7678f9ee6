// The marker test.
#include "shell/marker_test.h"

#include "tools/error_list.h"

#include <algorithm>

namespace brask {

// Counts how many rows of compiler output a set of markers keeps as errors and words the result as
// one line. testMarkers fills a fresh error list with rows numbered from 1, at most kCaptureRows
// of them, parses it and reads the line number of the first kept row. markerTestLine chooses the
// rows, preferring the last compile to the preset's sample, and formats the counts.
MarkerTestResult testMarkers(const ConfigRecord& markers, std::span<const std::string> rows) {
    ErrorList list;
    const int count = std::min<int>(static_cast<int>(rows.size()), kCaptureRows);
    for (int r = 0; r < count; ++r)
        storeCapturedRow(list, r + 1, rows[static_cast<std::size_t>(r)]);
    parseCapturedOutput(list, markers);
    list.currentError = 1;
    MarkerTestResult result;
    result.rows = count;
    result.kept = list.errorCount;
    result.line = result.kept > 0 ? errorLineNumber(list, markers) : 0;
    return result;
}

std::string markerTestLine(const ConfigRecord& markers, std::span<const std::string> compileRows,
                           const MarkerPreset* preset) {
    std::string source;
    MarkerTestResult r;
    if (!compileRows.empty()) {
        source = "last compile";
        r = testMarkers(markers, compileRows);
    } else if (preset != nullptr) {
        source = std::string(preset->name) + " sample";
        // The span below does not own its row, so this string must live until testMarkers returns.
        const std::string sample(preset->sample);
        r = testMarkers(markers, std::span<const std::string>(&sample, 1));
    } else {
        return "Flag test: no compile yet; F2 fills the flags for a product";
    }
    std::string text = "Flag test on " + source + ": " + std::to_string(r.kept) + " of " +
                       std::to_string(r.rows) + (r.rows == 1 ? " row" : " rows") + " kept";
    if (r.kept > 0) text += r.line > 0 ? ", line " + std::to_string(r.line) : ", no line number";
    return text;
}

} // namespace brask
