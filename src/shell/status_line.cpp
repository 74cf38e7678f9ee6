// The status line: built from a window's name, position and modes, written on the status row of
// the active window in the status-line colour.
#include "shell/status_line.h"

#include "platform/path.h"

namespace brask {

namespace {

constexpr int kNameWidth = 18;

void put(std::string& line, int position, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(position - 1) + i;
        if (at < line.size()) line[at] = text[i];
    }
}

} // namespace

std::string statusLineText(const StatusFields& fields) {
    std::string line(kStatusLineWidth, ' ');
    put(line, 4, "Line:");
    put(line, 16, "Col:");
    put(line, 27, "Insert");
    put(line, 35, "Fixed");
    put(line, 42, "Indent");
    put(line, 68, "W");
    put(line, 70, "*");
    // Names are shown as they are; a long one covers the "W" and is then cut before the "*".
    put(line, 52, fileNamePart(fields.fileName).substr(0, kNameWidth));
    put(line, 10, std::to_string(fields.line & 0xFFFF));
    put(line, 21, std::to_string(fields.column & 0xFF));
    if (!fields.insert) put(line, 27, " Over ");
    if (fields.smartTabs) put(line, 35, "Smart ");
    if (!fields.autoIndent) put(line, 42, "      ");
    if (!fields.modified) put(line, 70, " ");
    if (!fields.wordWrap) put(line, 68, " ");
    return line;
}

StatusFields statusFieldsOf(TextEditor& window) {
    StatusFields f;
    f.fileName = window.fileName;
    f.line = window.currentLine;
    f.column = window.column;
    f.insert = window.options & efInsert;
    f.smartTabs = window.options & efSmartTabs;
    f.autoIndent = window.options & efAutoIndent;
    f.modified = window.options & efModified;
    f.wordWrap = window.options & efWordWrap;
    return f;
}

int promptRow(AppContext& app) {
    if (!app.hasWindow(app.state.activeWindow)) return 2;
    return app.activeWindow().interior().top - 1;
}

void statusRoutine(AppContext& app, TextEditor& window) {
    window.options &= ~efNameChanged;
    std::string line = statusLineText(statusFieldsOf(window));
    std::uint8_t attr = app.elementAttr(kStatusLineElement);
    if (app.state.windowCount == 2) {
        app.screen.writeText(line, promptRow(app), 2, attr);
    } else {
        app.screen.writeText(line + " ", promptRow(app), 1, attr);
    }
}

} // namespace brask
