// Frames a program presented, kept for replaying through the renderer: a headless terminal that
// records each frame with its cursor, and a terminal model (libvterm) of what the renderer's
// bytes show, read back cell by cell (glyph, colours, attributes) with the cursor.
#pragma once

#include "screen/headless_terminal.h"

#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace brask {

struct PresentedFrame {
    CellBuffer cells;
    CursorState cursor;
};

class RecordingTerminal : public HeadlessTerminal {
public:
    using HeadlessTerminal::HeadlessTerminal;
    void present(const CellBuffer& screen, CursorState cursor) override {
        HeadlessTerminal::present(screen, cursor);
        frames_.push_back({screen, cursor});
    }
    const std::vector<PresentedFrame>& frames() const { return frames_; }

private:
    std::vector<PresentedFrame> frames_;
};

// One cell as the terminal shows it: the glyph, the colours (-1 the terminal's own) and the
// attributes that show.
struct ShownCell {
    char32_t glyph = U' ';
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false, underline = false;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

class TerminalModel {
public:
    TerminalModel(int rows, int columns);
    ~TerminalModel();
    TerminalModel(const TerminalModel&) = delete;
    TerminalModel& operator=(const TerminalModel&) = delete;

    void write(const std::string& bytes);
    ShownCell cell(int row, int column) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    void noteVisible(bool on) { cursorVisible_ = on; }
    // The first cell, row by row, where the two screens differ, as a message; empty when none.
    std::string differenceFrom(const TerminalModel& other) const;

private:
    int rows_, columns_;
    VTerm* vt_;
    VTermScreen* screen_;
    bool cursorVisible_ = true;
};

} // namespace brask
