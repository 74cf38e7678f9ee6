// Where BRASK keeps its own files (BRASK.CNF, BRASK.PIK, BRASK.MAC, the per-user settings block):
// the home directory of the options record, or the per-user directory when the record names none.
// Nothing here reads or writes those files; callers join the name and use their own reader.
#pragma once

#include "config/config_record.h"

#include <string>
#include <string_view>

namespace brask {

// ${XDG_CONFIG_HOME:-$HOME/.config}/brask. A relative XDG_CONFIG_HOME counts as unset; without a
// HOME the password entry's home is used. Empty when no home can be found at all, which makes
// BRASK's files land in the current directory as a last resort.
std::string perUserDirectory();

// The directory for BRASK's own files: `homeDir` as it stands when it is not empty, else the
// per-user directory. Never creates anything.
std::string homeDirectoryFor(const ConfigRecord& record);

// homeDirectoryFor joined with a file name ("BRASK.PIK", "BRASK.MAC").
std::string homeFileFor(const ConfigRecord& record, std::string_view fileName);

// Before a write into the home directory: when `homeDir` is empty the per-user directory is made
// (mode 0700, with any missing parents), so that the first write of a new user lands. An explicit
// `homeDir` is never created. Returns 0 or a DOS error number; the write itself reports failures.
int prepareHomeDirectoryFor(const ConfigRecord& record);

// Makes the per-user directory (0700, parents as needed). 0 when it exists afterwards.
int makePerUserDirectory();

} // namespace brask
