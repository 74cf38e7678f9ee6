// The one or two editor windows: their places and frame sets, creation with the shell's hooks,
// splitting, closing, switching and zooming, and following a change of the screen size.
#pragma once

#include "screen/window_frame.h"
#include "shell/app_context.h"

#include <string>

namespace brask {

// Frame character sets of the editor windows.
constexpr FrameChars kFrameSingle{255, 255, 255, 255, 255, 255, ' ', 255};
constexpr FrameChars kFrameUpper{255, 0xC6, 255, 0xB5, 255, 0xCD, 0xB3, 0xB3};
constexpr FrameChars kFrameLower{0xC6, 255, 0xB5, 255, 0xCD, 255, 0xB3, 0xB3};

// Window options of an editor window: framed, contents image, alternate frame while not current,
// free pointer, resizable, and a click off the controls leaves Process.
constexpr std::uint32_t kEditorWindowOptions = 0x03A5;

// Interiors of the layouts on a screen of `rows` rows.
WindowRect singleWindowInterior(int rows);
WindowRect upperWindowInterior();
WindowRect lowerWindowInterior(int rows);
// The frame rectangle of an editor window's interior: one column wider on each side, two rows
// higher at the top (border and status row) and one row lower at the bottom.
WindowRect editorFrameRect(const WindowRect& interior);

// The result of creating an editor window: 0 when made, else the editor's status.
struct WindowCreation {
    ErrorCode status = 0;
    std::unique_ptr<TextEditor> editor;
};

// Makes an editor window with that interior on the file lastFileName (made a full path first),
// with the shell's hooks, options and keys.
WindowCreation createWindow(AppContext& app, const WindowRect& interior);

// The text written when an editor window cannot be made.
std::string failedEditorMessage(ErrorCode status);

// The window commands. openSecondWindow gives false (and changes nothing) when window 2 cannot
// be made; the failure has been reported on the status row.
bool openSecondWindow(AppContext& app);
// Closes window 2 whichever is active. When it holds unsaved changes the VERIFY question comes
// first: Y saves, N closes without saving, Esc keeps it open (then false).
bool closeSecondWindow(AppContext& app);
void switchWindows(AppContext& app);
void zoomWindows(AppContext& app);

// Edit-loop pass, steps 1 and 2: the active window follows a change of the screen size, and the
// lower or only window reaches down to the row above the bottom line.
void placeActiveWindow(AppContext& app);
// The interior window `number` (1 or 2) has in the present layout on the present screen.
WindowRect windowPlace(const AppContext& app, int number);
// The same for window `number` (1 or 2).
void placeWindow(AppContext& app, int number);

// Sets the frame characters on a window's two frames.
void setFrames(TextEditor& window, const FrameChars& chars);

} // namespace brask
