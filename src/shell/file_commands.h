// The File menu's commands on the active window: Load (the file-name prompt and the file
// picker), Pick (the menu of recent files), Last File, Change Dir, Write To, Directory, and the
// switch of a window to another file that keeps the recent-files list.
#pragma once

#include "shell/app_context.h"

#include <string>
#include <string_view>

namespace brask {

// The text the pick-list menu gives for its "Load a File" item.
inline const std::string kPickLoadAFile = "\xFF\xFF\xFF";

// The file picker over a mask (widget colours, mouse switch and messages of this run): the whole
// name of the file picked, or empty when the user left it or nothing matched. Also the picker of
// Load Options File.
std::string pickFile(AppContext& app, std::string_view mask);

// The Load prompt: " File Name : " offering the Load mask (cnfMask when extension is "CNF").
// A mask with "*" or "?" (or a directory) opens the picker; a name without an extension gets "."
// and the extension. On a confirmed name: loadPending and lastFileName (a whole path) are set and
// the mask variable keeps what was typed. False when left with Esc or blank, nothing changed then.
bool fileNamePrompt(AppContext& app, std::string_view extension);

// The pick-list menu: the chosen entry's whole name and its number; kPickLoadAFile for "Load a
// File"; an empty text for Esc or a click outside.
struct PickMenuChoice {
    std::string text;
    int entry = 0;
};
PickMenuChoice pickMenu(AppContext& app);

// Switches a window to the file: the line of the file it leaves is kept in the list, the new one
// becomes entry 1, and its text is read. Returns the engine's error (0 when read).
ErrorCode switchWindowToFile(AppContext& app, TextEditor& window, const std::string& name);

// Last File (Alt-F6): entry 2 reopened in the active window at the line it was left at. Esc at
// the save question keeps the text and the file.
void lastFileCommand(AppContext& app);

// " New Directory: " and the change; a directory that cannot be entered shows the ERROR box.
void changeDirPrompt(AppContext& app);
// " New Name: ": the active window's text is saved under the new name.
void writeToPrompt(AppContext& app);
// " Dir Mask : " and the listing of that mask.
void directoryPrompt(AppContext& app);

// The File menu's items: Load, Pick, Change Dir, Write To and Directory.
void addFileMenuActions(AppContext& app, MenuLoop& loop);

// Start-up: the list read from BRASK.PIK in the home directory, the file of window 1 noted.
void loadPickListAtStart(AppContext& app);
// Shutdown: the lines of the windows' files kept, the list written to BRASK.PIK.
void savePickListAtShutdown(AppContext& app);

} // namespace brask
