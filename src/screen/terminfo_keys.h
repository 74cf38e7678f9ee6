// The function keys as the running terminal's terminfo entry describes them (kf1..kf63), turned
// into F keys with modifiers for the key decoder, so that a terminal with a correct entry
// decodes its own keys ahead of the built-in table.
#pragma once

#include "screen/key_decoder.h"

#include <string>
#include <string_view>
#include <vector>

namespace brask {

// How an entry numbers its function keys beyond F12.
enum class FunctionKeyNumbering {
    // xterm, the Linux console, tmux: twelve keys per modifier set (kf13 is Shift-F1, kf25
    // Ctrl-F1, kf37 Ctrl-Shift-F1, kf49 Alt-F1, kf61 Alt-Shift-F1).
    TwelvePerModifier,
    // rxvt: Shift adds ten, so kf13..kf20 are Shift-F3..Shift-F10 (its Shift-F1 and Shift-F2 send
    // the bytes of F11 and F12).
    RxvtShiftAddsTen,
};

FunctionKeyNumbering functionKeyNumbering(std::string_view termName);

// kf[0] is kf1's sequence; empty strings are capabilities the entry does not have. Sequences
// that do not start with ESC, or that an earlier key already uses, are left out.
std::vector<TerminalFunctionKey> functionKeysFromEntry(const std::vector<std::string>& kf,
                                                       FunctionKeyNumbering numbering);

// kf1..kf63 of the current terminal type.
std::vector<TerminalFunctionKey> currentTerminalFunctionKeys(std::string_view termName);

} // namespace brask
