// The clock's tick routine.
#include "shell/clock.h"

#include "shell/app_context.h"
#include "shell/menu_lines.h"
#include "shell/menu_main.h"

#include <algorithm>
#include <cstdio>

namespace brask {

namespace {

using namespace std::string_view_literals;

// An octal escape takes up to three octal digits, so a label that begins with 0 to 7 right after
// \1 or \3 would be swallowed into the escape.
constexpr std::string_view kAltList =
    "\3 <Alt>: \1F9\3-Assemble/Compile  \1F2\3-Link  \1F3\3-Pick  \1F5\3-Swap Screen  "
    "\1R\3-Run     \1X\3-Exit "sv;
constexpr std::string_view kCtrlList =
    "\3 <Ctrl>: \1KI\3-Indent Block  \1KU\3-UnIndent Block  \1QF\3-Search  \1OO\3-Blk Case "
    "\1OW\3-Wrd Wrap "sv;

void drawClock(AppContext& app) {
    ClockState& clock = app.clock;
    followLocalTimeZone();
    TimeOfDay t = clock.now ? clock.now() : localTimeNow();
    app.screen.writeText(clockText(t.hour, t.minute, t.second), clock.row, clock.column,
                         clock.attr);
}

// Colours and the last row are looked up on each draw, so a change of either shows at the next
// tick.
void drawList(AppContext& app, std::string_view list) {
    std::span<const std::uint8_t> colours = app.block.elementColours;
    std::span<const std::uint8_t> mono = app.block.elementMono;
    Screen& screen = app.screen;
    const std::uint8_t text = screen.pickAttr(menuElementPair(colours, mono, 15));
    const std::uint8_t keys = screen.pickAttr(menuElementPair(colours, mono, 16));
    screen.writeFlexText(list, screen.rows(), 1, FlexAttrs{text, keys, keys, text});
}

} // namespace

const std::string_view kAltListText = kAltList;
const std::string_view kCtrlListText = kCtrlList;

// Hour 0 gives 12 with 'a' and hour 13 gives 1 with 'p'. The hour is padded to two places, so 13,
// 5, 9 becomes " 1:05:09p", nine characters that overwrite the previous time exactly.
std::string clockText(int hour, int minute, int second) {
    const char suffix = hour >= 12 ? 'p' : 'a';
    int shown = hour % 12;
    if (shown == 0) shown = 12;
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d%c", shown, minute % 60, second % 60, suffix);
    return text;
}

void initClock(AppContext& app) {
    app.clock.row = 1;
    app.clock.column = 71;
    // Resolved once here and reused by drawClock; a later colour change reaches the clock only
    // when this runs again.
    app.clock.attr = app.elementAttr(2);
    app.clock.holdTicks = 0;
}

// A paused clock stops only the time; the modifier count and the lists carry on.
void clockTick(AppContext& app) {
    if (!app.state.clockPaused) drawClock(app);
    const std::uint8_t flags = app.screen.shiftFlags();
    const bool alt = flags & kShiftAlt;
    const bool ctrl = flags & kShiftCtrl;
    ClockState& clock = app.clock;
    if (alt || ctrl) {
        // Held on and on, the count stays at its top instead of wrapping round, which would take
        // the list away for a moment every 14 seconds.
        if (clock.holdTicks < 255) ++clock.holdTicks;
    } else {
        // Only a tick with neither key down restarts the count, so going straight from Alt to Ctrl
        // swaps the lists without a new wait.
        clock.holdTicks = 0;
        drawKeyHelpLine(app.screen, app.block.elementColours, app.block.elementMono);
    }
    // Alt wins when both are held.
    if (clock.holdTicks >= kHoldTicksForList) drawList(app, alt ? kAltList : kCtrlList);
}

Screen::TickDue clockNextDue(AppContext& app) {
    using std::chrono::milliseconds;
    const std::uint8_t flags = app.screen.shiftFlags();
    // Counting the ticks of a held modifier towards its list.
    if ((flags & (kShiftAlt | kShiftCtrl)) && app.clock.holdTicks < kHoldTicksForList)
        return milliseconds{0};
    if (app.state.clockPaused) return std::nullopt;
    // The next second of the time of day: the wait ends at the first tick after it begins.
    ClockState& clock = app.clock;
    // Same time source as drawClock, so the wait matches the time drawn.
    TimeOfDay t = clock.now ? clock.now() : localTimeNow();
    // At 37 hundredths the wait is 630 ms; the clamp keeps it between 10 and 1000.
    return milliseconds{(100 - std::clamp(t.hundredths, 0, 99)) * 10};
}

// Both callbacks hold app by reference, so unhookClock must run before app is destroyed. A nonzero
// hookId makes a second call do nothing.
void hookClock(AppContext& app) {
    if (app.clock.hookId != 0) return;
    app.clock.hookId =
        app.screen.addTickHook([&app] { clockTick(app); }, [&app] { return clockNextDue(app); });
}

void unhookClock(AppContext& app) {
    if (app.clock.hookId == 0) return;
    app.screen.removeTickHook(app.clock.hookId);
    app.clock.hookId = 0;
}

} // namespace brask
