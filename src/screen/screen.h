// The screen, keyboard and mouse services: one Screen object per program run (tests make their
// own) owns the 80 x R cell buffer that everything draws into, the screen state (rows, colour,
// text attribute, tall screen), the cursor and text window, the keyboard ring with its hook, the
// mouse state and the tick hooks. Terminal input arrives only while a reader waits for a key.
//
// Hang-up: when the terminal goes away (HangupEvent), hungUp() becomes true and the hang-up
// handler, if one is set, runs once (the shell saves what must not be lost there). From then on
// keyWaiting() is false and every key read (readKeyWord, readKeyOrClick) returns kHangupKey at once
// without waiting: Esc, which every menu, prompt, dialog and question takes as "cancel", and
// cancelling never discards text. Keys a keyboard hook still supplies (a macro being played) are
// delivered first. Loops that do not end on Esc test hungUp().
//
// A macro being played answers every key read without the terminal being waited for. So that a
// macro that never ends (one that runs itself) cannot take the program away from its user, the
// terminal is looked at every kPlayingLookInterval while one plays: the screen is shown, a
// hang-up is taken (and ends the playing), Esc typed then stops the playing and is not a key,
// and other keys wait in the ring as keys typed ahead.
#pragma once

#include "screen/attributes.h"
#include "screen/cell_buffer.h"
#include "screen/keyboard.h"
#include "screen/mouse.h"
#include "screen/terminal.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

class ScreenWindow;

// A rectangle of screen cells, 1-based and inclusive.
struct WindowRect {
    int left = 1;
    int top = 1;
    int right = 80;
    int bottom = 25;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Monotonic time and sleeping, injectable so that headless runs never sleep.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::chrono::milliseconds now() = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The steady clock and a real sleep.
TimeSource& systemTime();

// A clock that moves only when told to; sleeping advances it.
class ManualTime : public TimeSource {
public:
    std::chrono::milliseconds now() override { return now_; }
    void sleep(std::chrono::milliseconds duration) override {
        now_ += duration;
        slept_ += duration;
    }
    void advance(std::chrono::milliseconds duration) { now_ += duration; }
    std::chrono::milliseconds slept() const { return slept_; }

private:
    std::chrono::milliseconds now_{0};
    std::chrono::milliseconds slept_{0};
};

// Cells saved from a rectangle of the screen, characters and attributes.
struct SavedRect {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
    bool allocated() const { return !cells.empty(); }
    void release() {
        cells = {};
        width = height = 0;
    }
};

// The four attributes of a flex write, numbered 0 to 3.
using FlexAttrs = std::array<std::uint8_t, 4>;

// The screen state that a window saves when drawn and gives back when erased.
struct ScreenStateSave {
    CursorState cursor;
    WindowRect textWindow;
    std::uint8_t textAttr = kNormalAttr;
    PointerState pointer;
};

class Screen {
public:
    static constexpr int kColumns = kScreenColumns;
    static constexpr int kNormalRows = 25;
    static constexpr std::chrono::milliseconds kTickInterval{55};
    static constexpr KeyWord kHangupKey = 0x011B;      // Esc
    static constexpr KeyWord kStopPlayingKey = 0x011B; // Esc
    static constexpr std::chrono::milliseconds kPlayingLookInterval{200};

    explicit Screen(Terminal& terminal, TimeSource& time = systemTime());
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Terminal& terminal() { return terminal_; }
    TimeSource& time() { return time_; }

    // --- Screen state
    // Reads the terminal's size and colour; false when it is smaller than 80 x 25 (then the
    // screen keeps 25 rows and shows a message instead of its cells until it is large enough).
    bool detectScreen();
    // Reads the screen state again after another program or a font switch changed it.
    void reinitScreen() { detectScreen(); }
    bool terminalLargeEnough() const { return !tooSmall_; }
    // On: 50 rows when the terminal has at least 50, else 43 when it has at least 43, else nothing
    // changes. Off: 25 rows. The cursor takes its normal shape. Returns tallScreenActive().
    bool setTallScreen(bool on);
    bool tallScreenActive() const { return tall_; }
    int rows() const { return cells_.rows(); }
    int columns() const { return kColumns; }
    bool colourInUse() const { return colour_; }
    std::uint8_t pickAttr(AttrPair pair) const { return brask::pickAttr(colour_, pair); }
    std::uint8_t pickAttr(std::uint8_t colour, std::uint8_t mono) const {
        return colour_ ? colour : mono;
    }
    std::uint8_t textAttr() const { return textAttr_; }
    void setTextAttr(std::uint8_t attr) { textAttr_ = attr; }

