// Line-end detection and conversion between file bytes and the editor's buffer format.
#include "platform/text_file.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/safe_save.h"

#include <algorithm>

namespace brask {

LineEndStyle detectLineEnds(std::string_view fileBytes) {
    if (fileBytes.find("\r\n") != std::string_view::npos) return LineEndStyle::dosText;
    if (fileBytes.find('\n') != std::string_view::npos) return LineEndStyle::linuxText;
    return fileBytes.find(ctrlZ) != std::string_view::npos ? LineEndStyle::dosText
                                                           : LineEndStyle::linuxText;
}

std::size_t bufferTextSize(std::string_view fileBytes, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return fileBytes.size();
    return fileBytes.size() +
           static_cast<std::size_t>(std::count(fileBytes.begin(), fileBytes.end(), '\n'));
}

namespace {

// Appends `text` to `out` with every `from` in it replaced by `to`, a run at a time: a file of
// short lines is copied line by line, not a byte at a time.
void appendReplacing(std::string& out, std::string_view text, std::string_view from,
                     std::string_view to) {
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(from, start);
        if (end == std::string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, end - start));
        out.append(to);
        start = end + from.size();
    }
}

} // namespace

std::string toBufferText(std::string_view fileBytes, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return std::string(fileBytes);
    std::string out;
    out.reserve(bufferTextSize(fileBytes, style));
    appendReplacing(out, fileBytes, "\n", "\r\n");
    return out;
}

std::string toFileBytes(std::string_view bufferText, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return std::string(bufferText);
    if (!bufferText.empty() && bufferText.back() == ctrlZ) bufferText.remove_suffix(1);
    std::string out;
    out.reserve(bufferText.size());
    // A CR followed by LF loses the CR: the LF is written alone. Other CRs stay.
    appendReplacing(out, bufferText, "\r\n", "\n");
    return out;
}

LineEndStyle writingStyle(std::string_view bufferText, LineEndStyle style) {
    if (style == LineEndStyle::linuxText && bufferText.find("\r\r\n") != std::string_view::npos)
        return LineEndStyle::dosText;
    return style;
}

int readTextFile(const std::string& path, TextFileRead& out, std::size_t maxBytes) {
    out = TextFileRead{};
    out.name = path;
    std::string bytes;
    std::int64_t size = 0;
    std::string found;
    if (findExistingName(path, found)) out.name = found;
    int error = readFileBytes(out.name, bytes, size, maxBytes);
    if (error != dosOk) return error;
    out.exists = true;
    out.fileSize = size;
    out.style = detectLineEnds(bytes);
    out.text = toBufferText(bytes, out.style);
    return dosOk;
}

int writeTextFile(const std::string& path, std::string_view bufferText, LineEndStyle style) {
    return safeSave(path, toFileBytes(bufferText, style));
}

} // namespace brask
