// A terminal without a tty: it keeps the last presented frame and cursor and hands out scripted
// input events. When the script runs dry, the idle handler is asked for more (a test runner takes
// its snapshot there and queues the next keys, or lets the wait time out); with no handler, or when
// it does neither, the terminal reports a hang-up so that the program winds down instead of
// waiting forever.
#pragma once

#include "screen/terminal.h"

#include <deque>
#include <functional>
#include <string>

namespace brask {

class HeadlessTerminal : public Terminal {
public:
    explicit HeadlessTerminal(ScreenSize size = {}) : size_(size), frame_(size.rows) {}

    ScreenSize size() const override { return size_; }
    void present(const CellBuffer& screen, CursorState cursor) override;
    std::optional<InputEvent> waitInput(std::chrono::milliseconds timeout) override;
    bool colour() const override { return colour_; }
    void bell() override { ++bells_; }
    void showUserScreen() override { ++userScreenShows_; }
    bool reportsShiftState() const override { return shiftState_; }
    bool givesBackUserScreen() const override { return givesBack_; }
    void setGivesBackUserScreen(bool on) { givesBack_ = on; }
    void setReportsShiftState(bool on) { shiftState_ = on; }
    void setMouseReporting(bool on) override { mouseReporting_ = on; }
    bool mouseReporting() const { return mouseReporting_; }

    void push(InputEvent event) { queue_.push_back(event); }
    void pushKey(KeyWord key) { queue_.push_back(KeyEvent{key}); }
    bool pending() const { return !queue_.empty(); }
    // Called from the idle handler: the wait under way ends without input, as a real one does
    // when its timeout passes, instead of the terminal hanging up.
    void passTime() { timedOut_ = true; }
    void setIdleHandler(std::function<void(HeadlessTerminal&)> handler) {
        idle_ = std::move(handler);
    }
    void setColour(bool on) { colour_ = on; }
    // Resizes the terminal and queues the matching resize event.
    void resize(ScreenSize size);

    const CellBuffer& frame() const { return frame_; }
    CursorState cursor() const { return cursor_; }
    int presents() const { return presents_; }
    int bells() const { return bells_; }
    int userScreenShows() const { return userScreenShows_; }
    int idleCalls() const { return idleCalls_; }
    // The timeout the last wait for input was given (a headless wait never sleeps it).
    std::chrono::milliseconds lastWaitTimeout() const { return lastWaitTimeout_; }

    // The frame as text: one line per row, '|' after the last column so trailing blanks show.
    std::string text() const;
    std::string rowText(int row) const;

private:
    ScreenSize size_;
    CellBuffer frame_;
    CursorState cursor_;
    std::deque<InputEvent> queue_;
    std::function<void(HeadlessTerminal&)> idle_;
    bool colour_ = true;
    bool shiftState_ = false;
    bool givesBack_ = false;
    bool mouseReporting_ = true;
    bool hungUp_ = false;
    bool timedOut_ = false;
    int presents_ = 0;
    int bells_ = 0;
    int userScreenShows_ = 0;
    int idleCalls_ = 0;
    std::chrono::milliseconds lastWaitTimeout_{0};
};

} // namespace brask
