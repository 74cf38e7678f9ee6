// The outer loop, the edit loop of the active window with the dispatch of the commands the
// window hands back, the clicks on the menu bar and the bottom line, and the quit sequence.
#pragma once

#include "shell/app_context.h"

#include <cstdint>

namespace brask {

// Repeats the edit loop of the active window until the user has quit.
void runOuterLoop(AppContext& app);

// Runs passes of the active window until quitRequested or leaveEditLoop is set.
void runEditLoop(AppContext& app);

// Carries out one command handed back by the active window's Process.
void dispatchEditCommand(AppContext& app, Command command);

// While the active window's engine waits for a key: when the screen's row count has changed
// (a tall screen on a terminal that was resized), both windows go to their places for the new
// size and are drawn again with the two fixed lines, so that no text row lies beyond the screen.
void followScreenSize(AppContext& app);

// After a pass that set quitRequested: the save questions for the active and the other window,
// then the active window's options go into the options record. Esc keeps the program running.
void runQuitSequence(AppContext& app);

} // namespace brask