    // --- Writing and reading cells (1-based; whatever lies outside the screen is left out)
    void writeText(std::string_view text, int row, int column, std::uint8_t attr);
    // Bytes 1, 2 and 3 switch to that attribute and take no column; the same switch met while it
    // is the current attribute switches back to the one before it.
    void writeFlexText(std::string_view text, int row, int column, const FlexAttrs& attrs);
    void writeCell(int row, int column, Cell cell);
    // Changes only the attributes of count cells from (row, column) rightwards.
    void writeAttr(int row, int column, int count, std::uint8_t attr);
    void fillRect(int left, int top, int right, int bottom, std::uint8_t ch, std::uint8_t attr);
    // Blanks the whole screen in the text attribute.
    void clearScreen();
    // The characters of count cells from (row, column); cells off the screen read as blanks.
    std::string readRow(int count, int row, int column) const;
    Cell cellAt(int row, int column) const;
    // Copies the rectangle into buffer; with allocate the buffer is sized first, else it must
    // already hold the rectangle. False for an empty rectangle or a buffer that is too small.
    bool saveRect(int left, int top, int right, int bottom, bool allocate, SavedRect& buffer) const;
    // Copies a saved rectangle back (cells off the screen are skipped); with release the buffer is
    // freed afterwards. A buffer that does not hold the rectangle writes nothing.
    void restoreRect(int left, int top, int right, int bottom, bool release, SavedRect& buffer);
    CellBuffer& cells() { return cells_; }
    const CellBuffer& cells() const { return cells_; }

    // --- Text window and cursor
    void setTextWindow(const WindowRect& window) { textWindow_ = window; }
    const WindowRect& textWindow() const { return textWindow_; }
    void moveCursor(int column, int row);
    int cursorColumn() const { return cursor_.column; }
    int cursorRow() const { return cursor_.row; }
    void setCursorShape(CursorKind kind) { cursor_.kind = kind; }
    CursorKind cursorShape() const { return cursor_.kind; }
    CursorState saveCursor() const { return cursor_; }
    void restoreCursor(const CursorState& cursor) { cursor_ = cursor; }
    ScreenStateSave saveState() const;
    void restoreState(const ScreenStateSave& state);

    void bell() { terminal_.bell(); }
    // Shows the cells and cursor on the terminal now if they changed since last shown.
    void flush() {
        if (present()) tickWanted_ = true;
    }

    // --- Keyboard
    // True when a read would give a key at once (asks the keyboard hook; never waits).
    bool keyWaiting();
    // Waits for a key and gives its key word.
    KeyWord readKeyWord();
    // Appends the word to the keyboard ring; false when 15 keys wait and the word is dropped.
    bool pushKey(KeyWord key) { return ring_.push(key); }
    void clearKeys() { ring_.clear(); }
    KeyRing& keyRing() { return ring_; }
    // The shift-state byte: held modifiers from the terminal and BRASK's own Insert bit 0x80.
    std::uint8_t shiftFlags() const { return shift_; }
    void setShiftFlags(std::uint8_t flags) { shift_ = flags; }
    // Installs a hook in front of the ring (nullptr removes it); gives the previous one.
    KeyboardHook* setKeyboardHook(KeyboardHook* hook);
    KeyboardHook* keyboardHook() const { return hook_; }
    // Pasted text waits here, behind the keys typed before it. A reader that takes a paste whole
    // (the editor) asks pasteReady before its key read and then takes the keys at once; for every
    // other reader they move into the ring as typed keys when it runs empty.
    bool pasteReady() const { return ring_.empty() && !pasted_.empty() && pasted_.front().pasted; }
    std::vector<KeyWord> takePastedKeys();

    // --- Timer tick: hooks run from the key wait, never from a signal, on ticks about 55 ms
    // apart. A tick that would show nothing new is left out, so that a program that only waits
    // is not woken 18 times a second: a tick runs soon (at the next 55 ms step) after an input
    // event, a change the program made to the screen, or a hook being added; otherwise only when
    // a hook says it is due. Each hook may say when it next has something to show
    // (TickDue: a delay from now, zero for every tick, nullopt for nothing until one of the
    // things above happens); a hook that does not say runs at every tick.
    using TickDue = std::optional<std::chrono::milliseconds>;
    int addTickHook(std::function<void()> hook, std::function<TickDue()> nextDue = {});
    void removeTickHook(int id);
    std::uint32_t tickCount() const { return ticks_; }
    // How long the next wait for input may last: up to the next tick when one is wanted, else
    // up to when the earliest hook is due (never sooner than the next tick), else kIdleWait.
    std::chrono::milliseconds inputWaitTimeout();
    static constexpr std::chrono::milliseconds kIdleWait{60000};

