// The menu items whose actions belong to the windows and settings the shell owns: Open, Close
// and Zoom Window, Swap Screen, New, and the Tabs, Word Wrap, Make Backups and Mouse switches.
#pragma once

#include "shell/app_context.h"

namespace brask {

void addShellMenuActions(AppContext& app, MenuLoop& loop);

} // namespace brask
