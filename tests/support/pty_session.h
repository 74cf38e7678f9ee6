// A real program on a pseudo-terminal of 80 x 25 (or another size), read through libvterm the way
// a terminal would show it. Tests send keys by name (encoded as an xterm sends them), raw bytes and
// mouse clicks, wait until a text appears (with a generous deadline, failing with the screen), read
// rows, glyphs and PC attributes back, resize the terminal, and collect the exit code. Queries the
// program sends (device attributes, cursor position) are answered as a real terminal answers them.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/key_encoder.h"
#include "screen/terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace brask {

struct PtyOptions {
    std::vector<std::string> argv; // program (a path) and its arguments
    std::filesystem::path workDir; // the program's current directory and HOME
    // Set on top of the base environment (PATH, HOME, TERM=xterm-256color, LANG=C.UTF-8 and the
    // sanitizer settings of the test run); a nullopt value removes the variable.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    ScreenSize size{80, 25};
    std::chrono::milliseconds deadline{10000}; // for every wait
    // Run the program as the ordinary user of the tests (support/ordinary_user.h): dropped to
    // "nobody" when the tests run as root.
    bool asOrdinaryUser = false;
    // Answer the program's question for the kitty keyboard protocol as kitty does, so that it
    // switches the protocol on; the test then types in that protocol (KeyDialect::Kitty) and can
    // send presses and releases of the modifier keys themselves.
    bool keyboardProtocol = false;
};

class PtySession {
public:
    PtySession();
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Starts the program; fails when the pty cannot be made (a failed exec shows as exit code 127).
    testing::AssertionResult start(PtyOptions options);

    // Input. Key names as in "<F9>x<AltX>"; after a lone Esc or an Alt key the harness lets the
    // program's Esc pause pass.
    testing::AssertionResult sendKeys(std::string_view names);
    void sendKey(KeyWord key);
    void sendBytes(std::string_view bytes);
    void mousePress(int column, int row, MouseButton button = MouseButton::Left);
    void mouseRelease(int column, int row, MouseButton button = MouseButton::Left);
    void click(int column, int row, MouseButton button = MouseButton::Left);
    void resize(ScreenSize size);
    // Closes the terminal side, as closing a terminal window does: the session is hung up.
    void hangUp();

    // Waits. Each polls the program's output until the condition holds, the program has ended and
    // said all it will, or the deadline passes; failures carry the screen.
    testing::AssertionResult waitForText(std::string_view text);
    testing::AssertionResult waitForRow(int row, std::string_view text); // row contains text
    testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                       std::string_view what);
    testing::AssertionResult waitForExit();

    // The screen (1-based rows and columns).
    ScreenSize size() const { return size_; }
    std::string rowText(int row) const; // glyphs as UTF-8
    std::string screenText() const;     // every row, '|' after the last column
    char32_t glyphAt(int row, int column) const;
    std::uint8_t attrAt(int row, int column) const;
    CellBuffer cells() const; // code page 437 characters and PC attributes
    bool contains(std::string_view text) const;
    std::optional<int> findRow(std::string_view text) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShape() const { return cursorShape_; } // VTERM_PROP_CURSORSHAPE_*
    bool altScreen() const { return altScreen_; }
    int mouseMode() const { return mouseMode_; } // VTERM_PROP_MOUSE_*: 0 when not reporting
    int bells() const { return bells_; }
    const std::string& transcript() const { return transcript_; } // every byte the program wrote

    bool exited() const { return exited_; }
    int exitCode() const { return exitCode_; } // 128 + signal when killed by a signal
    std::string report() const;                // status and the screen, for failure messages

    // Reads what the program has written; waits at most timeout for the first bytes.
    void pump(std::chrono::milliseconds timeout);

    // Callbacks of the terminal model.
    void noteProperty(int prop, int value);
    void noteBell() { ++bells_; }
    void queueAnswer(const char* bytes, std::size_t length) { answers_.append(bytes, length); }

private:
    void reap(bool block);
    void writeAnswers();
    void writeAll(std::string_view bytes);
    std::chrono::steady_clock::time_point deadline() const;

    PtyOptions options_;
    ScreenSize size_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    int pid_ = -1;
    bool drained_ = false; // the pty reported EIO: every writer has closed it
    bool exited_ = false;
    int exitCode_ = -1;
    std::chrono::steady_clock::time_point exitTime_;
    std::string answers_;
    std::string transcript_;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
    int cursorShape_ = 0;
    int mouseMode_ = 0;
    int bells_ = 0;
};

} // namespace brask
