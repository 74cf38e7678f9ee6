// Draws the cell buffer on a terminal through ncursesw: code page 437 glyphs as Unicode, PC
// attributes as terminal colours (ANSI colours, or the VGA palette where the terminal has more
// colours and says it has true colour), blink from attribute bit 7, monochrome drawing when
// colour is off. Only cells that changed are handed to ncurses, which writes only what differs
// on the terminal. Knows nothing about input or tty modes.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/terminal.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

struct screen; // ncurses' SCREEN

namespace brask {

// How PC colours become terminal colours.
enum class ColourDepth : std::uint8_t {
    Monochrome, // fewer than 8 colours, or NO_COLOR: 07 normal, 0F bright, 70 reverse, 01 underline
    Ansi8,      // 8 colours, bright foregrounds drawn bold
    Ansi16,     // the terminal's 16 ANSI colours
    Vga256,     // the VGA palette, approximated in the 256-colour cube (true colour terminals)
    VgaDirect,  // the VGA palette exactly (direct-colour terminal types)
};

// Makes the C library's character type UTF-8 (ncursesw converts glyphs with it); the locale of
// the environment when it is UTF-8, else C.UTF-8. False when neither is available.
bool ensureUtf8Locale();

// The colour depth for a terminal with this many colours; NO_COLOR and true colour from the
// environment are passed in so that tests choose them.
ColourDepth chooseColourDepth(int colours, bool noColour, bool trueColour);

class Renderer {
public:
    // A screen of terminal type `term` writing to out (the terminal's input is not read through
    // ncurses; in is only given to it). nullptr when the type is unknown to terminfo. A type
    // that cannot place the cursor (dumb, hard copy) gives a renderer that showsScreen() false,
    // has changed nothing on the terminal and draws nothing.
    static std::unique_ptr<Renderer> create(const std::string& term, std::FILE* out, std::FILE* in,
                                            bool noColour, bool trueColour);
    bool showsScreen() const { return showsScreen_; }
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Shows the frame: cells beyond the buffer are blank, the cursor placed and shaped.
    void draw(const CellBuffer& frame, CursorState cursor);
    // The terminal's size changed.
    void resize(ScreenSize size);
    // Everything is redrawn at the next draw (the terminal's screen was changed behind us).
    void invalidate();
    // Leaves the alternate screen, showing the terminal's normal screen, until the next draw.
    void showNormalScreen();
    // Ends ncurses: normal screen, terminal cursor and modes as they were.
    void end();

    ColourDepth depth() const { return depth_; }
    ScreenSize size() const;
    // The terminal's string capability, or empty.
    static std::string capability(const char* name);
    // Records the tty modes now set as the program's modes (ncurses puts them back after a
    // pause of the screen).
    void adoptTtyModes();
    // Writes bytes to the terminal after everything ncurses has written.
    void writeRaw(const std::string& bytes);
    // The bytes that give the terminal its own cursor style back (at the end and while the
    // normal screen shows); DECSCUSR 0 until the terminal's style is known.
    void setOwnCursor(std::string bytes) { ownCursor_ = std::move(bytes); }
    const std::string& ownCursor() const { return ownCursor_; }

private:
    Renderer() = default;
    void drawCell(int row, int column, Cell cell);
    int pairFor(std::uint8_t attr);
    void placeCursor(const CellBuffer& frame, CursorState cursor);

    screen* screen_ = nullptr;
    std::FILE* out_ = nullptr;
    ColourDepth depth_ = ColourDepth::Ansi16;
    CellBuffer last_{0};
    bool valid_ = false;
    bool ended_ = false;
    bool showsScreen_ = true;
    bool onNormalScreen_ = false;
    bool cursorKnown_ = false;
    CursorKind cursorKind_ = CursorKind::Normal;
    std::array<int, 128> pairs_{};
    std::string ownCursor_ = "\x1b[0 q";
};

// DECSCUSR shapes for the cursor kinds: normal a blinking underline, insert a blinking block,
// block a steady block; 0 gives the terminal its own shape back.
std::string cursorShapeBytes(CursorKind kind);

} // namespace brask
