// The clock on an injected time of day and an injected modifier state: its text at the times
// that matter, its place and pause, the 12-tick rule of the Alt and Ctrl lists, the tick hook
// that runs it from the key wait, and a change of the time zone followed without a restart.
#include "shell/clock.h"
#include "shell/menu_lines.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace brask {
namespace {

TEST(ClockText, TwelveHourForm) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 15, 30, "12:15:30a"},  {12, 0, 0, "12:00:00p"},  {13, 5, 9, " 1:05:09p"},
        {9, 5, 7, " 9:05:07a"},    {12, 30, 0, "12:30:00p"}, {23, 59, 59, "11:59:59p"},
        {11, 59, 59, "11:59:59a"}, {0, 0, 0, "12:00:00a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clockText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
}

class Clock : public ShellContext {
protected:
    Clock() {
        initClock(app);
        app.clock.now = [this] { return now; };
        now.hour = 13;
        now.minute = 5;
        now.second = 9;
    }
    std::string clockCells() const { return row(1).substr(70, 9); }
    std::string lastRow() const { return row(25); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            clockTick(app);
    }
    TimeOfDay now;
};

std::string plain(std::string_view flexText) {
    std::string text;
    for (char c : flexText)
        if (c != 1 && c != 2 && c != 3) text += c;
    return text;
}

TEST_F(Clock, DrawsAtColumn71UnlessPaused) {
    screen.writeText(std::string(80, '-'), 1, 1, 7);
    ticks(1);
    EXPECT_EQ(row(1).substr(69, 11), "- 1:05:09p-");
    EXPECT_EQ(screen.cellAt(1, 71).attr, app.elementAttr(2));
    now.hour = 0;
    app.state.clockPaused = true;
    ticks(1);
    EXPECT_EQ(clockCells(), " 1:05:09p") << "paused: the menu owns row 1";
    app.state.clockPaused = false;
    ticks(1);
    EXPECT_EQ(clockCells(), "12:05:09a");
}

TEST_F(Clock, ListsAfterTwelveTicksOfAHeldModifier) {
    struct Case {
        const char* what;
        std::uint8_t flags;
        int ticks;
        std::string_view shown;
    };
    const Case cases[] = {
        {"nothing held: the key-help line", 0, 20, kKeyHelpLineText},
        {"Alt for 11 ticks: not yet", kShiftAlt, 11, kKeyHelpLineText},
        {"Alt for 12 ticks: the Alt list", kShiftAlt, 12, kAltListText},
        {"Ctrl for 12 ticks: the Ctrl list", kShiftCtrl, 12, kCtrlListText},
        {"both: Alt wins", kShiftAlt | kShiftCtrl, 12, kAltListText},
        {"held very long: still there", kShiftCtrl, 600, kCtrlListText},
        {"Shift is no list key", kShiftLeft, 20, kKeyHelpLineText},
    };
    for (const Case& c : cases) {
        screen.setShiftFlags(0);
        ticks(1); // released: the count starts again and the key-help line is back
        EXPECT_EQ(lastRow(), plain(kKeyHelpLineText)) << c.what;
        screen.setShiftFlags(c.flags);
        ticks(c.ticks);
        EXPECT_EQ(lastRow(), plain(c.shown)) << c.what;
    }
    EXPECT_EQ(plain(kAltListText).size(), 80u);
    EXPECT_EQ(plain(kCtrlListText).size(), 80u);
    // The lists run also while the clock is paused (the menu is open).
    screen.setShiftFlags(0);
    ticks(1);
    app.state.clockPaused = true;
    screen.setShiftFlags(kShiftAlt);
    ticks(12);
    EXPECT_EQ(lastRow(), plain(kAltListText));
}

TEST_F(Clock, RunsFromTheKeyWaitWhileHooked) {
    hookClock(app);
    hookClock(app); // once is enough
    int hooked = app.clock.hookId;
    EXPECT_NE(hooked, 0);
    screen.writeText(std::string(9, '-'), 1, 71, 7);
    time.advance(std::chrono::milliseconds(60));
    screen.waitForInput();
    EXPECT_EQ(clockCells(), " 1:05:09p");
    unhookClock(app);
    EXPECT_EQ(app.clock.hookId, 0);
    screen.writeText(std::string(9, '-'), 1, 71, 7);
    time.advance(std::chrono::milliseconds(60));
    screen.waitForInput();
    EXPECT_EQ(clockCells(), "---------") << "a tool owns the screen: nothing is drawn";
    hookClock(app);
    time.advance(std::chrono::milliseconds(60));
    screen.waitForInput();
    EXPECT_EQ(clockCells(), " 1:05:09p") << "right again at the first tick after";
}

