// One run of the editor program on a terminal: start-up in its fixed order, the outer loop and
// shutdown. The program's main builds the terminal and calls runBrask; tests run it on a headless
// terminal with their own copies of the options record and the settings block.
#pragma once

#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/screen.h"
#include "screen/terminal.h"

#include <functional>
#include <string>
#include <vector>

namespace brask {

struct AppContext;

struct RunSetup {
    Terminal* terminal = nullptr;
    TimeSource* time = nullptr; // the system clock when null
    ConfigRecord* config = nullptr;
    ExeConfigBlock* block = nullptr;
    std::string programFile;            // the program file (its path), for the settings block
    std::vector<std::string> arguments; // the command-line parameters
    // Called once the first screen is complete, before the outer loop (fault injection, tests).
    std::function<void(AppContext&)> beforeLoop;
};

struct RunResult {
    int exitCode = 0;
    // Written to the plain output after the terminal has been given back (start-up failures).
    std::string message;
    // Recovery copies written when the terminal went away with texts unsaved.
    std::vector<std::string> recoveryFiles;
};

// The name the command line asks for: with no extension, "." and the default extension are
// appended unless a file of exactly that name exists. Names keep their case.
std::string commandLineFileName(const std::string& argument, std::string_view defaultExt);

RunResult runBrask(const RunSetup& setup);

} // namespace brask
