// The frame painter: the bytes from one frame to the next, read back through a terminal model
// (libvterm). A typed or deleted character shifts the line with insert- or delete-character and
// keeps a scroll bar in the last column; a block of lines that moved is scrolled; colours go in
// one escape and stay set between frames; and random edits of every kind, on several terminal
// types, always show what a full redraw of the same frame shows.
#include "screen/frame_painter.h"
#include "screen/renderer.h"

#include "support/frame_replay.h"

#include <gtest/gtest.h>

#include <random>

namespace brask {
namespace {

constexpr std::uint8_t kText = 0x0E, kBar = 0x07, kStatus = 0x0C;

// An editor-like frame: a status line, lines of text, a scroll bar in column 80.
CellBuffer editorFrame(int firstLine) {
    CellBuffer frame(25);
    frame.clear(Cell{' ', kText});
    for (int r = 3; r <= 24; ++r) {
        std::string text = "        mov ax, " + std::to_string(firstLine + r);
        for (std::size_t i = 0; i < text.size(); ++i)
            frame.at(r, 2 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), kText};
        frame.at(r, 80) = Cell{0xB0, kBar};
    }
    for (int c = 1; c <= 80; ++c)
        frame.at(2, c) = Cell{' ', kStatus};
    return frame;
}

void write(CellBuffer& frame, int row, int column, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        frame.at(row, column + static_cast<int>(i)) =
            Cell{static_cast<std::uint8_t>(text[i]), attr};
}

struct Painting {
    std::unique_ptr<TerminfoEntry> entry;
    std::unique_ptr<FramePainter> painter;
    ColourDepth depth = ColourDepth::Ansi16;
    TerminalModel shown{25, 80};
    explicit Painting(const std::string& term) : entry(TerminfoEntry::load(term, -1)) {
        if (!entry) return;
        depth = chooseColourDepth(entry->caps().colours, false, false);
        painter = std::make_unique<FramePainter>(entry->caps(), depth);
        painter->setTerminalSize({80, 25});
    }
    std::string paint(const CellBuffer& frame, CursorState cursor) {
        std::string bytes = painter->paint(frame, cursor);
        shown.write(bytes);
        return bytes;
    }
    // What a first, whole drawing of the frame shows, against what the changes show.
    std::string differenceFromFullRedraw(const CellBuffer& frame, CursorState cursor) {
        FramePainter fresh(entry->caps(), depth);
        fresh.setTerminalSize({80, 25});
        TerminalModel whole(25, 80);
        whole.write(fresh.paint(frame, cursor));
        return shown.differenceFrom(whole);
    }
};

TEST(FramePainter, ATypedCharacterShiftsTheLineAndKeepsTheScrollBar) {
    Painting p("xterm-256color");
    ASSERT_TRUE(p.painter);
    CellBuffer frame = editorFrame(0);
    write(frame, 12, 2, "        mov ax, 9 ; a long comment that goes on and on", kText);
    p.paint(frame, {12, 2, CursorKind::Insert});
    CellBuffer typed = frame;
    for (int c = 79; c > 2; --c)
        typed.at(12, c) = frame.at(12, c - 1);
    typed.at(12, 2) = Cell{'x', kText};
    std::string bytes = p.paint(typed, {12, 3, CursorKind::Insert});
    EXPECT_NE(bytes.find("\x1b[@"), std::string::npos) << bytes; // insert-character
    EXPECT_LE(bytes.size(), 30u) << bytes;                       // not the rest of the line again
    EXPECT_EQ(p.differenceFromFullRedraw(typed, {12, 3, CursorKind::Insert}), "");
    std::string deleted = p.paint(frame, {12, 2, CursorKind::Insert});
    EXPECT_NE(deleted.find("\x1b[P"), std::string::npos) << deleted; // delete-character
    EXPECT_LE(deleted.size(), 30u) << deleted;
    EXPECT_EQ(p.differenceFromFullRedraw(frame, {12, 2, CursorKind::Insert}), "");
}

TEST(FramePainter, MovedLinesAreScrolledInARegion) {
    Painting p("xterm-256color");
    ASSERT_TRUE(p.painter);
    p.paint(editorFrame(0), {24, 2, CursorKind::Insert});
    CellBuffer next = editorFrame(1);
    std::string bytes = p.paint(next, {24, 2, CursorKind::Insert});
    EXPECT_NE(bytes.find("\x1b[3;24r"), std::string::npos) << bytes; // the text rows' region
    EXPECT_NE(bytes.find("\x1b[r"), std::string::npos) << bytes;     // and the whole screen again
    EXPECT_LE(bytes.size(), 64u) << bytes;                           // not 22 lines again
    EXPECT_EQ(p.differenceFromFullRedraw(next, {24, 2, CursorKind::Insert}), "");
    CellBuffer back = editorFrame(0);
    bytes = p.paint(back, {3, 2, CursorKind::Insert});
    EXPECT_NE(bytes.find("\x1bM"), std::string::npos) << bytes; // reverse index
    EXPECT_EQ(p.differenceFromFullRedraw(back, {3, 2, CursorKind::Insert}), "");
}

TEST(FramePainter, ColoursGoInOneEscapeAndStaySet) {
    Painting p("xterm-256color");
    ASSERT_TRUE(p.painter);
    CellBuffer frame(25);
    frame.clear(Cell{' ', kText});
    std::string first = p.paint(frame, {1, 1, CursorKind::Normal});
    EXPECT_NE(first.find("\x1b[93;40m"), std::string::npos) << first;
    frame.at(5, 5) = Cell{'a', kText};
    std::string second = p.paint(frame, {1, 1, CursorKind::Normal});
    EXPECT_EQ(second.find("\x1b["), second.find("\x1b[5;5H")) << second; // no colour again
    EXPECT_EQ(second.find("m"), std::string::npos) << second;
    frame.at(5, 6) = Cell{'b', 0x1F};
    std::string third = p.paint(frame, {1, 1, CursorKind::Normal});
    EXPECT_NE(third.find("\x1b[97;44m"), std::string::npos) << third;
}

// Random frames made of the editor's kinds of change: typing and deleting within a line,
// scrolling the text by one or more lines, a status digit, boxes drawn over the text and
// taken away, on terminal types with and without erasing in colour and insert-character.
TEST(FramePainter, RandomChangesShowWhatAFullRedrawShows) {
    for (const char* term : {"xterm-256color", "tmux-256color", "linux", "screen",
                             "rxvt-unicode-256color", "vt220", "vt100"}) {
        Painting p(term);
        ASSERT_TRUE(p.painter) << term;
        std::mt19937 rng(7);
        int top = 100;
        CellBuffer frame = editorFrame(top);
        CursorState cursor{12, 2, CursorKind::Insert};
        p.paint(frame, cursor);
        for (int step = 0; step < 300; ++step) {
            int row = 3 + static_cast<int>(rng() % 22), column = 2 + static_cast<int>(rng() % 40);
            switch (rng() % 6) {
            case 0: // a typed character
                for (int c = 79; c > column; --c)
                    frame.at(row, c) = frame.at(row, c - 1);
                frame.at(row, column) = Cell{static_cast<std::uint8_t>('a' + rng() % 26), kText};
                break;
            case 1: // a deleted one
                for (int c = column; c < 79; ++c)
                    frame.at(row, c) = frame.at(row, c + 1);
                frame.at(row, 79) = Cell{' ', kText};
                break;
            case 2: // the text scrolled
                top += static_cast<int>(rng() % 7) - 3;
                frame = editorFrame(top);
                break;
            case 3: // a status digit
                frame.at(2, 10) = Cell{static_cast<std::uint8_t>('0' + rng() % 10), kStatus};
                break;
            case 4: // a box over the text
                for (int r = row; r < std::min(row + 5, 25); ++r)
                    write(frame, r, column, std::string(20, static_cast<char>(0xB1)), 0x70);
                break;
            default: // the cursor moves
                cursor = {row, column, rng() % 5 ? CursorKind::Insert : CursorKind::Hidden};
                break;
            }
            p.paint(frame, cursor);
            ASSERT_EQ(p.differenceFromFullRedraw(frame, cursor), "") << term << " step " << step;
        }
    }
}

} // namespace
} // namespace brask
