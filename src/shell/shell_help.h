// The shell's side of the help: the one help viewer of the run, set up over the help file found
// (or the copy built into the program), and the help procedure used by F1 in the editor windows
// and by the menus (a menu item's identifier is its topic).
#pragma once

#include <cstdint>
#include <string>

namespace brask {

struct AppContext;

// The editor windows' help page.
constexpr std::uint16_t kEditorHelpTopic = 555;

// Creates the viewer (once) and sets it up; 0 or the help file's status number.
int setUpHelp(AppContext& app);
// The start-up line for a help file that cannot be used.
std::string failedHelpMessage(int status);
// Shows a topic until the user closes the help; 0 shows nothing.
void showHelp(AppContext& app, std::uint16_t topic);

} // namespace brask
