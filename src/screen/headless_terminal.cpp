// Headless terminal: scripted input, captured output.
#include "screen/headless_terminal.h"

namespace brask {

// Replaces a live terminal with memory: present copies the frame that rowText and text read back,
// while waitInput drains the queue that resize also feeds.
void HeadlessTerminal::present(const CellBuffer& screen, CursorState cursor) {
    frame_ = screen;
    cursor_ = cursor;
    ++presents_;
}

std::optional<InputEvent> HeadlessTerminal::waitInput(std::chrono::milliseconds timeout) {
    lastWaitTimeout_ = timeout;
    if (queue_.empty() && !hungUp_) {
        ++idleCalls_;
        if (idle_) idle_(*this);
        // Input queued by the handler wins; timedOut_ then stays set for a later wait that finds
        // the queue empty.
        if (queue_.empty() && timedOut_) {
            timedOut_ = false;
            return std::nullopt;
        }
        if (queue_.empty()) {
            // Sticky: later waits skip the handler, yet still deliver queued events before
            // repeating the hang-up.
            hungUp_ = true;
            return HangupEvent{};
        }
    }
    if (queue_.empty()) return HangupEvent{};
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

void HeadlessTerminal::resize(ScreenSize size) {
    // frame_ keeps its old dimensions until the next present.
    size_ = size;
    queue_.push_back(ResizeEvent{size});
}

std::string HeadlessTerminal::rowText(int row) const {
    std::string line;
    for (int column = 1; column <= frame_.columns(); ++column)
        line += static_cast<char>(frame_.at(row, column).ch);
    return line;
}

std::string HeadlessTerminal::text() const {
    std::string all;
    // Rows count from 1; an 80-column row adds 82 characters, with '|' and newline.
    for (int row = 1; row <= frame_.rows(); ++row)
        all += rowText(row) + "|\n";
    return all;
}

} // namespace brask
