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
    for (char c : fileBytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string toFileBytes(std::string_view bufferText, LineEndStyle style) {
    if (style == LineEndStyle::dosText) return std::string(bufferText);
    if (!bufferText.empty() && bufferText.back() == ctrlZ) bufferText.remove_suffix(1);
    std::string out;
    out.reserve(bufferText.size());
    for (size_t i = 0; i < bufferText.size(); ++i) {
        if (bufferText[i] == '\r' && i + 1 < bufferText.size() && bufferText[i + 1] == '\n')
            continue; // the LF that follows is written alone
        out += bufferText[i];
    }
    return out;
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
