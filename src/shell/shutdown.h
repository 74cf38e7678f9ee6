// The end of a run: the settings block written back into the program file, the options record
// to its file, the windows and the menu taken down and the screen left plain; and the recovery
// copies written when the terminal went away with texts unsaved.
#pragma once

#include "shell/app_context.h"

#include <string>

namespace brask {

// The name a recovery copy of `fileName` is written under: fileName + ".save", or with ".1" to
// ".99" appended when that exists already; empty when every candidate is taken.
std::string recoveryName(const std::string& fileName);

// The home directory joined with the file-name part of fileName: where a recovery copy goes when
// the file's own directory takes none. Empty without HOME.
std::string homeRecoveryBase(const std::string& fileName);

// Writes every modified window's text to its recovery name beside the file, or in the home
// directory when that fails (the file itself is never touched); the names written are kept in
// app.recoveryFiles.
void saveRecoveryFiles(AppContext& app);

// The shutdown steps in their order.
void shutDown(AppContext& app);

} // namespace brask
