// Path rules: full path, joining, and the parts of a file name (directory, name, base, stem,
// extension, backup name). Pure text operations on "/" paths; names are kept exactly as given.
#pragma once

#include <string>
#include <string_view>

namespace brask {

// The current directory in front of a name that does not begin with "/" ("." and ".." stay).
// When the current directory cannot be read the name is returned as it is.
std::string fullPath(std::string_view name);
std::string fullPath(std::string_view name, std::string_view currentDir);

// Appends "/" to a non-empty directory that does not end in "/", then the name; an empty
// directory gives the bare name.
std::string joinPath(std::string_view dir, std::string_view name);

// Everything up to and including the last "/" ("" when there is none).
std::string_view directoryPart(std::string_view path);

// Everything after the last "/".
std::string_view fileNamePart(std::string_view path);

// Extension rules look only at the file-name part, and leading dots of that part do not count
// (".profile" has none), so that a dot in a directory name or a hidden file's dot is not taken
// for an extension.

// The text after the last dot of the file-name part ("" when there is no dot).
std::string_view extension(std::string_view path);

// True when the file-name part holds a dot (so "PROG." has one, with empty text).
bool hasExtension(std::string_view path);

// The file-name part up to its first dot: the base of /src/prog.tar.gz is "prog".
std::string_view baseName(std::string_view path);

// The directory part joined with the base: /src/PROG.ASM -> /src/PROG, PROG.ASM -> PROG.
std::string stem(std::string_view path);

// The backup name: the extension replaced by "BAK", or ".BAK" appended when there is none.
std::string backupName(std::string_view path);

} // namespace brask