    // --- Input: runs the tick hooks when a tick is due, presents what changed, waits once (at
    // most inputWaitTimeout) and takes the event, then runs a tick that has come due and
    // presents again. Readers call it while they wait.
    void waitForInput();
    bool hungUp() const { return hungUp_; }
    // A hang-up that a reader of the terminal other than the screen took (the loop of a child
    // run): the screen hears it as if it had read it itself.
    void noteHangup() { takeEvent(HangupEvent{}); }
    void setHangupHandler(std::function<void()> handler) { hangupHandler_ = std::move(handler); }

    // --- Mouse
    // The terminal reports mouse events when it is xterm-compatible; the terminal layer may say
    // otherwise with setMousePresent.
    void detectMouse() { mousePresent_ = true; }
    bool mousePresent() const { return mousePresent_; }
    void setMousePresent(bool present) { mousePresent_ = present; }
    void showPointer() { mouse_.pointer().visible = true; }
    void hidePointer() { mouse_.pointer().visible = false; }
    // The terminal reports the mouse only while the program takes clicks (Mouse Enabled).
    void setMouseReporting(bool on) { terminal_.setMouseReporting(on); }
    bool pointerVisible() const { return mouse_.pointer().visible; }
    void limitPointer(const WindowRect& limits);
    WindowRect pointerLimits() const;
    void movePointer(int column, int row);
    int pointerColumn() const { return mouse_.column(); }
    int pointerRow() const { return mouse_.row(); }
    bool clickPending() const { return mouse_.clickPending(); }
    void clearClicks() { mouse_.clearClicks(); }
    // The next key when one waits; else the next completed click as its pseudo key, with the
    // pointer at the place of the click; waits while neither is there.
    KeyWord readKeyOrClick();
    MouseState& mouse() { return mouse_; }

    // --- Windows: the current window of the chain, and every live window (so that a window
    // being disposed of can be taken out of the chain of those drawn after it).
    ScreenWindow* currentWindow() const { return current_; }
    void setCurrentWindow(ScreenWindow* window) { current_ = window; }
    void registerWindow(ScreenWindow* window);
    void unregisterWindow(ScreenWindow* window);
    const std::vector<ScreenWindow*>& windows() const { return windows_; }

private:
    std::optional<KeyWord> serveKey(bool take);
    void lookWhilePlaying();
    void takeEvent(const InputEvent& event);
    bool beyondScreenHold(const MouseEvent& event);
    void applySize(ScreenSize size);
    // Shows what changed; true when something was shown.
    bool present();
    std::optional<std::chrono::milliseconds> earliestHookDue();
    // Runs the hooks when a tick is due; true when they ran.
    bool runDueTicks();
    void buildTooSmallFrame(CellBuffer& frame) const;

    Terminal& terminal_;
    TimeSource& time_;
    CellBuffer cells_;
    CellBuffer shown_;
    CursorState shownCursor_;
    bool everShown_ = false;
    ScreenSize terminalSize_;
    bool colour_ = true;
    bool tall_ = false;
    bool tooSmall_ = false;
    std::uint8_t textAttr_ = kNormalAttr;
    WindowRect textWindow_;
    CursorState cursor_;
    KeyRing ring_;
    struct QueuedKey {
        KeyWord key;
        bool pasted; // false for a key typed after a paste that still waits
    };
    std::deque<QueuedKey> pasted_;
    KeyboardHook* hook_ = nullptr;
    std::uint8_t shift_ = 0;
    struct TickHook {
        int id;
        std::function<void()> hook;
        std::function<TickDue()> nextDue;
    };
    std::vector<TickHook> tickHooks_;
    int nextTickId_ = 1;
    std::chrono::milliseconds nextTick_{0};
    // The time at which a hook said it is due, as computed before the last wait.
    std::optional<std::chrono::milliseconds> hookDueAt_;
    bool tickWanted_ = true;
    std::uint32_t ticks_ = 0;
    bool hungUp_ = false;
    std::chrono::milliseconds lastLook_{0}; // the end of the last wait or look at the terminal
    std::function<void()> hangupHandler_;
    bool mousePresent_ = true;
    MouseState mouse_;
    // A hold that began beyond the screen (in the blank cells of a larger terminal): its events
    // are left out until its buttons are up.
    bool holdBeyondScreen_ = false;
    ScreenWindow* current_ = nullptr;
    std::vector<ScreenWindow*> windows_;
};

} // namespace brask
