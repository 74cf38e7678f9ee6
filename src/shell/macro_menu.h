// The Macros pull-down: Load and Save of BRASK.MAC in the home directory, Edit (the list of the
// ten macros, the name prompt and the key editor) and Run; and the macro engine's places in
// start-up, around a tool run and at shutdown.
#pragma once

#include "shell/app_context.h"

#include <string>

namespace brask {

// Macro i (1 to 10) is bound to Alt-1 ... Alt-9, Alt-0.
constexpr KeyWord macroHotkey(int i) {
    return static_cast<KeyWord>((119 + i) << 8);
}

// Join(home directory, "BRASK.MAC").
std::string macroFilePath(const AppContext& app);

// Start-up: the hook in front of the keyboard ring; after the windows are set up, the macros
// from BRASK.MAC, hotkeys on.
void installMacros(AppContext& app);
void loadMacrosAtStart(AppContext& app);

// Around a tool run: hotkeys off and the hook taken away, then put back and hotkeys on. The
// table stays as it was, so macros not yet saved survive the run.
void suspendMacros(AppContext& app);
void resumeMacros(AppContext& app);

// The list of macros A to J: 0 for Esc, else the chosen macro number.
int pickMacro(AppContext& app);
// The name prompt and the key editor for macro i; the macro is stored when anything changed.
void editMacro(AppContext& app, int i);

void addMacroMenuActions(AppContext& app, MenuLoop& loop);

} // namespace brask