// The clock hooked as it runs in the program, on a time of day that follows the screen's clock,
// with the program waiting for keys and no key coming: it wakes the program once a second and
// shows every second; a held Alt still takes 12 ticks to bring its list.
class IdleClock : public Clock {
protected:
    IdleClock() {
        app.clock.now = [this] {
            const auto ms = time.now().count();
            TimeOfDay t;
            t.hour = 13;
            t.minute = static_cast<int>(ms / 60000 % 60);
            t.second = static_cast<int>(ms / 1000 % 60);
            t.hundredths = static_cast<int>(ms % 1000 / 10);
            return t;
        };
        time.advance(std::chrono::milliseconds(250)); // not on a second
        hookClock(app);
    }
    // Waits without input until `until` (on the screen's clock); `each` runs at every wait.
    // The number of waits.
    int idleUntil(std::chrono::milliseconds until, const std::function<void()>& each = {}) {
        int waits = 0;
        terminal.setIdleHandler([&](HeadlessTerminal& t) {
            ++waits;
            time.advance(t.lastWaitTimeout());
            t.passTime();
        });
        while (time.now() < until) {
            screen.waitForInput();
            if (each) each();
        }
        terminal.setIdleHandler({});
        return waits;
    }
};

TEST_F(IdleClock, WakesOnceASecondAndShowsEverySecond) {
    idleUntil(std::chrono::milliseconds(1100));
    std::set<std::string> shown;
    const int waits =
        idleUntil(std::chrono::milliseconds(11100), [&] { shown.insert(clockCells()); });
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(shown.size(), 10u) << "every second of the ten";
    EXPECT_EQ(clockCells(), " 1:00:12p"); // the last wait ended at 12 s
    // Each wait ended on a second, never more than one tick after it.
    EXPECT_LE(time.now() % std::chrono::milliseconds(1000), Screen::kTickInterval);
}

TEST_F(IdleClock, AHeldAltStillTakesTwelveTicks) {
    using std::chrono::milliseconds;
    idleUntil(milliseconds(1100));
    terminal.push(ShiftEvent{kShiftAlt});
    screen.waitForInput(); // the press arrives
    const milliseconds pressed = time.now();
    std::optional<milliseconds> listed;
    int waits = idleUntil(pressed + milliseconds(2000), [&] {
        if (!listed && lastRow() == plain(kAltListText)) listed = time.now() - pressed;
    });
    ASSERT_TRUE(listed);
    EXPECT_GE(*listed, 11 * Screen::kTickInterval);
    EXPECT_LE(*listed, 13 * Screen::kTickInterval);
    EXPECT_LE(waits, 12 + 3) << "once the list is shown, only the clock's seconds wake";
    // The release: the key-help line is back at the next tick.
    terminal.push(ShiftEvent{0});
    screen.waitForInput();
    const milliseconds released = time.now();
    idleUntil(released + Screen::kTickInterval);
    EXPECT_EQ(lastRow(), plain(kKeyHelpLineText));
}

// The TZ variable of the process for a while.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", value, 1);
    }
    ~ScopedTz() {
        old_ ? ::setenv("TZ", old_->c_str(), 1) : ::unsetenv("TZ");
        followLocalTimeZone();
    }

private:
    std::optional<std::string> old_;
};

TEST(LocalTimeZone, FollowedWithoutARestart) {
    ScopedTz utc("UTC0");
    followLocalTimeZone();
    EXPECT_EQ(localTimeOf(0).hour, 0);
    ::setenv("TZ", "XYZ-9", 1);
    followLocalTimeZone();
    EXPECT_EQ(localTimeOf(0).hour, 9);
    // Daylight saving comes with the zone's rules: summer time an hour ahead.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    followLocalTimeZone();
    EXPECT_EQ(localTimeOf(0).hour, 1);           // 1 January
    EXPECT_EQ(localTimeOf(182 * 86400).hour, 2); // 2 July
}

TEST(LocalTimeZone, AZoneFileReplacedWhileRunningIsReadAgain) {
    const std::filesystem::path zones = "/usr/share/zoneinfo";
    if (!std::filesystem::exists(zones / "Etc/UTC") ||
        !std::filesystem::exists(zones / "Asia/Tokyo"))
        GTEST_SKIP() << "no zone files here";
    ScratchDir dir;
    const std::filesystem::path zone = dir / "localtime";
    std::filesystem::copy_file(zones / "Etc/UTC", zone);
    ScopedTz tz((":" + zone.string()).c_str());
    followLocalTimeZone();
    EXPECT_EQ(localTimeOf(0).hour, 0);
    // A new zone installed as the system does it: a new file renamed over the old one.
    std::filesystem::copy_file(zones / "Asia/Tokyo", dir / "new");
    std::filesystem::rename(dir / "new", zone);
    followLocalTimeZone();
    EXPECT_EQ(localTimeOf(0).hour, 9);
}

} // namespace
} // namespace brask
