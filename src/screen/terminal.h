// The one interface between the program and a terminal. The real implementation talks to a tty;
// the headless one keeps the last frame and a queue of scripted events so that whole sessions run
// in tests. Everything above this draws only into a CellBuffer and reads only InputEvents.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/key_word.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brask {

struct ScreenSize {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

enum class CursorKind : std::uint8_t { Normal, Insert, Block, Hidden };

struct CursorState {
    int row = 1; // 1-based
    int column = 1;
    CursorKind kind = CursorKind::Normal;
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

// A key as the keyboard service would report it. shiftFlags carries the held modifiers where the
// terminal reports them (kitty protocol, Linux console); 0 elsewhere.
struct KeyEvent {
    KeyWord key = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A mouse button press or release; buttons is a mask (1 left, 2 right, 4 middle) of the buttons
// held after the event. Row and column are 1-based cells.
struct MouseEvent {
    std::uint8_t buttons = 0;
    int column = 1;
    int row = 1;
    bool motion = false;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The held modifiers changed (only from terminals that report key releases).
struct ShiftEvent {
    std::uint8_t shiftFlags = 0;
    friend bool operator==(const ShiftEvent&, const ShiftEvent&) = default;
};

// The terminal changed its size.
struct ResizeEvent {
    ScreenSize size;
    friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// The terminal went away (hang-up, end of input) or the script of a headless terminal is closed.
struct HangupEvent {
    friend bool operator==(const HangupEvent&, const HangupEvent&) = default;
};

// Text that arrived in a bracketed paste, as the key words that would type it (a line end is one
// Enter, a Tab is Tab, other control bytes are left out). The editor puts it into the text as it
// is; every other reader gets the keys as if typed.
struct PasteEvent {
    std::vector<KeyWord> keys;
    friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

using InputEvent =
    std::variant<KeyEvent, MouseEvent, ShiftEvent, ResizeEvent, HangupEvent, PasteEvent>;

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual ScreenSize size() const = 0;
    // Shows the frame: the real terminal writes only what differs from the last frame.
    virtual void present(const CellBuffer& screen, CursorState cursor) = 0;
    // Waits at most timeout for input; nullopt when nothing came.
    virtual std::optional<InputEvent> waitInput(std::chrono::milliseconds timeout) = 0;
    // Colour in use: false for monochrome terminals (fewer than 8 colours, NO_COLOR).
    virtual bool colour() const { return true; }
    virtual void bell() {}
    // Shows the terminal's normal screen (what the user came from) until the next present.
    virtual void showUserScreen() {}
    // True when the terminal shows the user's normal screen again at the end of the run, so that
    // what the program leaves on its own screen is never seen.
    virtual bool givesBackUserScreen() const { return false; }
    // True when the terminal tells held modifiers and the Scroll Lock state (ShiftEvent): the
    // Linux console and terminals speaking the kitty keyboard protocol.
    virtual bool reportsShiftState() const { return false; }
    // A descriptor that becomes readable when input arrives, for callers that wait on other
    // descriptors at the same time (a child program's terminal); -1 when input cannot be
    // waited for that way, and then it is not read while such a caller waits.
    virtual int inputFd() const { return -1; }
    // Switches the terminal's mouse reporting. While it is off the terminal keeps clicks and
    // drags for itself, so that text can be selected without holding Shift.
    virtual void setMouseReporting(bool) {}
};

} // namespace brask
