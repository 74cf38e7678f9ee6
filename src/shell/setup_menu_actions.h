// The menu items of the setup dialogs, the options files and FILE INFO.
#pragma once

#include "shell/app_context.h"

namespace brask {

void addSetupMenuActions(AppContext& app, MenuLoop& loop);

} // namespace brask
