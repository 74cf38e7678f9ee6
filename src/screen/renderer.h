// Draws the cell buffer on a terminal described by its terminfo entry: code page 437 glyphs as
// Unicode, PC attributes as terminal colours (ANSI colours, or the VGA palette where the terminal
// has more colours and says it has true colour), blink from attribute bit 7, monochrome drawing
// when colour is off. The frame painter works out the bytes from the last frame to the next;
// each frame goes to the terminal in one write. Knows nothing about input or tty modes.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/frame_painter.h"
#include "screen/terminal.h"
#include "screen/terminal_caps.h"

#include <cstdio>
#include <memory>
#include <string>

namespace brask {

// Makes the C library's character type UTF-8; the locale of the environment when it is UTF-8,
// else C.UTF-8. False when neither is available.
bool ensureUtf8Locale();

// The colour depth for a terminal with this many colours; NO_COLOR and true colour from the
// environment are passed in so that tests choose them.
ColourDepth chooseColourDepth(int colours, bool noColour, bool trueColour);

class Renderer {
public:
    // A screen of terminal type `term` writing to out. nullptr when the type is unknown to
    // terminfo. A type that cannot place the cursor (dumb, hard copy) gives a renderer that
    // showsScreen() false, has changed nothing on the terminal and draws nothing.
    static std::unique_ptr<Renderer> create(const std::string& term, std::FILE* out, bool noColour,
                                            bool trueColour);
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
    // The terminal was given back meanwhile (normal screen, plain attributes, its own cursor):
    // the next draw takes the alternate screen again and draws everything.
    void resumeScreen();
    // Ends the screen: normal screen, terminal cursor and attributes as they were.
    void end();

    ColourDepth depth() const { return depth_; }
    // True when ending the screen shows the terminal's normal screen again (its entry has an
    // alternate screen), so that what is left on the program's screen is never seen.
    bool givesBackNormalScreen() const { return entry_ && !entry_->caps().rmcup.empty(); }
    ScreenSize size() const { return size_; }
    // The terminal's string capability, or empty.
    static std::string capability(const char* name);
    // Writes bytes to the terminal; before the first frame they wait for it and go out in the
    // same write.
    void writeRaw(const std::string& bytes);
    // The bytes that give the terminal its own cursor style back (at the end and while the
    // normal screen shows); DECSCUSR 0 until the terminal's style is known.
    void setOwnCursor(std::string bytes) { ownCursor_ = std::move(bytes); }
    const std::string& ownCursor() const { return ownCursor_; }
    // The number of writes made so far (one per frame).
    long writes() const { return writes_; }

private:
    Renderer() = default;
    void send(std::string bytes);

    std::unique_ptr<TerminfoEntry> entry_;
    std::unique_ptr<FramePainter> painter_;
    std::FILE* out_ = nullptr;
    ColourDepth depth_ = ColourDepth::Ansi16;
    ScreenSize size_;
    bool ended_ = false;
    bool showsScreen_ = true;
    bool onNormalScreen_ = false;
    bool drawn_ = false;  // a frame was drawn
    std::string pending_; // bytes waiting for the first frame
    long writes_ = 0;
    std::string ownCursor_ = "\x1b[0 q";
};

} // namespace brask
