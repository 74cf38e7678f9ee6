// The program's command line: options that run instead of the editor and end the program (--help
// and --version print before the terminal is touched; --keys runs the key doctor on it), "--" that
// ends the options, and the file names. The options are one table; an option is one row of it.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// Exit code of a command line the program cannot use (an unknown option).
inline constexpr int kExitUsage = 2;

// What an option does: writes its text to `out` and gives the exit code.
using ProgramOptionAction = int (*)(std::FILE* out);

struct ProgramOption {
    std::string_view name;        // as typed, "--help"
    std::string_view description; // one line for the help text
    ProgramOptionAction run;
};

// The table of options.
std::span<const ProgramOption> programOptions();

struct CommandLine {
    std::vector<std::string> files;        // names to edit (the editor opens the first)
    const ProgramOption* option = nullptr; // the option to run instead of the editor
    std::string error;                     // one line for standard error when not empty
};

// Everything up to "--" that begins with "-" (and is more than "-") is an option; everything
// after "--" is a file name, so that `brask -- -x` edits a file named -x. An unknown option is an
// error even when a known one is given too; of several known ones the first counts.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string helpText();

// The version text of --version.
std::string versionText();

} // namespace brask
