// FILE INFO (Code, Info on File, Alt-I): the active window's file name, size on disk, date, line
// count and modified flag, the assembler or compiler in use, the memory the system has available
// and the free space of the file system holding the current directory.
#pragma once

#include <string>
#include <string_view>

namespace brask {

struct AppContext;

// A text of decimal digits with "," between each group of three from the right, then blanks in
// front up to width characters: 1234 in 10 becomes five blanks and 1,234; "-1" is only padded.
std::string formatThousands(std::string_view digits, int width);

// Shows the box until a key is pressed or a mouse button goes down; the key is thrown away.
void FileInfoScreen(AppContext& app);

} // namespace brask
