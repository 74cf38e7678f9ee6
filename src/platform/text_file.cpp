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

std::string toBufferText(std::string_view fileBytes, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return std::string(fileBytes);
    std::string out;
    out.reserve(bufferTextSize(fileBytes, style));
    // Line by line: a file of short lines is copied in runs, not a byte at a time.
    for (std::size_t start = 0;;) {
        std::size_t end = fileBytes.find('\n', start);
        if (end == std::string_view::npos) {
            out.append(fileBytes.substr(start));
            return out;
        }
        out.append(fileBytes.substr(start, end - start));
        out += "\r\n";
        start = end + 1;
    }
}

std::string toFileBytes(std::string_view bufferText, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return std::string(bufferText);
    if (!bufferText.empty() && bufferText.back() == ctrlZ) bufferText.remove_suffix(1);
    std::string out;
    out.reserve(bufferText.size());
    // A CR followed by LF loses the CR: the LF is written alone. Other CRs stay.
    for (std::size_t start = 0;;) {
        std::size_t end = bufferText.find("\r\n", start);
        if (end == std::string_view::npos) {
            out.append(bufferText.substr(start));
            return out;
        }
        out.append(bufferText.substr(start, end - start));
        start = end + 1;
    }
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
