// Reading error rows out of captured tool output by the options record's marker texts.
#include "tools/error_list.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace brask {
namespace {

// Upper case as the marker tests compare: ASCII letters only, every other byte as it is.
std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// 1-based position of needle in hay, 0 when absent; an empty needle never occurs.
std::size_t positionOf(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    std::size_t at = hay.find(needle);
    return at == std::string_view::npos ? 0 : at + 1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isErrorRow(std::string_view row, const ConfigRecord& config) {
    const std::string u = upperCased(row);
    std::size_t begin = 0;
    std::size_t line = 0;
    if (markerInUse(config.beginErrorFlag1.view()))
        begin = positionOf(upperCased(config.beginErrorFlag1.view()), u);
    if (begin == 0 && markerInUse(config.beginErrorFlag2.view()))
        begin = positionOf(upperCased(config.beginErrorFlag2.view()), u);
    if (begin > 0 && markerInUse(config.errorLineFlag1.view()))
        line = positionOf(upperCased(config.errorLineFlag1.view()), u);
    if (line == 0 && markerInUse(config.errorLineFlag2.view()))
        line = positionOf(upperCased(config.errorLineFlag2.view()), u);
    return begin > 0 && line > 0;
}

// Position (1-based) of the line marker in the upper-cased entry, 0 when there is none.
std::size_t lineMarkerPosition(std::string_view u, const ConfigRecord& config, bool backward) {
    const std::string flag1 = upperCased(config.errorLineFlag1.view());
    std::size_t p = positionOf(flag1, u);
    if (p == 0) p = positionOf(config.errorLineFlag2.view(), u);
    if (backward && p < 9) {
        // A marker this near the start is a drive colon ("C:\..."): look again from character 9.
        std::string_view rest = u.size() > 8 ? u.substr(8, 100) : std::string_view();
        std::size_t again = positionOf(flag1, rest);
        p = again == 0 ? 0 : again + 8;
    }
    return p;
}

} // namespace

std::string_view errorEntry(const ErrorList& list, int index) {
    if (index < 1 || index > kCaptureRows) return {};
    return list.lines[static_cast<std::size_t>(index - 1)].view();
}

void storeCapturedRow(ErrorList& list, int row, std::string_view text) {
    if (row < 1 || row > kCaptureRows) return;
    ErrorLine& entry = list.lines[static_cast<std::size_t>(row - 1)];
    entry = ErrorLine{};
    entry.set(text);
}

void clearCaptureArea(ErrorList& list) {
    list.lines.fill(ErrorLine{});
}

bool markerInUse(std::string_view marker) {
    // Compared byte by byte as unsigned characters, as stored strings compare.
    const unsigned char* m = reinterpret_cast<const unsigned char*>(marker.data());
    const unsigned char blank = ' ';
    return std::lexicographical_compare(&blank, &blank + 1, m, m + marker.size());
}

bool backwardLineMode(const ConfigRecord& config) {
    return config.errorLineFlag2.view().find("/B") != std::string_view::npos;
}

void parseCapturedOutput(ErrorList& list, const ConfigRecord& config) {
    std::array<ErrorLine, kCaptureRows> kept{};
    std::uint8_t count = 0;
    for (const ErrorLine& row : list.lines) {
        if (!isErrorRow(row.view(), config)) continue;
        kept[count].set(row.view());
        ++count;
    }
    list.lines = kept;
    list.errorCount = count;
}

int errorLineNumber(const ErrorList& list, const ConfigRecord& config) {
    const bool backward = backwardLineMode(config);
    const std::string_view e = errorEntry(list, list.currentError);
    const std::string u = upperCased(e);
    if (positionOf(upperCased(config.beginErrorFlag1.view()), u) == 0 &&
        positionOf(upperCased(config.beginErrorFlag2.view()), u) == 0)
        return 0;
    std::size_t p = lineMarkerPosition(u, config, backward);
    if (p == 0) return 0;
    // From here p is a 1-based position that may step off either end of the text.
    long pos = backward ? static_cast<long>(p) - 1 : static_cast<long>(p) + 1;
    const long step = backward ? -1 : 1;
    std::string digits;
    while (pos >= 1 && pos <= static_cast<long>(e.size()) &&
           isDigit(e[static_cast<std::size_t>(pos - 1)])) {
        if (digits.size() < 5) digits += e[static_cast<std::size_t>(pos - 1)];
        pos += step;
    }
    if (backward) std::reverse(digits.begin(), digits.end());
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

void requestErrorJump(ErrorList& list, const ConfigRecord& config) {
    const int line = errorLineNumber(list, config);
    if (line <= 0) return;
    list.gotoLinePending = true;
    list.gotoLineTarget = line;
}

void beginCompileCapture(ErrorList& list, int activeWindow) {
    list.gotoLinePending = false;
    list.compiledWindow = activeWindow;
    clearCaptureArea(list);
}

void finishCompileCapture(ErrorList& list, const ConfigRecord& config) {
    parseCapturedOutput(list, config);
    requestErrorJump(list, config);
}

} // namespace brask
