// The tool command lines and the file-name parts they are made of.
#include "tools/command_lines.h"

#include <cctype>

namespace brask {

// Assigning each view to a std::string member copies the text, so the settings stay valid after
// the record changes or goes away.
ToolSettings toolSettings(const ConfigRecord& record) {
    ToolSettings s;
    s.assemblerDir = record.assemblerDir.view();
    s.assemblerName = record.assemblerName.view();
    s.permanentParams = record.permanentParams.view();
    s.assemblerParams = record.assemblerParams.view();
    s.linkerDir = record.linkerDir.view();
    s.linkerName = record.linkerName.view();
    s.linkerParams = record.linkerParams.view();
    s.programParams = record.programParams.view();
    s.debuggerDir = record.debuggerDir.view();
    s.debuggerName = record.debuggerName.view();
    return s;
}

namespace {

// Takes unsigned char because std::isalnum is undefined for negative values, which bytes above
// 0x7F would give as plain char. Blanks, $, *, ~ and quotes fall to the default and force quoting.
bool plainShellChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
    case '_':
    case '.':
    case '/':
    case '+':
    case '-':
    case ',':
    case ':':
    case '@':
    case '%':
    case '=':
        return true;
    default:
        return false;
    }
}

// The result is a view into the caller's text, empty when file ends in "/".
std::string_view afterLastSlash(std::string_view file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

} // namespace

std::string joinToolPath(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string shellQuote(std::string_view word) {
    // An empty word counts as not plain and comes out as '', since otherwise the argument would
    // vanish from the line.
    bool plain = !word.empty();
    for (unsigned char c : word)
        if (!plainShellChar(c)) plain = false;
    if (plain) return std::string(word);
    std::string quoted = "'";
    for (char c : word) {
        // No escape exists inside single quotes, so the quote is closed, an escaped one added and
        // a new one opened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string fileBase(std::string_view file) {
    std::string_view name = afterLastSlash(file);
    // Cuts at the first dot, so "src/prog.v2.asm" gives "prog"; without a dot, find returns npos
    // and substr keeps the whole name.
    return std::string(name.substr(0, name.find('.')));
}

std::string fileDirectory(std::string_view file) {
    std::size_t slash = file.rfind('/');
    if (slash == std::string_view::npos) return {};
    // Without this case "/prog.asm" would yield an empty directory, and fileStem would turn it
    // into the relative "prog".
    if (slash == 0) return "/";
    return std::string(file.substr(0, slash));
}

std::string fileStem(std::string_view file) {
    // Splitting off the directory first keeps its dots: "v1.2/prog.asm" becomes "v1.2/prog".
    return joinToolPath(fileDirectory(file), fileBase(file));
}

std::string compileLine(const ToolSettings& s, std::string_view file) {
    // Both parameter texts stay unquoted so that the shell splits them into separate arguments; an
    // empty one only leaves an extra blank.
    return joinToolPath(s.assemblerDir, s.assemblerName) + " " + s.permanentParams + " " +
           s.assemblerParams + " " + shellQuote(file);
}

std::string linkLine(const ToolSettings& s, std::string_view file) {
    return joinToolPath(s.linkerDir, s.linkerName) + " " + s.linkerParams + " " +
           shellQuote(fileStem(file));
}

std::string exe2binLine(std::string_view file) {
    std::string stem = fileStem(file);
    // The extension is added before quoting, so that stem and extension form one shell word.
    return "EXE2BIN " + shellQuote(stem + ".EXE") + " " + shellQuote(stem + ".COM");
}

std::string runLine(const ToolSettings& s, std::string_view file) {
    std::string stem = fileStem(file);
    // Tested on the unquoted stem: "prog" becomes "./prog", while "src/prog" and "/prog" already
    // name a path.
    if (stem.find('/') == std::string::npos) stem = "./" + stem;
    return shellQuote(stem) + " " + s.programParams;
}

std::string debuggerLine(const ToolSettings& s, std::string_view file) {
    // Passes the base alone, unlike linkLine: for "src/prog.asm" the debugger gets "prog", without
    // the directory.
    return joinToolPath(s.debuggerDir, s.debuggerName) + " " + shellQuote(fileBase(file));
}

} // namespace brask
