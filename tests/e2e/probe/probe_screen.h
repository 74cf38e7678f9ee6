// The probe's screen: a framed window with headers and a shadow over a patterned background, and
// rows inside it that echo the key word last read (hex and name), the place of the last click and
// the number of keys read. Shared by the probe program on a real terminal and by the in-process
// cases, so that both draw exactly the same cells.
#pragma once

#include "screen/screen.h"
#include "screen/screen_window.h"

#include <memory>

namespace brask {

// Where the probe puts things, for the tests that look at them.
constexpr WindowRect kProbeInterior{11, 6, 70, 13}; // the frame is one cell outside
constexpr int kProbeKeyRow = 9;
constexpr int kProbeClickRow = 10;
constexpr int kProbeCountRow = 11;
constexpr KeyWord kProbeExitKey = 0x2D00; // Alt-X

class ProbeScreen {
public:
    explicit ProbeScreen(Screen& screen);
    // Draws the background and the window; false when the window cannot be made.
    bool open();
    // Shows a key word read from the keyboard (a mouse pseudo key with the pointer position).
    void showKey(KeyWord key);

private:
    void writeLine(int row, const std::string& text);

    Screen& screen_;
    ColourSet colours_;
    std::unique_ptr<ScreenWindow> window_;
    int count_ = 0;
};

// Draws the probe and echoes keys and clicks until Alt-X or a hang-up; gives the exit code (0,
// or 2 when the window cannot be made).
int runProbe(Screen& screen);

} // namespace brask
