// The clock at the right end of the menu-bar line and the Alt and Ctrl shortcut lists that replace
// the key-help line while Alt or Ctrl is held: one routine run at the timer ticks (about 55 ms
// apart) from the key wait. While the program only waits it runs once a second, for the clock;
// while a held modifier counts towards its list, at every tick. The held modifiers come from the
// terminal where it reports them (the kitty keyboard protocol's key events, the Linux console);
// elsewhere they never read as held, so the key-help line stays and only the clock runs.
#pragma once

#include "platform/system_info.h"
#include "screen/screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brask {

struct AppContext;

struct ClockState {
    int row = 1;
    int column = 71;
    std::uint8_t attr = 0x07;   // element pair 2, picked at start-up
    std::uint8_t holdTicks = 0; // ticks for which Ctrl or Alt has been held (stops at 255)
    int hookId = 0;             // the tick hook while hooked, else 0
    // The time of day the clock shows; the local time when empty (tests inject their own).
    std::function<TimeOfDay()> now;
};

// Ticks a modifier must be held before its list is shown (about two thirds of a second).
inline constexpr int kHoldTicksForList = 12;

// The shortcut lists as written: bytes 1 and 3 switch attributes and take no column.
extern const std::string_view kAltListText;
extern const std::string_view kCtrlListText;

// The clock text, always 9 characters: hours in the 12-hour form with a blank in front of one
// digit, minutes and seconds with two digits, "a" or "p" ( 9:05:07a, 12:30:00p, 12:15:30a).
std::string clockText(int hour, int minute, int second);

// Sets the clock's place (row 1, column 71) and colour; done once at start-up.
void initClock(AppContext& app);

// One tick: the clock unless paused, then the key-help line or, after 12 ticks of a held
// modifier, the Alt list (Alt wins) or the Ctrl list.
void clockTick(AppContext& app);

// When the tick routine next has something to show: at every tick while a held Ctrl or Alt counts
// towards its list; else at the clock's next second, or (clock paused) only after an event.
Screen::TickDue clockNextDue(AppContext& app);

// Installs and removes the tick routine; removed while a tool owns the screen and for Swap
// Screen. Installing twice keeps one routine.
void hookClock(AppContext& app);
void unhookClock(AppContext& app);

} // namespace brask
