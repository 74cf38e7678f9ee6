// Path rules on "/" separated names; nothing here touches the file system except fullPath's
// reading of the current directory.
#include "platform/path.h"

#include <climits>
#include <unistd.h>

namespace brask {

namespace {

// Index in `name` where the search for an extension dot starts: past any leading dots.
size_t firstNonDot(std::string_view name) {
    size_t i = 0;
    while (i < name.size() && name[i] == '.')
        ++i;
    return i;
}

// Position of the dot that starts the extension within the file-name part, or npos.
size_t extensionDot(std::string_view name) {
    size_t start = firstNonDot(name);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < start) return std::string_view::npos;
    return dot;
}

} // namespace

std::string fullPath(std::string_view name, std::string_view currentDir) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    return joinPath(currentDir, name);
}

std::string fullPath(std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf) == nullptr) return std::string(name);
    return fullPath(name, buf);
}

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string_view directoryPart(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view fileNamePart(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extension(std::string_view path) {
    std::string_view name = fileNamePart(path);
    size_t dot = extensionDot(name);
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool hasExtension(std::string_view path) {
    return extensionDot(fileNamePart(path)) != std::string_view::npos;
}

std::string_view baseName(std::string_view path) {
    std::string_view name = fileNamePart(path);
    size_t dot = name.find('.', firstNonDot(name));
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string stem(std::string_view path) {
    return joinPath(directoryPart(path), baseName(path));
}

std::string backupName(std::string_view path) {
    std::string_view dir = directoryPart(path);
    std::string_view name = fileNamePart(path);
    size_t dot = extensionDot(name);
    std::string out(dir);
    out += dot == std::string_view::npos ? name : name.substr(0, dot);
    out += ".BAK";
    return out;
}

} // namespace brask
