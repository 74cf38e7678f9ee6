// The routines through which the editor windows talk to the user on the status row of the active
// window (messages, line and file-name prompts, yes/no questions), the framed popup box, the
// VERIFY question for modified texts and Swap Screen.
#pragma once

#include "screen/screen_window.h"
#include "shell/app_context.h"

#include <memory>
#include <string>
#include <string_view>

namespace brask {

// Blanks columns 2 to 79 of the row above the active window's interior in attribute 7.
void clearPromptLine(AppContext& app);

// Shows " " + text + ". Press any key... " on the status row and waits for one key.
void messageRoutine(AppContext& app, std::string_view text);

// Edits text in a one-line field on the status row headed by " " + prompt. upperCase and
// cursorAtEnd switch the field's case conversion and its start at the end of the text. After a
// "File to read" or "File to write to" prompt, a name without an extension gets "." and the
// default extension. False when left with Esc (text unchanged).
bool linePrompt(AppContext& app, std::string_view prompt, int maxLength, bool upperCase,
                bool cursorAtEnd, std::string& text);

// linePrompt for a file name; with askOverwrite an existing file is replaced only after a yes to
// "File exists. Overwrite it?"; with mustExist a missing file shows "File not found". True to go
// on.
bool filePrompt(AppContext& app, std::string_view prompt, bool mustExist, bool askOverwrite,
                int maxLength, std::string& name);

// A Y/N (or Y/N/A/Q) question on the status row: 0 no, 1 yes, 2 quit or Esc, 3 all.
int questionRoutine(AppContext& app, std::string_view prompt, bool defaultYes, bool withAll);

// The framed box of the questions and dialogs with that interior (the frame lies one cell
// outside it), drawn at once; nullptr when it cannot be made (callers then act as if the user
// cancelled).
std::unique_ptr<ScreenWindow> popupBox(AppContext& app, const WindowRect& interior,
                                       std::string_view title);
// Erases the box (the screen under it comes back) and disposes of it.
void closePopupBox(std::unique_ptr<ScreenWindow>& box);

// The VERIFY picture at columns 10 to 21, rows 10 to 14 of a VERIFY box (the mouse pointer is
// hidden while the box is up).
void drawVerifyPicture(AppContext& app);

// The VERIFY box for a modified text: 'Y' (Enter or Y), 'N', or 'X' (Esc).
char askModified(AppContext& app, TextEditor& window);

// True when the window's text is not modified, or the user answered Y (and the save worked) or
// N; false when the user cancelled with Esc or the save failed, so the text stays.
bool askSaveIfModified(AppContext& app, TextEditor& window);

// Shows the screen the user came from until a key is pressed.
void swapScreen(AppContext& app);

} // namespace brask
