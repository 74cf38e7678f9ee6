// The shell's own key table: the 25 shell keys of the editor windows and the menu, installed as
// the secondary table of their command processors.
#pragma once

#include "ui/command_processor.h"
#include "ui/key_table.h"

namespace brask {

constexpr std::size_t kShellKeyTableSize = 111;

// A fresh copy of the table (25 entries of extended keys, in their stored order).
KeyTable makeShellKeyTable();

// The keys the shell adds to the shared editor table: quit, the menu bar, pasted text, undo and
// redo. The editor windows and the key doctor take them from here alike.
void addShellKeysToEditorTable(CommandProcessor& processor);

} // namespace brask
