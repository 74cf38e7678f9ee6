// The inverse of the key decoder, for tests: the bytes a terminal sends for a key word, and the
// bytes of mouse reports. The end-to-end harness types keys with it.
#pragma once

#include "screen/key_word.h"

#include <cstdint>
#include <string>

namespace brask {

// Which terminal is typing. Xterm: xterm with metaSendsEscape (and CSI u for the few keys it has
// no legacy form for). Tmux: what tmux 3.3a sends to a pane with extended keys requested (Home
// and End as CSI 1~ / 4~). LinuxConsole: the Linux console, which cannot send modified cursor
// or function keys (the decoder learns the modifiers from the console's shift state instead).
// Kitty: the kitty keyboard protocol, unambiguous for every key (Esc needs no pause after it).
enum class KeyDialect : std::uint8_t { Xterm, Tmux, LinuxConsole, Kitty };

// The bytes for a key word; empty when that terminal cannot send it (mouse pseudo keys, or a
// key the dialect has no form for). After a lone Esc (and Alt- keys, which start with ESC) in
// the legacy dialects the typist must pause longer than the decoder's Esc timeout before the
// next bytes, as a person does.
std::string encodeKey(KeyWord key, KeyDialect dialect = KeyDialect::Xterm);

enum class MouseButton : std::uint8_t { Left = 0, Middle = 1, Right = 2 };
enum class MouseFormat : std::uint8_t { Sgr, X10 };

// A mouse press or release report at a 1-based cell.
std::string encodeMouse(MouseButton button, bool press, int column, int row,
                        MouseFormat format = MouseFormat::Sgr);

// Bracketed paste: the text between the paste markers.
std::string encodePaste(const std::string& text);

} // namespace brask
