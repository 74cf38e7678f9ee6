// The command lines of the language tools, built from the tool settings and the active window's
// file name: compile, link, EXE2BIN, run, the external debugger. The parts that come from the
// file name are quoted for the shell, so that no file name can run a command; the tool names,
// directories and parameters are the user's own shell text and go in as stored. A line is never
// cut short: a cut line would run another command.
#pragma once

#include "config/config_record.h"

#include <string>
#include <string_view>

namespace brask {

// The settings the command lines are made of (the options record's tool fields).
struct ToolSettings {
    std::string assemblerDir, assemblerName, permanentParams, assemblerParams;
    std::string linkerDir, linkerName, linkerParams;
    std::string programParams;
    std::string debuggerDir, debuggerName;
};

// The options record's tool fields as the command lines take them.
ToolSettings toolSettings(const ConfigRecord& record);

// Join of a directory setting and a name: "/" between them unless the directory is empty or
// already ends in "/".
std::string joinToolPath(std::string_view dir, std::string_view name);

// A file-name part as one shell word: as it is when it holds only letters, digits and
// _ . / + - , : @ % =, else in single quotes (a quote inside as '\'').
std::string shellQuote(std::string_view word);

// The name after the last "/" up to its first ".".
std::string fileBase(std::string_view file);
// What stands before the last "/": "" without one, "/" for a name directly under the root.
std::string fileDirectory(std::string_view file);
// Join of the directory part and the base: the file without its extension.
std::string fileStem(std::string_view file);

std::string compileLine(const ToolSettings& s, std::string_view file);
std::string linkLine(const ToolSettings& s, std::string_view file);
std::string exe2binLine(std::string_view file);
// The program is started as ./stem when the stem has no "/": shells do not look in the current
// directory.
std::string runLine(const ToolSettings& s, std::string_view file);
std::string debuggerLine(const ToolSettings& s, std::string_view file);

} // namespace brask
