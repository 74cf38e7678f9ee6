// Screen windows: creation checks, drawing and erasing with the chain of current windows and the
// screen state each saved, place and size changes, the contents image and mouse classification.
// The exploding and imploding animation is in screen_window_animation.cpp.
#include "screen/screen_window.h"

#include <algorithm>

namespace brask {

// The window keeps only a pointer to colours, so that set must outlive it. The frames are built
// from frameFor(), which reads options_, so options_ has to be declared before them in the class.
ScreenWindow::ScreenWindow(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                           std::uint32_t options)
    : textColour(colours[kPairText]), screen_(screen), colours_(&colours), options_(options),
      interior_(interior), frame_(screen, colours, frameFor(interior),
                                  (options & kWinFramed) ? kFrameCharsDefault : kFrameCharsNone),
      altFrame_(screen, colours, frameFor(interior),
                (options & kWinFramed) ? kFrameCharsDefault : kFrameCharsNone) {
    // A framed interior starting at column 1 puts the frame at column 0 and fails here. The object
    // still exists and is registered; Draw() refuses it from then on.
    if (!checkPlace(interior, frameFor(interior))) createError_ = kWinErrBadCoords;
    status_ = createError_;
    ownCursor_ = CursorState{interior.top, interior.left, CursorKind::Normal};
    screen_.registerWindow(this);
}

// Erasing comes first, while previous_ still leads to the window that becomes current next.
// Unlinking then keeps other windows from holding a pointer to this one.
ScreenWindow::~ScreenWindow() {
    if (onScreen_) Erase();
    unlinkFromChain();
    screen_.unregisterWindow(this);
}

WindowRect ScreenWindow::frameFor(const WindowRect& interior) const {
    if (!(options_ & kWinFramed)) return interior;
    return WindowRect{interior.left - 1, interior.top - 1, interior.right + 1, interior.bottom + 1};
}

// Both rectangles are 1-based and inclusive, so a single cell with left equal to right is
// accepted. The upper limits are tested on the frame alone.
bool ScreenWindow::checkPlace(const WindowRect& interior, const WindowRect& frameRect) {
    bool positive =
        interior.left >= 1 && interior.top >= 1 && interior.right >= 1 && interior.bottom >= 1;
    bool ordered = interior.left <= interior.right && interior.top <= interior.bottom &&
                   frameRect.left <= frameRect.right && frameRect.top <= frameRect.bottom;
    bool fits = frameRect.left >= 1 && frameRect.top >= 1 && frameRect.right <= kScreenColumns &&
                frameRect.bottom <= screen_.rows();
    return positive && ordered && fits;
}

// The answer depends on onScreen_ and on which window is current, so callers that change either
// must ask first, as Erase() does.
WindowFrame& ScreenWindow::activeFrame() {
    if (onScreen_ && !isCurrent() && hasOption(kWinAltFrame)) return altFrame_;
    return frame_;
}

void ScreenWindow::SetFrameChars(const FrameChars& chars) {
    frame_.SetFrameChars(chars);
    altFrame_.SetFrameChars(chars);
}

// The first on-screen window down the chain from window, never this one. The chain can loop when
// windows are selected back and forth, so the walk is bounded.
ScreenWindow* ScreenWindow::liveOnScreen(ScreenWindow* window) const {
    // With A drawn, B drawn over it and A selected again, A and B name each other as previous_.
    // The step count ends such a walk.
    std::size_t steps = screen_.windows().size() + 1;
    while (window && (window == this || !window->onScreen_) && steps-- > 0)
        window = window->previous_;
    // The walk may have run out of steps on an unfit window, so the result is tested again.
    if (window == this || (window && !window->onScreen_)) return nullptr;
    return window;
}

// Windows that pointed here skip to this one's own predecessor. If that predecessor is the window
// itself, as when A and B name each other, it gets null rather than a link to itself.
void ScreenWindow::unlinkFromChain() {
    for (ScreenWindow* window : screen_.windows())
        if (window->previous_ == this)
            window->previous_ = previous_ == window ? nullptr : previous_;
    if (screen_.currentWindow() == this) screen_.setCurrentWindow(liveOnScreen(previous_));
}

// Must run before becomeCurrent() of the next window, which overwrites the screen's cursor that is
// saved here.
void ScreenWindow::stopBeingCurrent() {
    ownCursor_ = screen_.saveCursor();
    ownPointer_ = screen_.mouse().pointer();
    hasOwnCursor_ = true;
    if (hasOption(kWinAltFrame) && onScreen_) {
        frame_.EraseShadows();
        frame_.setShown(false);
        altFrame_.setShown(true);
        altFrame_.Draw();
    }
}

// Until a first save has set hasOwnCursor_, the cursor stays where the calls above leave it, and
// ownCursor_ from the constructor is not applied.
void ScreenWindow::becomeCurrent() {
    screen_.setTextWindow(interior_);
    screen_.setTextAttr(screen_.pickAttr(textColour));
    screen_.setCurrentWindow(this);
    if (hasOwnCursor_) screen_.restoreCursor(ownCursor_);
}

void ScreenWindow::restoreOwnPointer() {
    if (!screen_.mousePresent()) return;
    if (hasOption(kWinFreePointer))
        screen_.limitPointer(WindowRect{1, 1, kScreenColumns, screen_.rows()});
    // Tested after the free option, so with both set the frame's limits win. The limits are set
    // before the pointer goes back to its saved place.
    if (hasOption(kWinBoundPointer)) {
        screen_.limitPointer(frame_.rect());
        if (hasOwnCursor_) {
            screen_.movePointer(ownPointer_.column, ownPointer_.row);
            if (ownPointer_.visible)
                screen_.showPointer();
            else
                screen_.hidePointer();
        }
    }
}

void ScreenWindow::fillInterior() {
    screen_.fillRect(interior_.left, interior_.top, interior_.right, interior_.bottom, fillChar,
                     screen_.pickAttr(textColour));
}

void ScreenWindow::drawFirstTime() {
    // What lies under the window has to be saved before the animation, the contents or the frame
    // touch the screen; Erase() puts it back from here.
    underRect_ = frame_.rect();
    screen_.saveRect(underRect_.left, underRect_.top, underRect_.right, underRect_.bottom, true,
                     under_);
    onScreen_ = true;
    if (exploding_) explode();
    // A valid image wins over clearing. With neither, nothing is filled in here.
    if (hasOption(kWinContentsImage) && imageValid_)
        screen_.restoreRect(interior_.left, interior_.top, interior_.right, interior_.bottom, false,
                            image_);
    else if (hasOption(kWinClear))
        fillInterior();
    altFrame_.setShown(false);
    frame_.setShown(true);
    frame_.Draw();
}

bool ScreenWindow::Draw() {
    if (createError_ != 0) {
        status_ = createError_;
        return false;
    }
    bool wasOnScreen = onScreen_;
    // Taken only on the way onto the screen and before becomeCurrent() changes the text window and
    // attribute. A later redraw must not replace it, since Erase() returns to this state.
    if (!wasOnScreen) saved_ = screen_.saveState();
    ScreenWindow* old = screen_.currentWindow();
    if (old && old != this) old->stopBeingCurrent();
    // Redrawing the current window keeps its link; otherwise it would become its own predecessor.
    if (old != this) previous_ = old;
    becomeCurrent();
    if (!wasOnScreen) {
        drawFirstTime();
    } else if (hasOption(kWinAltFrame)) {
        // What the alternate frame put beside the window goes back before the normal frame
        // draws its own shadows there.
        altFrame_.EraseShadows();
        altFrame_.setShown(false);
        frame_.setShown(true);
        frame_.Draw();
    }
    // Runs on each successful Draw(), so also when Select() brings back a window that never left
    // the screen.
    if (hasOption(kWinDrawContents)) DrawContents();
    restoreOwnPointer();
    return true;
}

// Does nothing for the current window, so its contents are not drawn again.
bool ScreenWindow::Select() {
    if (onScreen_ && isCurrent()) return true;
    return Draw();
}

void ScreenWindow::Clear() {
    fillInterior();
}

void ScreenWindow::Erase() {
    if (!onScreen_) return;
    bool wasCurrent = isCurrent();
    if (wasCurrent) {
        ownCursor_ = screen_.saveCursor();
        ownPointer_ = screen_.mouse().pointer();
        hasOwnCursor_ = true;
    }
    // Chosen while onScreen_ is still true: a window that is not current may be showing its
    // alternate frame, whose shadows are the ones to take back.
    WindowFrame& shown = activeFrame();
    shown.EraseShadows();
    shown.ClearScrollSliders();
    if (exploding_) implode();
    screen_.restoreRect(underRect_.left, underRect_.top, underRect_.right, underRect_.bottom, true,
                        under_);
    frame_.setShown(false);
    altFrame_.setShown(false);
    onScreen_ = false;
    // The cursor, text window and attribute belong to another window, so they are left alone.
    if (!wasCurrent) return;
    // The nearest live window down the chain becomes current without being drawn; the screen state
    // comes from saved_, not from that window.
    screen_.setCurrentWindow(liveOnScreen(previous_));
    screen_.restoreCursor(saved_.cursor);
    screen_.setTextWindow(saved_.textWindow);
    screen_.setTextAttr(saved_.textAttr);
    if (screen_.mousePresent() && hasOption(kWinBoundPointer | kWinFreePointer))
        screen_.mouse().pointer() = saved_.pointer;
}

// --- Place and size

bool ScreenWindow::placeWindow(const WindowRect& interior, const WindowRect& frameRect) {
    // Both refusals come before anything changes, so the window stays as it was and only status_
    // tells why.
    if (!hasOption(kWinResizable)) {
        status_ = kWinErrNotResizable;
        return false;
    }
    if (!checkPlace(interior, frameRect)) {
        status_ = kWinErrBadCoords;
        return false;
    }
    bool wasOnScreen = onScreen_;
    // Erasing needs the old rectangles, so it precedes their change. The Draw() below saves the
    // new background and makes the window current, even if it was not before.
    if (wasOnScreen) Erase();
    // An image fits only the size it was taken at; a move alone keeps it.
    if (interior.width() != interior_.width() || interior.height() != interior_.height())
        imageValid_ = false;
    interior_ = interior;
    frame_.SetRect(frameRect);
    altFrame_.SetRect(frameRect);
    if (wasOnScreen) Draw();
    return true;
}

bool ScreenWindow::SetPosition(const WindowRect& interior, const WindowRect& frameRect) {
    return placeWindow(interior, frameRect);
}

// The frame is worked out afresh, so wider margins given through SetPosition() are lost.
bool ScreenWindow::SetInterior(const WindowRect& interior) {
    return placeWindow(interior, frameFor(interior));
}

bool ScreenWindow::MoveWindow(int columns, int rows) {
    WindowRect in = interior_;
    WindowRect out = frame_.rect();
    for (WindowRect* r : {&in, &out}) {
        r->left += columns;
        r->right += columns;
        r->top += rows;
        r->bottom += rows;
    }
    return placeWindow(in, out); // same size: the contents image stays valid
}

// The top left corner stays. Negative values shrink: an interior from column 10 to 20 resized by
// -11 would end at 9, and is refused.
bool ScreenWindow::ResizeWindow(int columns, int rows) {
    WindowRect in = interior_;
    WindowRect out = frame_.rect();
    in.right += columns;
    out.right += columns;
    in.bottom += rows;
    out.bottom += rows;
    return placeWindow(in, out);
}

bool ScreenWindow::Zoom() {
    if (zoomed_) return true;
    WindowRect out = frame_.rect();
    WindowRect full{1, 1, kScreenColumns, screen_.rows()};
    // The interior keeps its margins inside the frame.
    WindowRect in{full.left + (interior_.left - out.left), full.top + (interior_.top - out.top),
                  full.right - (out.right - interior_.right),
                  full.bottom - (out.bottom - interior_.bottom)};
    // Copied because placeWindow() overwrites interior_, yet stored for Unzoom() only once the
    // zoom has succeeded.
    WindowRect oldIn = interior_;
    if (!placeWindow(in, full)) return false;
    unzoomedInterior_ = oldIn;
    unzoomedFrame_ = out;
    zoomed_ = true;
    return true;
}

bool ScreenWindow::Unzoom() {
    if (!zoomed_) return true;
    // If the old place is refused, zoomed_ stays set and the call can be repeated.
    if (!placeWindow(unzoomedInterior_, unzoomedFrame_)) return false;
    zoomed_ = false;
    return true;
}

// --- Contents image, animation switch, mouse, status

bool ScreenWindow::TakeImage() {
    if (!onScreen_) {
        status_ = kWinErrNotOnScreen;
        return false;
    }
    // Fails without setting status_, unlike the case above.
    if (!hasOption(kWinContentsImage)) return false;
    // A failed save also drops any earlier image, so drawFirstTime() will not use it.
    imageValid_ = screen_.saveRect(interior_.left, interior_.top, interior_.right, interior_.bottom,
                                   true, image_);
    return imageValid_;
}

// Takes effect at the next first drawing or erasing; set on a window already shown, it still makes
// Erase() implode it.
void ScreenWindow::SetExplode(std::uint16_t delayMs) {
    exploding_ = true;
    explodeDelay_ = delayMs;
}

MouseClass ScreenWindow::ClassifyPosition(int column, int row) {
    return activeFrame().Classify(column, row, interior_);
}

// The reference is to lastMouse_, which the next call overwrites; without a mouse it holds a
// default MouseClass.
const MouseClass& ScreenWindow::ClassifyMouse() {
    if (!screen_.mousePresent())
        lastMouse_ = MouseClass{};
    else
        lastMouse_ = ClassifyPosition(screen_.pointerColumn(), screen_.pointerRow());
    return lastMouse_;
}

// Reading a status resets it, except for a creation error. The frames are asked only when the
// window has nothing to report, the normal one first.
ErrorCode ScreenWindow::GetStatus() {
    if (status_ != 0) {
        ErrorCode status = status_;
        status_ = createError_; // a window that could not be created keeps saying so
        return status;
    }
    if (ErrorCode status = frame_.GetStatus()) return status;
    return altFrame_.GetStatus();
}

} // namespace brask
