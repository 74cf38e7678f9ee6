// The `keys` script of an end-to-end case: lines of key names in the notation the program shows
// keys in ("<F9>", "<AltX>", "<^Left>", "<Enter>", plain characters), '#' comment lines and
// '!' directives. Parsed into steps: input events to queue, and the points where the runner takes
// a screen or resizes the terminal while the program waits for its next key.
//
//   # comment                      a whole line
//   <AltF>n<Enter>                 keys, typed left to right; blanks are typed as blanks
//   !text <not a name>             the rest of the line typed literally, no key names
//   !repeat 5 <Down>               the keys typed that many times
//   !click 10 5 [left|right|middle|left+right|...]   press and release at column 10, row 5
//   !mouse BUTTONS COL ROW         one raw mouse event (button mask 1 left, 2 right, 4 middle)
//   !shift [ctrl] [alt] [scroll]   held modifiers now (nothing listed = released)
//   !snapshot NAME                 take the screen here (compared with screen.NAME)
//   !resize 80x43                  the terminal changes size here
#pragma once

#include "screen/terminal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

struct ScriptStep {
    enum class Kind { Events, Snapshot, Resize };
    Kind kind = Kind::Events;
    std::vector<InputEvent> events; // Events
    std::string name;               // Snapshot
    ScreenSize size;                // Resize
    int line = 0;                   // where the step was written, for reports
};

struct KeyScript {
    std::vector<ScriptStep> steps;
};

// Parses a whole script; nullopt and a message naming the line on the first mistake.
std::optional<KeyScript> parseKeyScript(std::string_view text, std::string& error);

// Parses one line of key names into key words (as a key line of a script is read).
std::optional<std::vector<KeyWord>> parseKeyLine(std::string_view line, std::string& error);

} // namespace brask
