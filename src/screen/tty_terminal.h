// The terminal the user sits at: raw input decoded into key words, the cell buffer drawn from its
// terminfo entry on the alternate screen, mouse reporting, bracketed paste, the kitty keyboard
// protocol where the terminal offers it, window size changes, hang-ups, and the Linux console's
// shift state. The terminal is restored on every way out, fatal signals included.
#pragma once

#include "screen/key_decoder.h"
#include "screen/renderer.h"
#include "screen/terminal.h"

#include <deque>
#include <memory>
#include <string>
#include <termios.h>
#include <utility>

namespace brask {

struct TtyOptions {
    int fd = -1;               // the terminal; -1 opens /dev/tty (else standard input and output)
    std::string term;          // terminal type; empty takes $TERM
    bool mouse = true;         // mouse reporting (modes 1000 and 1006)
    bool queryKeyboard = true; // ask for the kitty keyboard protocol
};

struct TerminalSizeCheck {
    ScreenSize size;
    bool ok = false;
    std::string message; // one line for the too-small case
};

// The program's start-up check: at least 80 columns and 25 rows.
TerminalSizeCheck checkTerminalSize(ScreenSize size);
// The size of the terminal on fd (80 x 25 when it cannot be read).
ScreenSize terminalSize(int fd);

class TtyTerminal : public Terminal {
public:
    // Takes over the terminal; nullptr with a one-line reason in error when there is none.
    static std::unique_ptr<TtyTerminal> open(std::string& error, TtyOptions options = {});
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    ScreenSize size() const override { return size_; }
    void present(const CellBuffer& screen, CursorState cursor) override;
    std::optional<InputEvent> waitInput(std::chrono::milliseconds timeout) override;
    bool colour() const override { return renderer_->depth() != ColourDepth::Monochrome; }
    void bell() override;
    void showUserScreen() override;
    bool givesBackUserScreen() const override { return renderer_->givesBackNormalScreen(); }
    bool reportsShiftState() const override { return console_ || kittyActive_; }
    int inputFd() const override { return fd_; }

    // Switches mouse reporting on or off.
    void setMouse(bool on);
    void setMouseReporting(bool on) override { setMouse(on); }
    // Gives the terminal back as it was found; later calls do nothing.
    void restore();
    bool linuxConsole() const { return console_; }
    // Keeps a copy of every byte read from the terminal until taken (for the key doctor, which
    // shows what each key sends).
    void keepRawInput(bool on) { keepRaw_ = on; }
    std::string takeRawInput() { return std::exchange(raw_, {}); }
    bool keyboardProtocol() const { return kittyActive_; }

private:
    TtyTerminal() = default;
    bool start(std::string& error, const TtyOptions& options);
    void setRawModes();
    void writeBytes(const std::string& bytes);
    std::string modesOnBytes() const;
    std::string modesOffBytes() const;
    void redrawLastFrame();
    void takeNewSize();
    void armRestore();
    bool readInput();
    void pollSignals();
    void pollConsoleShift();
    void handleReplies();
    int pollTimeout(DecoderClock::time_point deadline) const;

    int fd_ = -1;
    bool ownFd_ = false;
    std::FILE* out_ = nullptr;
    termios original_{};
    bool haveOriginal_ = false;
    std::unique_ptr<Renderer> renderer_;
    KeyDecoder decoder_;
    std::deque<InputEvent> queue_;
    ScreenSize size_;
    bool console_ = false;
    std::uint8_t consoleFlags_ = 0;
    bool mouse_ = false;
    bool kittyActive_ = false;
    bool metaEscape_ = false;
    bool queryOpen_ = false;
    bool hungUp_ = false;
    bool restored_ = false;
    bool keepRaw_ = false;
    std::string raw_;
    CellBuffer lastFrame_;
    CursorState lastCursor_;
    bool presented_ = false;
    // The terminal's own screen is shown (Swap Screen) until the next frame is presented.
    bool userScreenShown_ = false;
};

} // namespace brask
