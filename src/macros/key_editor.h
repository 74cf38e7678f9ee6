// The macro key editor: the keys of one macro shown as a row of key names inside a framed window,
// where the user moves through them, inserts, overtypes and deletes keys, and accepts (Enter) or
// cancels (Esc). Only a handful of keys edit; every other key is entered into the macro. In
// literal mode every key is entered, the editing keys too, so that Enter, Esc, the arrows and Del
// can be part of a macro.
//
// Literal mode follows Scroll Lock where the terminal reports it (the Linux console, the kitty
// keyboard protocol). Everywhere, the switch key Ctrl-\ flips it; that key does nothing in the
// editor or any dialog, so a macro never needs it, and it is never entered.
#pragma once

#include "screen/key_word.h"
#include "screen/screen.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brask {

// Ctrl-\ as the keyboard reports it.
constexpr KeyWord kLiteralSwitchKey = 0x2B1C;

struct KeyEditorSetup {
    KeyWord hotkey = kNoKey;        // named on the top frame row unless FFFFh
    WindowRect frame{3, 7, 77, 21}; // the frame; the keys are shown inside it
    std::uint8_t textAttr = 0x1F;   // plain characters, indicators and the help line
    std::uint8_t frameAttr = 0x1E;  // the frame and the bracketed key names
};

struct KeyEditResult {
    std::vector<KeyWord> keys; // the keys given at entry when cancelled
    bool changed = false;      // false when cancelled
};

// The help line on the bottom frame row; it names the literal switch the terminal offers.
std::string keyEditorHelpLine(bool scrollLockReported);

// Edits the keys (at most 1000) and gives them back with the changed flag. The screen under the
// frame is not restored here; the caller saves and restores it.
KeyEditResult editMacroKeys(Screen& screen, const KeyEditorSetup& setup,
                            std::span<const KeyWord> keys);

} // namespace brask
