// The key doctor (brask --keys): on the real terminal, each key pressed is shown as the bytes
// received, the key word decoded, its key name and what BRASK does with it (an editor command, a
// menu shortcut, a macro hotkey, or nothing). A second panel lists BRASK's shortcut keys that
// this terminal has not delivered yet, and a third says in a line each what to change when a key
// never arrives. Three Esc presses in a row end it.
#pragma once

#include "screen/key_word.h"
#include "screen/screen.h"
#include "ui/command_codes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brask {

// What the doctor knows about the terminal it runs on.
struct KeyDoctorSetup {
    std::string term;                       // $TERM
    bool insideTmux = false;                // $TMUX is set
    std::function<bool()> keyboardProtocol; // the kitty keyboard protocol is in use
    bool linuxConsole = false;
    // The bytes read from the terminal since the last call (empty where none are kept).
    std::function<std::string()> rawInput;
};

// What BRASK does with a key or a two-key sequence: the command of the editor windows' tables
// (the shell's keys included), a macro hotkey, or nothing; prefix when the key starts a two-key
// command.
struct KeyMeaning {
    bool prefix = false;
    Command command = CmdNone;
    std::string text;
};

class KeyMeanings {
public:
    KeyMeanings();
    ~KeyMeanings();
    // The meaning of the keys read so far (one, or a prefix and the key after it).
    KeyMeaning meaning(const std::vector<KeyWord>& keys);
    // The shortcut keys a terminal must deliver for BRASK: the shell's keys, F10, Alt-X, the
    // macro hotkeys and the editor's extended keys, each once, in table order.
    const std::vector<KeyWord>& shortcuts() const { return shortcuts_; }

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
    std::vector<KeyWord> shortcuts_;
};

// The text of a command code as the doctor shows it.
std::string commandText(Command command);

// Runs the doctor on the screen until Esc is pressed three times in a row or the terminal goes
// away. Returns the exit code (0).
int runKeyDoctor(Screen& screen, const KeyDoctorSetup& setup);

// The --keys option: takes over the terminal, runs the doctor, gives the terminal back.
int keyDoctorOption(std::FILE* out);

} // namespace brask
