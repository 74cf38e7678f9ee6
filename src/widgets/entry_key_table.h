// The line editor's key table: the keys every one-line prompt understands, and the command codes
// of the prompts that the engine's command list does not name.
#pragma once

#include "ui/command_codes.h"
#include "ui/key_table.h"

#include <cstddef>

namespace brask {

// Commands of the prompts besides the engine's shared codes.
constexpr Command CmdDeleteToLineStart = 27; // Ctrl-Home
constexpr Command CmdEntryIncrement = 38;    // Space and "+": typed as characters
constexpr Command CmdEntryDecrement = 39;    // "-": typed as a character
constexpr Command CmdEntryCtrlJ = 47;        // Ctrl-J ends the edit

// Room for the built-in entries and keys the program adds later.
constexpr std::size_t kEntryKeyTableCapacity = 200;

// A fresh copy of the line editor's table.
KeyTable makeEntryKeyTable();

} // namespace brask
