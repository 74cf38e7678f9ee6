// The command-line table and its parser.
#include "shell/command_line.h"

#include "shell/key_doctor.h"

#include <algorithm>
#include <array>

#ifndef BRASK_VERSION
// Stands in when the build sets no version. Any replacement must also be a string literal, because
// versionText joins it to its neighbours at compile time.
#define BRASK_VERSION "unknown"
#endif

namespace brask {

namespace {

int printHelp(std::FILE* out) {
    std::fputs(helpText().c_str(), out);
    return 0;
}

int printVersion(std::FILE* out) {
    std::fputs(versionText().c_str(), out);
    return 0;
}

constexpr std::array kOptions = {
    ProgramOption{"--help", "show this help and end", printHelp},
    ProgramOption{"--version", "show the version and end", printVersion},
    ProgramOption{"--keys", "show what each key sends and what BRASK does with it",
                  keyDoctorOption},
};

// Matches the whole argument only, so "--hel" or "--help=x" finds nothing. The pointer goes into
// the constant table and stays valid after parsing.
const ProgramOption* findOption(std::string_view name) {
    for (const ProgramOption& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

} // namespace

std::span<const ProgramOption> programOptions() {
    return kOptions;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            // This first "--" is dropped; later ones are file names, so "-- -- -x" gives the files
            // "--" and "-x".
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            const ProgramOption* option = findOption(argument);
            // Only the first unknown option is reported, though the loop goes on through the
            // remaining arguments.
            if (option == nullptr && line.error.empty())
                line.error = "brask: unknown option '" + argument +
                             "' (brask --help lists the options; brask -- " + argument +
                             " edits a file of that name)";
            if (option != nullptr && line.option == nullptr) line.option = option;
        } else {
            line.files.push_back(argument);
        }
    }
    // An error outranks an option wherever each stood, so callers never see both set: "--help -x"
    // leaves only the error.
    if (!line.error.empty()) line.option = nullptr;
    return line;
}

std::string helpText() {
    std::string text = "Usage: brask [OPTION]... [--] [FILE]\n"
                       "A text-mode editor and build shell for assembler, C and Pascal.\n"
                       "Edits FILE (with the default extension added when it has none), or the\n"
                       "file edited last. After -- every argument is a file name.\n\nOptions:\n";
    for (const ProgramOption& option : kOptions) {
        std::string name(option.name);
        // Descriptions start in one column while names have at most 12 characters; a longer name
        // still gets two blanks, so one of 13 is padded to 15.
        name.resize(std::max<std::size_t>(name.size() + 2, 14), ' ');
        text += "  " + name + std::string(option.description) + "\n";
    }
    text +=
        "\nBRASK.CNF, BRASK.PIK and BRASK.MAC are kept in ${XDG_CONFIG_HOME:-$HOME/.config}/brask\n"
        "unless a BRASK directory is set. See brask(1).\n";
    return text;
}

std::string versionText() {
    return "brask " BRASK_VERSION "\n";
}

} // namespace brask
