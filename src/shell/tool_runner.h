// Running the language tools from the editor: RunCommand (the editor's screen saved, the child
// run on a blank screen of its own that is painted live and takes the keys, the child's screen
// kept as the user screen and, for a compile, its first 25 rows captured), the tool commands of
// the Code, Link, Run, Debug and File menus, the Parameters prompts and Swap Screen.
#pragma once

#include "shell/app_context.h"

#include <string_view>

namespace brask {

// Runs a command line through the command interpreter (an empty line starts the interactive
// shell). Returns 0 when the child ran (or the editor's screen could not be saved: nothing ran),
// else the DOS error number of a child that could not be started, -5 when the interactive
// shell's start-up file could not be written. Callers ignore it, as the user has seen the screen.
int RunCommand(AppContext& app, std::string_view commandLine, bool capture);

// Compile: saves a modified text, runs the assembler or compiler with capture, keeps the error
// rows and asks for the jump to the first error's line.
void compileActiveFile(AppContext& app);

// Swap Screen: the screen the last tool left (or, before any tool, the one the user came from)
// until a key is pressed.
void showUserScreen(AppContext& app);

// The menu items that run tools, the Parameters prompts and Swap Screen.
void addToolMenuActions(AppContext& app, MenuLoop& loop);

} // namespace brask
