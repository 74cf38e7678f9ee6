// Turns frames of cells into the bytes that bring a terminal from the frame it shows to the next
// one: only cells that look different are written, the cursor takes the shortest way there, the
// colours are set with one combined escape and left in place between frames, a line whose text
// moved sideways is shifted with insert- or delete-character, a block of lines that moved up or
// down is scrolled, and the whole frame comes out as one string (one write). It keeps a model of
// what the terminal shows, so every choice is made by trying it on the model and keeping the
// shortest output. Pure: no terminal, no input, no tty modes.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/terminal.h"
#include "screen/terminal_caps.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brask {

// How PC colours become terminal colours.
enum class ColourDepth : std::uint8_t {
    Monochrome, // fewer than 8 colours, or NO_COLOR: 07 normal, 0F bright, 70 reverse, 01 underline
    Ansi8,      // 8 colours, bright foregrounds drawn bold
    Ansi16,     // the terminal's 16 ANSI colours
    Vga256,     // the VGA palette, approximated in the 256-colour cube (true colour terminals)
    VgaDirect,  // the VGA palette exactly (direct-colour terminal types)
};

// The terminal's drawing state for a cell: colours (-1 the terminal's own) and attributes.
struct Pen {
    int fg = -1;
    int bg = -1;
    std::uint8_t flags = 0; // kPenBold | kPenBlink | kPenReverse | kPenUnderline
    friend bool operator==(const Pen&, const Pen&) = default;
};
constexpr std::uint8_t kPenBold = 1, kPenBlink = 2, kPenReverse = 4, kPenUnderline = 8;

// What a cell looks like on the terminal: its glyph and pen.
struct Look {
    char32_t glyph = U' ';
    Pen pen;
    friend bool operator==(const Look&, const Look&) = default;
};

// How the painter shows PC cells at one colour depth.
class CellStyle {
public:
    explicit CellStyle(ColourDepth depth);
    ColourDepth depth() const { return depth_; }
    Pen pen(std::uint8_t attr) const { return pens_[attr]; }
    // The glyph drawn for a cell (monochrome shows 00 and 08 as blank).
    char32_t glyph(Cell cell) const;
    Look look(Cell cell) const;
    // The look a blank drawn with this pen has.
    static Look blankLook(Pen pen);

private:
    ColourDepth depth_;
    std::array<Pen, 256> pens_;
};

class FramePainter {
public:
    FramePainter(const TerminalCaps& caps, ColourDepth depth);

    // The terminal's size; the next frame is drawn whole.
    void setTerminalSize(ScreenSize size);
    // The terminal's screen is no longer what the model holds: the next frame is drawn whole.
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }

    // The bytes that show the frame and place the cursor; a full redraw when the model is not
    // valid or the frame's size changed.
    std::string paint(const CellBuffer& frame, CursorState cursor);
    // The bytes that take the attributes off and show the cursor again, for the terminal's
    // normal screen and the end of the run.
    std::string releaseBytes();
    // The cursor shape and visibility are unknown (the terminal was used by someone else).
    void forgetCursor() { cursorKnown_ = false; }

    const CellStyle& style() const { return style_; }

    // The terminal as the painter believes it is (tests and measurement).
    struct State {
        int rows = 0, columns = 0; // the model's cells (the frame within the terminal)
        std::vector<Look> shown;   // what each cell shows
        std::vector<std::uint8_t> known;
        int row = 1, column = 1;  // the cursor
        bool placed = false;      // the cursor position is known
        bool pendingWrap = false; // the last column was written: the next glyph wraps
        std::optional<Pen> pen;   // the current pen, when known
        std::string out;
        // Where the cursor is to end (row 0: hidden), and the place in the output where it last
        // stood there, with the pen of that moment: saving the cursor there and restoring it at
        // the end may be shorter than moving back.
        int targetRow = 0, targetColumn = 0;
        std::size_t mark = std::string::npos;
        std::optional<Pen> markPen;
    };

private:
    // The frame to show, as looks and the pens that draw them.
    struct Target {
        int rows = 0, columns = 0;
        std::vector<Look> looks;
        std::vector<Pen> pens;
        std::size_t at(int row, int column) const {
            return static_cast<std::size_t>((row - 1) * columns + (column - 1));
        }
    };
    struct RowSave;
    void fullRedraw(State& s, const Target& t) const;
    void paintRows(State& s, const Target& t, bool shifts = true, int firstRow = 0) const;
    void paintChanges(State& s, const Target& t) const;
    void noteCursor(State& s) const;
    void paintRow(State& s, const Target& t, int row, int last) const;
    void paintRowPlain(State& s, const Target& t, int row, int first, int last) const;
    bool changed(const State& s, const Target& t, int row, int column) const;
    void scrollCandidates(State& s, const Target& t) const;
    void placeCursor(State& s, CursorState cursor);
    RowSave saveRow(const State& s, const Target& t, int row) const;
    void restoreRow(State& s, const Target& t, int row, const RowSave& save) const;

    bool eraseRun(State& s, const Target& t, int row, int start, int end) const;
    std::size_t writeCost(const State& s, const Target& t, int row, int from, int to) const;
    void moveTo(State& s, int row, int column) const;
    std::string moveBytes(const State& s, int row, int column) const;
    std::string moveBytes(int fromRow, int fromColumn, bool placed, bool pendingWrap, int row,
                          int column) const;
    void setPen(State& s, Pen pen) const;
    std::string penBytes(const std::optional<Pen>& from, Pen to) const;
    void put(State& s, const Target& t, int row, int column) const;
    void insertChars(State& s, const Target& t, int row, int column, int count) const;
    void deleteChars(State& s, const Target& t, int row, int column, int count) const;
    void scrollRegion(State& s, const Target& t, int top, int bottom, int count) const;
    std::string wholeScreenRegion() const;
    Look erasedLook(const State& s) const;
    // The pen of most blanks in these rows of the frame (the terminal's own when none).
    Pen dominantBlankPen(const Target& t, int firstRow, int lastRow) const;

    // A colour's escape (setaf or setab expanded) and its SGR parameters, kept for every colour
    // the style's pens use.
    struct ColourCode {
        int value;
        std::string escape, params;
    };
    const ColourCode& colourCode(bool foreground, int value) const;

    TerminalCaps caps_;
    CellStyle style_;
    mutable std::vector<ColourCode> foregrounds_, backgrounds_;
    bool combineSgr_ = false;
    std::array<std::string, 4> flagParams_; // SGR parameters of bold, blink, reverse, underline
    ScreenSize terminal_;
    State state_;
    Target target_;                 // the frame being painted, as looks and pens
    std::vector<Cell> targetCells_; // the cells target_ was made from
    bool valid_ = false;
    bool cursorKnown_ = false;
    CursorKind cursorKind_ = CursorKind::Normal;
};

// DECSCUSR shapes for the cursor kinds: normal a blinking underline, insert a blinking block,
// block a steady block; 0 gives the terminal its own shape back.
std::string cursorShapeBytes(CursorKind kind);

} // namespace brask
