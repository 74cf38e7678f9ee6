// Every frame of an editing session, drawn by the renderer as changes from the frame before,
// shows on a terminal exactly what a full redraw of that frame shows: glyphs, colours,
// attributes and the cursor. The session types, deletes, splits lines, moves and scrolls both
// ways, pages, jumps to the end, opens and closes menus, splits and switches windows and opens a
// dialog, on a file large enough to scroll through.
#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/renderer.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "support/frame_replay.h"
#include "support/key_script.h"
#include "support/scratch_dir.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace brask {
namespace {

// An assembler source of `lines` lines: labels, indented instructions, some comments.
std::string assemblerText(int lines) {
    static const char* ops[] = {"mov ax, bx", "push dx",     "pop cx",    "int 21h",
                                "call print", "jmp short l", "add si, 2", "cmp al, 0Dh"};
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line =
            i % 20 == 0 ? "label" + std::to_string(i) + ":" : std::string("        ") + ops[i % 8];
        if (i % 7 == 0) line.resize(28, ' '), line += "; step " + std::to_string(i);
        text += line + "\r\n";
    }
    return text;
}

// The frames of a whole editor run on a headless terminal, with the keys given.
std::vector<PresentedFrame> sessionFrames(const std::string& keys, ScreenSize size = {80, 25}) {
    ScratchDir dir;
    {
        std::ofstream out(dir.path() / "PROG.ASM", std::ios::binary);
        out << assemblerText(2500);
    }
    std::string error;
    auto parsed = parseKeyLine(keys, error);
    EXPECT_TRUE(parsed) << error;
    RecordingTerminal terminal(size);
    for (KeyWord key : parsed.value_or(std::vector<KeyWord>{}))
        terminal.pushKey(key);
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        ScratchHome home;
        ManualTime time;
        ConfigRecord config{};
        ExeConfigBlock block = liveExeConfigBlock();
        block.firstStartState = kFirstStartDone;
        RunSetup setup;
        setup.terminal = &terminal;
        setup.time = &time;
        setup.config = &config;
        setup.block = &block;
        setup.programFile = "brask-render-program";
        setup.arguments = {"PROG.ASM"};
        runBrask(setup);
    }
    std::filesystem::current_path(cwd);
    return terminal.frames();
}

// The bytes a renderer writes for one draw.
struct Drawing {
    std::FILE* file = std::tmpfile();
    std::unique_ptr<Renderer> renderer;
    long read = 0;
    Drawing(const std::string& term, ScreenSize size) {
        ensureUtf8Locale();
        renderer = Renderer::create(term, file, false, false);
        if (renderer) renderer->resize(size);
    }
    ~Drawing() {
        renderer.reset();
        std::fclose(file);
    }
    std::string take() {
        long end = ::lseek(fileno(file), 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(end - read), '\0');
        ssize_t got = ::pread(fileno(file), bytes.data(), bytes.size(), read);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        read = end;
        return bytes;
    }
};

// Replays the frames through one renderer drawing changes and compares each with a full
// redraw by a second one; returns the first difference.
std::string replayDifference(const std::vector<PresentedFrame>& frames, const std::string& term,
                             ScreenSize size, std::size_t& changedBytes) {
    Drawing changes(term, size);
    if (!changes.renderer) return "no terminfo entry for " + term;
    TerminalModel shown(size.rows, size.columns);
    shown.write(changes.take());
    changedBytes = 0;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        changes.renderer->draw(frames[n].cells, frames[n].cursor);
        std::string bytes = changes.take();
        if (n > 0) changedBytes += bytes.size();
        shown.write(bytes);
        TerminalModel fresh(size.rows, size.columns);
        Drawing once(term, size);
        once.renderer->draw(frames[n].cells, frames[n].cursor);
        fresh.write(once.take());
        std::string difference = shown.differenceFrom(fresh);
        if (!difference.empty()) return "frame " + std::to_string(n) + ": " + difference;
    }
    return {};
}

const char* kSession = "<^C><^C><^C><^C><^C><^C><^C><^C><^C><^C>"
                       "abc<BkSp><BkSp>x<Enter>y<Home><BkSp><BkSp>"
                       "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                       "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                       "<Down><Down><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>"
                       "<Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>"
                       "<End>zz<Home><Del><Del><^T><PgDn><PgDn><PgUp><^Q>c<^Q>r"
                       "<F10><Right><Right><Esc><Esc><F6><Down><Down>x<F6>y<F3><Esc>";

TEST(RenderFrames, EveryChangeShowsWhatAFullRedrawShows) {
    std::vector<PresentedFrame> frames = sessionFrames(kSession);
    ASSERT_GT(frames.size(), 60u);
    bool edited = false; // the file was loaded and edited
    for (const PresentedFrame& frame : frames) {
        std::string status;
        for (int c = 1; c <= 80; ++c)
            status += static_cast<char>(frame.cells.at(2, c).ch);
        edited = edited || status.find("PROG.ASM") != std::string::npos;
    }
    EXPECT_TRUE(edited);
    for (const char* term : {"xterm-256color", "tmux-256color", "linux", "rxvt-unicode-256color",
                             "xterm-kitty", "screen"}) {
        std::size_t bytes = 0;
        EXPECT_EQ(replayDifference(frames, term, {80, 25}, bytes), "") << term;
    }
}

// A terminal larger than the frame keeps its own blank beyond it.
TEST(RenderFrames, ALargerTerminalKeepsItsOwnBlankBeyondTheFrame) {
    std::vector<PresentedFrame> frames = sessionFrames("<^C><^C>ab<Down><Down><F10><Esc>");
    ASSERT_FALSE(frames.empty());
    std::size_t bytes = 0;
    EXPECT_EQ(replayDifference(frames, "xterm-256color", {100, 30}, bytes), "");
}

} // namespace
} // namespace brask
