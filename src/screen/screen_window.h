// The bordered screen window on which every window of the programs is built: an interior, window
// options, a frame (and an alternate frame shown while another window is current) with headers,
// shadows and scroll bars, the cells under it saved while it is drawn, an optional image of its
// own contents, and the chain of current windows with the screen state each one saved.
#pragma once

#include "screen/attributes.h"
#include "screen/screen.h"
#include "screen/window_frame.h"

#include <cstdint>
#include <optional>

namespace brask {

// Window options (other bits are ignored by this layer and free for the layers above).
constexpr std::uint32_t kWinFramed = 0x00000001;        // frame one cell outside the interior
constexpr std::uint32_t kWinClear = 0x00000002;         // drawing fills the interior with blanks
constexpr std::uint32_t kWinContentsImage = 0x00000004; // keep an image of the interior
constexpr std::uint32_t kWinDrawContents = 0x00000008;  // drawing also draws the contents
constexpr std::uint32_t kWinSound = 0x00000010;         // sound during the animation (silent here)
constexpr std::uint32_t kWinAltFrame = 0x00000020;      // alternate frame while not current
constexpr std::uint32_t kWinBoundPointer = 0x00000040;  // pointer kept inside the frame
constexpr std::uint32_t kWinFreePointer = 0x00000080;   // pointer free over the whole screen
constexpr std::uint32_t kWinResizable = 0x00000100;     // may be moved, resized and zoomed
constexpr std::uint32_t kWinMouseExit = 0x00000200;     // a press off the controls ends Process

class ScreenWindow {
public:
    // Create: the window is usable when createError() is 0; else 8100 (a coordinate is 0 or the
    // frame rectangle does not fit on the screen) or 8 (no memory for the buffers), and Draw and
    // Select refuse.
    ScreenWindow(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                 std::uint32_t options);
    // Erases the window if it is on screen and takes it out of the chain of current windows.
    virtual ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    ErrorCode createError() const { return createError_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    std::uint32_t windowOptions() const { return options_; }
    void SetWindowOptions(std::uint32_t bits) { options_ |= bits; }
    void ClearWindowOptions(std::uint32_t bits) { options_ &= ~bits; }
    bool hasOption(std::uint32_t bit) const { return (options_ & bit) != 0; }

    const WindowRect& interior() const { return interior_; }
    const ColourSet& colours() const { return *colours_; }
    AttrPair textColour;
    std::uint8_t fillChar = ' ';

    WindowFrame& frame() { return frame_; }
    WindowFrame& alternateFrame() { return altFrame_; }
    // The frame on screen now: the alternate one while not current with option 0x20.
    WindowFrame& activeFrame();
    // Sets the same frame characters on both frames.
    void SetFrameChars(const FrameChars& chars);

    // --- Drawing
    bool Draw();
    void Erase();
    // Draws if needed and makes the window current.
    bool Select();
    // Fills the interior with the fill character in the text colour.
    void Clear();
    bool onScreen() const { return onScreen_; }
    bool isCurrent() const { return screen_.currentWindow() == this; }
    ScreenWindow* previousWindow() const { return previous_; }
    // The window's own contents; drawn by Draw with option 0x08. Subclasses (editor display,
    // menus, lists) override it.
    virtual void DrawContents() {}

    // --- Place and size (option 0x100; else 18107). A window on screen is erased and drawn again.
    // Interior and frame rectangle set apart (windows whose frame is not one cell around).
    bool SetPosition(const WindowRect& interior, const WindowRect& frameRect);
    // A new interior; the frame follows as at creation.
    bool SetInterior(const WindowRect& interior);
    bool MoveWindow(int columns, int rows);
    bool ResizeWindow(int columns, int rows); // moves the right and bottom edges
    // Zoom fills the screen; Unzoom goes back to the place before.
    bool Zoom();
    bool Unzoom();
    bool zoomed() const { return zoomed_; }

    // --- Contents image (option 0x04)
    // Copies the interior from the screen into the image; 18101 when not on screen.
    bool TakeImage();
    void InvalidateImage() { imageValid_ = false; }
    bool imageValid() const { return imageValid_; }

    // --- Animation: exploding on Draw, imploding on Erase, silent.
    void SetExplode(std::uint16_t delayMs);
    void ClearExplode() { exploding_ = false; }
    bool exploding() const { return exploding_; }
    std::uint16_t explodeDelay() const { return explodeDelay_; }

    // --- Mouse: class, region and value of the pointer position, kept for the caller.
    const MouseClass& ClassifyMouse();
    MouseClass ClassifyPosition(int column, int row);
    const MouseClass& lastMouseClass() const { return lastMouse_; }

    // The window's own last failure (18101, 18107, 8100) or else its frame's; reading clears it.
    ErrorCode GetStatus();

    // The screen state saved when the window was drawn (given back when it is erased).
    const ScreenStateSave& savedState() const { return saved_; }

private:
    void becomeCurrent();
    void stopBeingCurrent();
    void restoreOwnPointer();
    void drawFirstTime();
    void fillInterior();
    bool checkPlace(const WindowRect& interior, const WindowRect& frameRect);
    bool placeWindow(const WindowRect& interior, const WindowRect& frameRect);
    WindowRect frameFor(const WindowRect& interior) const;
    ScreenWindow* liveOnScreen(ScreenWindow* window) const;
    void unlinkFromChain();
    void explode();
    void implode();
    int animationSteps(int& stepX, int& stepY) const;
    WindowRect shrunk(int stepX, int stepY, int i) const;
    void fillAnimated(const WindowRect& rect);
    void restoreOutside(const WindowRect& rect);

    Screen& screen_;
    const ColourSet* colours_;
    std::uint32_t options_;
    WindowRect interior_;
    WindowFrame frame_;
    WindowFrame altFrame_;
    ErrorCode createError_ = 0;
    ErrorCode status_ = 0;
    SavedRect under_;
    WindowRect underRect_;
    SavedRect image_;
    bool imageValid_ = false;
    ScreenWindow* previous_ = nullptr;
    ScreenStateSave saved_;
    CursorState ownCursor_;
    PointerState ownPointer_;
    bool hasOwnCursor_ = false;
    bool onScreen_ = false;
    bool exploding_ = false;
    std::uint16_t explodeDelay_ = 0;
    bool zoomed_ = false;
    WindowRect unzoomedInterior_;
    WindowRect unzoomedFrame_;
    MouseClass lastMouse_;
};

} // namespace brask
