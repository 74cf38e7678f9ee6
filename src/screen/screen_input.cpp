// The Screen's input side: the key wait that presents the screen, takes terminal events and runs
// the tick hooks; key reads through the keyboard hook; mouse clicks; the message shown while the
// terminal is too small.
#include "screen/screen.h"

#include <algorithm>
#include <string>

namespace brask {

bool Screen::keyWaiting() {
    if (serveKey(false)) return true;
    return false;
}

KeyWord Screen::readKeyWord() {
    for (;;) {
        if (auto key = serveKey(true)) return *key;
        if (hungUp_) return kHangupKey;
        // A reader of keys takes no clicks, as the mouse service reports none to it: a click
        // made while it waits is no one's, and is not kept for the next reader that takes
        // clicks, where it would act on another screen (a click on the F2 field while the quit
        // question waited saved the text after Esc).
        mouse_.dropCompletedClicks();
        waitForInput();
    }
}

KeyWord Screen::readKeyOrClick() {
    for (;;) {
        if (auto key = serveKey(true)) return *key;
        if (mouse_.clickReady()) return mouse_.takeClick().key;
        if (hungUp_) return kHangupKey;
        waitForInput();
    }
}

std::vector<KeyWord> Screen::takePastedKeys() {
    std::vector<KeyWord> keys;
    while (!pasted_.empty() && pasted_.front().pasted) {
        keys.push_back(pasted_.front().key);
        pasted_.pop_front();
    }
    return keys;
}

std::optional<KeyWord> Screen::serveKey(bool take) {
    while (!pasted_.empty() && ring_.count() < KeyRing::kCapacity) {
        ring_.push(pasted_.front().key);
        pasted_.pop_front();
    }
    if (hook_ && hook_->playing()) lookWhilePlaying();
    if (hook_) return hook_->serveKey(take, ring_);
    return take ? ring_.takeKey() : ring_.peekKey();
}

// Shows the screen and takes what the terminal has sent, without waiting, once the playing has
// gone on for a while since the last wait.
void Screen::lookWhilePlaying() {
    constexpr int kEventsPerLook = 64;
    const std::chrono::milliseconds now = time_.now();
    if (hungUp_ || now - lastLook_ < kPlayingLookInterval) return;
    lastLook_ = now;
    present();
    for (int i = 0; i < kEventsPerLook && !hungUp_; ++i) {
        std::optional<InputEvent> event = terminal_.waitInput(std::chrono::milliseconds{0});
        if (!event) break;
        const auto* key = std::get_if<KeyEvent>(&*event);
        if (key && key->key == kStopPlayingKey) {
            hook_->stopPlaying();
            continue;
        }
        takeEvent(*event);
    }
    if (hungUp_) hook_->stopPlaying();
}

KeyboardHook* Screen::setKeyboardHook(KeyboardHook* hook) {
    KeyboardHook* previous = hook_;
    hook_ = hook;
    return previous;
}

int Screen::addTickHook(std::function<void()> hook, std::function<TickDue()> nextDue) {
    int id = nextTickId_++;
    tickHooks_.push_back(TickHook{id, std::move(hook), std::move(nextDue)});
    tickWanted_ = true; // a new hook shows its part at the next tick
    return id;
}

void Screen::removeTickHook(int id) {
    std::erase_if(tickHooks_, [id](const TickHook& tick) { return tick.id == id; });
}

std::optional<std::chrono::milliseconds> Screen::earliestHookDue() {
    std::optional<std::chrono::milliseconds> earliest;
    for (const TickHook& tick : tickHooks_) {
        TickDue due = tick.nextDue ? tick.nextDue() : TickDue{std::chrono::milliseconds{0}};
        if (due && (!earliest || *due < *earliest))
            earliest = std::max(*due, std::chrono::milliseconds{0});
    }
    return earliest;
}

std::chrono::milliseconds Screen::inputWaitTimeout() {
    const std::chrono::milliseconds now = time_.now();
    const std::chrono::milliseconds untilTick =
        std::clamp(nextTick_ - now, std::chrono::milliseconds{0}, kTickInterval);
    hookDueAt_.reset();
    if (tickWanted_) return untilTick;
    std::optional<std::chrono::milliseconds> due = earliestHookDue();
    if (!due) return kIdleWait;
    const std::chrono::milliseconds wait = std::clamp(*due, untilTick, kIdleWait);
    hookDueAt_ = now + wait;
    return wait;
}

bool Screen::runDueTicks() {
    std::chrono::milliseconds now = time_.now();
    if (now < nextTick_) return false;
    if (!tickWanted_ && !(hookDueAt_ && now >= *hookDueAt_)) return false;
    nextTick_ = now + kTickInterval; // a late tick is not caught up
    tickWanted_ = false;
    hookDueAt_.reset();
    ++ticks_;
    // A hook may add or remove hooks: run those present now, by id.
    std::vector<int> ids;
    for (const TickHook& tick : tickHooks_)
        ids.push_back(tick.id);
    for (int id : ids) {
        auto it = std::find_if(tickHooks_.begin(), tickHooks_.end(),
                               [id](const TickHook& tick) { return tick.id == id; });
        if (it == tickHooks_.end()) continue;
        std::function<void()> hook = it->hook; // the hook may remove itself while it runs
        hook();
    }
    return true;
}

bool Screen::present() {
    if (tooSmall_) {
        CellBuffer message(rows());
        buildTooSmallFrame(message);
        CursorState hidden{1, 1, CursorKind::Hidden};
        if (everShown_ && message == shown_ && hidden == shownCursor_) return false;
        terminal_.present(message, hidden);
        shown_ = message;
        shownCursor_ = hidden;
        everShown_ = true;
        return true;
    }
    CursorState cursor = cursor_;
    if (!cells_.contains(cursor.row, cursor.column)) cursor = {1, 1, CursorKind::Hidden};
    if (everShown_ && cells_ == shown_ && cursor == shownCursor_) return false;
    terminal_.present(cells_, cursor);
    shown_ = cells_;
    shownCursor_ = cursor;
    everShown_ = true;
    return true;
}

void Screen::buildTooSmallFrame(CellBuffer& frame) const {
    // Short lines, so that even a narrow terminal shows the whole message.
    const std::string lines[] = {
        "BRASK needs a",
        "terminal of at",
        "least 80 x 25.",
        "Now: " + std::to_string(terminalSize_.columns) + " x " +
            std::to_string(terminalSize_.rows),
    };
    frame.clear(Cell{' ', kNormalAttr});
    int row = 1;
    for (const std::string& line : lines) {
        for (int i = 0; i < static_cast<int>(line.size()) && i < frame.columns(); ++i)
            frame.at(row, i + 1) = Cell{static_cast<std::uint8_t>(line[i]), kNormalAttr};
        ++row;
    }
}

void Screen::waitForInput() {
    // A tick that is due runs before the program's drawing is shown, so that both go out as one
    // frame and the tick has seen that drawing; else the drawing brings a tick soon.
    const bool ticked = runDueTicks();
    if (present() && !ticked) tickWanted_ = true;
    bool event = false;
    if (!hungUp_) {
        if (std::optional<InputEvent> e = terminal_.waitInput(inputWaitTimeout())) {
            takeEvent(*e);
            event = true;
        }
    }
    runDueTicks();
    present(); // a resize or a tick may have changed what is shown
    lastLook_ = time_.now();
    // The program has yet to answer the event; the tick after its answer shows the result.
    if (event) tickWanted_ = true;
}

// A terminal larger than 80 x R shows blanks beyond the screen: a press there is no press on the
// screen's last row or column (the key-help line's fields, the scroll bars), so the hold it
// begins is left out whole. A hold begun on the screen ends wherever its buttons come up.
bool Screen::beyondScreenHold(const MouseEvent& event) {
    const bool pressed = (event.buttons & 7) != 0;
    if (holdBeyondScreen_) {
        if (!pressed) holdBeyondScreen_ = false;
        return true;
    }
    const bool beyond =
        event.column < 1 || event.column > kColumns || event.row < 1 || event.row > rows();
    if (!beyond || !pressed || mouse_.held() != 0) return false;
    holdBeyondScreen_ = true;
    return true;
}

void Screen::takeEvent(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (tooSmall_) return; // keys typed blind are not taken
        // A key typed after a paste comes after all of the pasted text.
        if (pasted_.empty())
            ring_.push(key->key);
        else
            pasted_.push_back({key->key, false});
    } else if (const auto* paste = std::get_if<PasteEvent>(&event)) {
        if (tooSmall_) return;
        for (KeyWord k : paste->keys)
            pasted_.push_back({k, true});
    } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        if (tooSmall_ || !mousePresent_) return;
        if (beyondScreenHold(*mouse)) return;
        MouseEvent limited = *mouse;
        limited.column = std::clamp(limited.column, 1, kColumns);
        limited.row = std::clamp(limited.row, 1, rows());
        mouse_.onEvent(limited);
    } else if (const auto* shift = std::get_if<ShiftEvent>(&event)) {
        shift_ = static_cast<std::uint8_t>((shift_ & kShiftInsert) | (shift->shiftFlags & 0x7F));
    } else if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        bool wasSmall = tooSmall_;
        applySize(resize->size);
        if (wasSmall && !tooSmall_) everShown_ = false; // show the whole screen again
    } else if (std::holds_alternative<HangupEvent>(event)) {
        if (hungUp_) return;
        hungUp_ = true;
        if (hangupHandler_) hangupHandler_();
    }
}

} // namespace brask
