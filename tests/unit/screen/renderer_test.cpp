// Renderer: frames drawn into a file with a fixed terminal type, read back through a terminal
// model (libvterm) to check what the screen shows; a one-cell change costs a few bytes.
#include "screen/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdio>
#include <string>

namespace brask {
namespace {

// Stands in for the terminal's output stream. The renderer writes to file(), and take() hands a
// test just the new bytes, so the cost of a single draw can be measured.
class RenderFile {
public:
    RenderFile() : file_(std::tmpfile()) {}
    ~RenderFile() { std::fclose(file_); }
    std::FILE* file() { return file_; }
    // The bytes written since the last call.
    std::string take() {
        // C wants a flush or a seek between writing and reading on one stream; the seeks below
        // cover the later switches.
        std::fflush(file_);
        // The position is the end of the file because take() leaves it there and writes carry on
        // from it. After 3000 bytes taken and 20 more written, the read covers offsets 3000 to
        // 3020.
        long end = std::ftell(file_);
        std::string bytes(static_cast<std::size_t>(end - read_), '\0');
        std::fseek(file_, read_, SEEK_SET);
        std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
        bytes.resize(got);
        // Without this, a short read would leave the next draw writing over old bytes.
        std::fseek(file_, 0, SEEK_END);
        read_ = end;
        return bytes;
    }

private:
    std::FILE* file_;
    long read_ = 0;
};

// Plays the terminal: bytes go in through write(), and cell() and glyph() tell what the screen
// would show. Rows and columns count from 1, as in CellBuffer. Its size must match the one the
// renderer was given, or the cursor moves land elsewhere.
class Model {
public:
    Model(int rows, int columns) : vt_(vterm_new(rows, columns)) {
        // Has to be set before any input, or the three bytes of a frame corner would be read as
        // separate characters.
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    // Frees screen_ too, which belongs to vt_.
    ~Model() { vterm_free(vt_); }
    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    VTermScreenCell cell(int row, int column) {
        VTermScreenCell c;
        // libvterm counts from 0, so cell(1, 1) asks for position 0, 0.
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    char32_t glyph(int row, int column) {
        auto c = cell(row, column);
        // An empty cell holds 0; turning it into a space lets tests compare blanks however they
        // came about.
        return c.chars[0] ? c.chars[0] : U' ';
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

CellBuffer sampleFrame() {
    CellBuffer frame(25);
    // Neighbouring cells differ, (1, 2) being D and (1, 3) E, so a full draw cannot be shortened
    // by repeating a character and stays above 2000 bytes.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            frame.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), 0x1E};
    frame.at(1, 1) = Cell{0xC9, 0x1F}; // double frame corner
    frame.at(2, 2) = Cell{0x82, 0x4F}; // e acute, white on red
    return frame;
}

struct Fixture {
    // Declared before renderer so that it is destroyed after it: the file is still open while the
    // renderer shuts down.
    RenderFile out;
    std::unique_ptr<Renderer> renderer;
    explicit Fixture(bool noColour = false, ScreenSize size = {80, 25}) {
        ensureUtf8Locale();
        renderer = Renderer::create("xterm-256color", out.file(), noColour, false);
        // A constructor cannot use ASSERT_TRUE, so a failed create leaves renderer null and the
        // tests check it before use.
        if (renderer) renderer->resize(size);
    }
};

TEST(Renderer, FrameReadsBackThroughATerminalModel) {
    // The terminal is larger than the 80 by 25 frame, to show what happens outside it. ScreenSize
    // takes columns first, Model takes rows first.
    Fixture f(false, {100, 30});
    ASSERT_TRUE(f.renderer);
    CellBuffer frame = sampleFrame();
    f.renderer->draw(frame, CursorState{5, 7, CursorKind::Normal});
    Model model(30, 100);
    model.write(f.out.take());
    EXPECT_EQ(model.glyph(1, 1), U'\u2554');
    EXPECT_EQ(model.glyph(2, 2), U'\u00E9');
    EXPECT_EQ(model.glyph(25, 80), char32_t('A' + (25 + 80) % 26));
    EXPECT_EQ(model.glyph(3, 90), U' '); // right of column 80: blank
    EXPECT_EQ(model.glyph(28, 5), U' '); // below the last row: blank
    VTermScreenCell c = model.cell(2, 2);
    // The colour is a union, so the index may be read only once the type is known.
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.bg));
    EXPECT_EQ(c.bg.indexed.idx, 1); // PC red (4) is ANSI red (1)
    EXPECT_EQ(c.fg.indexed.idx, 15);
}

TEST(Renderer, OneCellChangeCostsFewBytes) {
    Fixture f;
    ASSERT_TRUE(f.renderer);
    CellBuffer frame = sampleFrame();
    f.renderer->draw(frame, CursorState{5, 7, CursorKind::Normal});
    // Taking the bytes here also empties the count for the next draw.
    std::size_t full = f.out.take().size();
    frame.at(12, 40) = Cell{'#', 0x1E};
    f.renderer->draw(frame, CursorState{5, 7, CursorKind::Normal});
    std::string change = f.out.take();
    // 25 rows of 80 cells are 2000 characters before any colour or cursor sequence.
    EXPECT_GT(full, 2000u);
    EXPECT_LE(change.size(), 40u) << change;
    EXPECT_NE(change.find('#'), std::string::npos);
    f.renderer->draw(frame, CursorState{5, 7, CursorKind::Normal});
    EXPECT_LE(f.out.take().size(), 8u); // nothing changed: at most a cursor move
}

TEST(Renderer, CursorShapesAndBlink) {
    Fixture f;
    ASSERT_TRUE(f.renderer);
    CellBuffer frame(25);
    frame.at(1, 1) = Cell{'x', 0x87};
    f.renderer->draw(frame, CursorState{1, 1, CursorKind::Insert});
    std::string first = f.out.take();
    EXPECT_NE(first.find("\x1b[1 q"), std::string::npos);
    Model model(25, 80);
    model.write(first);
    EXPECT_TRUE(model.cell(1, 1).attrs.blink);
    // Only the column changes, so a position update is all that is due.
    f.renderer->draw(frame, CursorState{1, 2, CursorKind::Insert});
    EXPECT_EQ(f.out.take().find(" q"), std::string::npos); // the shape is not sent again
    f.renderer->draw(frame, CursorState{1, 2, CursorKind::Block});
    EXPECT_NE(f.out.take().find("\x1b[2 q"), std::string::npos);
    f.renderer->draw(frame, CursorState{1, 2, CursorKind::Hidden});
    EXPECT_NE(f.out.take().find("\x1b[?25l"), std::string::npos);
    f.renderer->end();
    EXPECT_NE(f.out.take().find("\x1b[0 q"), std::string::npos); // the terminal's own shape
}

TEST(Renderer, MonochromeDrawsAttributesAsAMonochromeAdapter) {
    Fixture f(true);
    ASSERT_TRUE(f.renderer);
    EXPECT_EQ(f.renderer->depth(), ColourDepth::Monochrome);
    CellBuffer frame(25);
    frame.at(1, 1) = Cell{'r', 0x70};
    frame.at(1, 2) = Cell{'u', 0x01};
    frame.at(1, 3) = Cell{'b', 0x0F};
    frame.at(1, 4) = Cell{'i', 0x00};
    f.renderer->draw(frame, CursorState{});
    Model model(25, 80);
    model.write(f.out.take());
    // The attribute byte picks the look: 70 reverse, 01 underline, 0F bold.
    EXPECT_TRUE(model.cell(1, 1).attrs.reverse);
    EXPECT_TRUE(model.cell(1, 2).attrs.underline);
    EXPECT_TRUE(model.cell(1, 3).attrs.bold);
    EXPECT_EQ(model.glyph(1, 4), U' '); // 00 is invisible
    VTermScreenCell plain = model.cell(1, 3);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&plain.bg)); // no colours at all
}

TEST(Renderer, ColourDepthChoice) {
    // The second argument wins even over 256 colours.
    EXPECT_EQ(chooseColourDepth(256, true, true), ColourDepth::Monochrome);
    EXPECT_EQ(chooseColourDepth(2, false, false), ColourDepth::Monochrome);
    EXPECT_EQ(chooseColourDepth(8, false, false), ColourDepth::Ansi8);
    // 256 colours alone give just Ansi16; the third argument must be true for Vga256, while a
    // 24-bit count needs no such consent.
    EXPECT_EQ(chooseColourDepth(256, false, false), ColourDepth::Ansi16);
    EXPECT_EQ(chooseColourDepth(256, false, true), ColourDepth::Vga256);
    EXPECT_EQ(chooseColourDepth(0x1000000, false, false), ColourDepth::VgaDirect);
}

TEST(Renderer, NormalScreenUntilTheNextDraw) {
    Fixture f;
    ASSERT_TRUE(f.renderer);
    CellBuffer frame = sampleFrame();
    f.renderer->draw(frame, CursorState{});
    // Drops the first draw's bytes so they cannot satisfy the checks below.
    f.out.take();
    f.renderer->showNormalScreen();
    EXPECT_NE(f.out.take().find("\x1b[?1049l"), std::string::npos);
    f.renderer->draw(frame, CursorState{});
    std::string back = f.out.take();
    EXPECT_NE(back.find("\x1b[?1049h"), std::string::npos);
    // The frame is unchanged, which would normally cost at most 8 bytes, but the renderer may not
    // rely on what it drew before leaving the screen.
    EXPECT_GT(back.size(), 2000u); // the whole frame again
}

TEST(Renderer, UnknownTerminalType) {
    RenderFile out;
    // An unknown type gives no renderer at all, unlike the known but unusable type below, which
    // gives one that stays silent.
    EXPECT_FALSE(Renderer::create("no-such-terminal-type", out.file(), false, false));
}

// A known type without cursor addressing cannot show a screen: it is reported, and neither
// creating nor drawing nor ending such a renderer writes a byte.
TEST(Renderer, TerminalTypeThatCannotPlaceTheCursor) {
    RenderFile out;
    std::unique_ptr<Renderer> dumb = Renderer::create("dumb", out.file(), false, false);
    ASSERT_TRUE(dumb);
    EXPECT_FALSE(dumb->showsScreen());
    dumb->draw(sampleFrame(), CursorState{1, 1, CursorKind::Normal});
    dumb->end();
    // Destroyed before the check so that bytes written by the destructor would be caught as well.
    dumb.reset();
    EXPECT_EQ(out.take(), "");
    Fixture f;
    ASSERT_TRUE(f.renderer);
    EXPECT_TRUE(f.renderer->showsScreen());
}

} // namespace
} // namespace brask
