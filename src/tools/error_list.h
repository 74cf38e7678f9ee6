// The error list of the last compile: the 25 screen rows a tool left behind, reduced to the rows
// that carry the configured error markers, and the source line number read out of each. Pure data
// and text work over the options record's four marker texts; no screen, no shell, so the setup
// dialogs can test markers live and the installer can prove a compiler's markers with it.
#pragma once

#include "config/config_record.h"
#include "config/stored_string.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace brask {

inline constexpr int kCaptureRows = 25;    // screen rows 1..25 of the tool's final screen
inline constexpr int kCaptureColumns = 79; // columns 1..79 of each row

using ErrorLine = StoredString<kCaptureColumns>;

struct ErrorList {
    // CaptureArea / ErrorLines: entry k (1..25) is lines[k - 1]. After a run it holds screen row
    // k; after parseCapturedOutput the first errorCount entries are the error rows in screen
    // order and the rest are all zero bytes.
    std::array<ErrorLine, kCaptureRows> lines{};
    std::uint8_t errorCount = 0;   // 0..25
    std::uint8_t currentError = 1; // 0 after the list was left with Esc; kept across compiles
    int compiledWindow = 1;        // editor window (1 or 2) active at the last compile
    bool gotoLinePending = false;  // the shell loop moves the cursor and shows the error
    int gotoLineTarget = 0;
};

// Entry `index` (1..25) of the list; 0, or an index above 25, names an empty entry.
std::string_view errorEntry(const ErrorList& list, int index);

// Stores captured screen row `row` (1..25) as code page 437 text; characters past column 79 are
// cut. Rows outside 1..25 are ignored.
void storeCapturedRow(ErrorList& list, int row, std::string_view text);

// Every entry becomes zero bytes (Clear Errors, and a compile before it runs). errorCount and
// currentError keep their values.
void clearCaptureArea(ErrorList& list);

// A marker is in use when it compares greater than a single blank: empty and " " are not.
bool markerInUse(std::string_view marker);

// errorLineFlag2 holding "/B" (exact case) means the line number stands before the line marker.
bool backwardLineMode(const ConfigRecord& config);

// Keeps only the rows holding a begin-error marker and an error-line marker (anywhere, either
// case), in screen order, sets errorCount and zeroes the rest. Markers not in use never match, so
// with none in use every row is dropped.
void parseCapturedOutput(ErrorList& list, const ConfigRecord& config);

// The line number in the entry at currentError, or 0 when there is none: the digits after the
// line marker's first character (forward mode) or before the marker (backward mode, where a
// marker in the first 8 characters, such as the colon of a drive "C:", is passed over). At most
// five digits are kept: the first five forwards, the last five backwards.
int errorLineNumber(const ErrorList& list, const ConfigRecord& config);

// When the current entry names a line (above 0), request the jump to it.
void requestErrorJump(ErrorList& list, const ConfigRecord& config);

// The compile's two steps around the tool run. Before: no jump pending, the active window becomes
// the compiled window, the capture is cleared. After the caller stored the tool's screen rows
// (storeCapturedRow): the rows are reduced to the errors and the jump to the current error's line
// is requested. currentError is kept, so a compile with fewer errors than it does not jump.
void beginCompileCapture(ErrorList& list, int activeWindow);
void finishCompileCapture(ErrorList& list, const ConfigRecord& config);

} // namespace brask
