// The screen a child program writes to: a terminal model of 80 columns by the editor's screen
// rows, fed with everything the child writes to its pseudo-terminal. The editor paints it while
// the child runs, keeps it afterwards as the user screen, and reads the first 25 rows of it for
// the error capture. It also turns the editor's key words into the bytes the child's terminal
// modes ask for, and answers the child's terminal queries.
#pragma once

#include "screen/cell_buffer.h"
#include "screen/key_word.h"
#include "screen/terminal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace brask {

class ChildScreen {
public:
    static constexpr int kColumns = kScreenColumns;
    // The capture reads rows 1 to 25, columns 1 to 79.
    static constexpr int kCaptureRows = 25;
    static constexpr int kCaptureColumns = 79;

    explicit ChildScreen(int rows = 25);
    ~ChildScreen();
    ChildScreen(const ChildScreen&) = delete;
    ChildScreen& operator=(const ChildScreen&) = delete;

    int rows() const { return rows_; }

    // A fresh blank screen of the given rows in light grey on black, cursor at the top left and
    // every mode a previous child set (alternate screen, scroll region, cursor keys, mouse)
    // back to its default: each run starts as on a cleared terminal.
    void reset(int rows);

    // What the child wrote.
    void feed(const char* bytes, std::size_t length);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    // Text the editor itself writes onto the child's screen at the cursor (carriage returns and
    // line feeds move the cursor as on a terminal).
    void writeText(std::string_view text) { feed(text); }

    // The bytes waiting for the child: answers to its queries and encoded keys.
    bool hasOutput() const { return !output_.empty(); }
    std::string takeOutput();

    // Queues the bytes for a key word as the child's current modes want them (cursor keys in
    // application mode, DEL for Backspace, ESC in front of Alt keys, code page 437 characters as
    // UTF-8). False for words that have no bytes (mouse pseudo keys).
    bool sendKey(KeyWord key);

    // The screen changed since the last call.
    bool takeDamage();

    // A cell as the editor's screen holds it: a code page 437 character and a PC attribute.
    Cell cellAt(int row, int column) const;
    // Copies the model into the top rows of a cell buffer (as many as both have).
    void paintInto(CellBuffer& cells) const;
    CellBuffer cells() const;
    // The characters of count cells of a row from column (1-based), in code page 437, with the
    // Unicode punctuation of UTF-8 compilers turned into ASCII and no colour in the text.
    std::string rowText(int row, int column, int count) const;

    // Cursor position (1-based) and visibility.
    CursorState cursor() const;
    bool altScreen() const { return altScreen_; }

    // Model callbacks (used by the callbacks only).
    void noteDamage() { damaged_ = true; }
    void noteProperty(int prop, int value);
    void queueOutput(const char* bytes, std::size_t length) { output_.append(bytes, length); }

private:
    void create(int rows);
    void destroy();

    int rows_ = 25;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermState* state_ = nullptr;
    std::string output_;
    bool damaged_ = true;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
};

// The code page 437 byte a child's character shows as on the editor's screen: ASCII as itself,
// the typographic quotes, dashes and spaces of a UTF-8 locale as their ASCII look-alikes, the
// code page's own glyphs as their byte, and '?' for anything else.
std::uint8_t childCharToCp437(char32_t cp);

} // namespace brask
