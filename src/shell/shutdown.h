// The end of a run: the settings block written back into the program file, the options record
// to its file, the windows and the menu taken down and the screen left plain; and the recovery
// copies written when the terminal went away with texts unsaved.
#pragma once

#include "platform/text_file.h"
#include "shell/app_context.h"

#include <string>
#include <string_view>

namespace brask {

// Writes a recovery copy of the text of `fileName` under fileName + ".save", or with ".1" to ".99"
// appended where that name is taken (by a file or a symbolic link, which is never followed),
// created new with mode 0600 and written whole; the name written, or empty when none could be
// (nothing is left behind then).
std::string writeRecoveryCopy(const std::string& fileName, std::string_view bufferText,
                              LineEndStyle style);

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
