// The shell's side of the error list: the pending jump of each edit-loop pass, the message shown
// on the window's status row (Alt-=), the Debug menu's Show, Next, Prev. and Clear Errors, and
// the list window. Navigation works only in the window that was active at the last compile.
#pragma once

#include "shell/app_context.h"
#include "shell/menu_loop.h"

namespace brask {

// Menu item identifiers of the Debug pull-down's error items.
constexpr std::uint32_t kItemShowErrors = 60;
constexpr std::uint32_t kItemNextError = 209;
constexpr std::uint32_t kItemPrevError = 23;
constexpr std::uint32_t kItemClearErrors = 24;

// The header of the list window.
inline constexpr std::string_view kErrorListHeader =
    " Press <ENTER> To Select Error, or <ESC> To Quit ";

void addErrorMenuActions(AppContext& app, MenuLoop& loop);

// Edit-loop pass: a pending jump puts the active window's cursor on the target line, column 1,
// and pushes Alt-=, so that the window hands back the command that shows the message.
void takePendingErrorJump(AppContext& app, TextEditor& active);

// Command 239: discards waiting keys, writes " " and the first 77 characters of the current
// error over the active window's status row, clears the pending jump, waits for one key and
// discards whatever else is waiting; the status row is drawn again afterwards.
void showCurrentError(AppContext& app);

// The list window of all errors, one per line: Enter gives the number of the cursor's line
// (the error's index), Esc gives 0. An empty list gives 0 at once.
int showErrorList(AppContext& app);

// The three navigation items; each does nothing outside the compiled window.
void nextError(AppContext& app);
void prevError(AppContext& app);
void chooseError(AppContext& app);

} // namespace brask
