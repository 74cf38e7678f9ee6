// Bytes the renderer writes to an xterm-256color terminal. The synthetic frames: a full redraw
// of an 80 x 25 frame and a one-cell change. The editor's own frames: a whole session on the
// headless terminal with a 2,500-line assembler text of about 60 KB, each key's frames drawn
// as changes into a file, reported as bytes and writes per key beside the figures they aim at
// (first frame <= 578 B in one write, typed letter <= 19 B, Backspace <= 19 B, Down <= 25 B,
// Down that scrolls <= 58 B, PgDn <= 527 B, end of text <= 608 B).
#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "screen/renderer.h"
#include "screen/screen.h"
#include "shell/startup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace brask {
namespace {

CellBuffer busyFrame(int seed) {
    CellBuffer frame(25);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            frame.at(r, c) = Cell{static_cast<std::uint8_t>(0xB0 + (r * 7 + c + seed) % 48),
                                  static_cast<std::uint8_t>((r + c + seed) % 8 << 4 | 0x0F)};
    return frame;
}

long fileSize(std::FILE* f) {
    return ::lseek(fileno(f), 0, SEEK_END);
}

void BM_FullRedraw(benchmark::State& state) {
    ensureUtf8Locale();
    std::FILE* out = std::tmpfile();
    auto renderer = Renderer::create("xterm-256color", out, false, false);
    if (!renderer) {
        state.SkipWithError("no xterm-256color terminfo");
        return;
    }
    renderer->resize({80, 25});
    CellBuffer a = busyFrame(0), b = busyFrame(1);
    long bytes = 0, frames = 0;
    bool flip = false;
    for (auto _ : state) {
        long before = fileSize(out);
        renderer->invalidate();
        renderer->draw(flip ? a : b, CursorState{});
        bytes += fileSize(out) - before;
        ++frames;
        flip = !flip;
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    renderer.reset();
    std::fclose(out);
}
BENCHMARK(BM_FullRedraw);

void BM_OneCellChange(benchmark::State& state) {
    ensureUtf8Locale();
    std::FILE* out = std::tmpfile();
    auto renderer = Renderer::create("xterm-256color", out, false, false);
    if (!renderer) {
        state.SkipWithError("no xterm-256color terminfo");
        return;
    }
    renderer->resize({80, 25});
    CellBuffer frame = busyFrame(0);
    renderer->draw(frame, CursorState{5, 5, CursorKind::Insert});
    long bytes = 0, frames = 0;
    int i = 0;
    for (auto _ : state) {
        long before = fileSize(out);
        Cell& cell = frame.at(1 + i % 25, 1 + (i * 13) % 80);
        cell.ch = static_cast<std::uint8_t>(cell.ch ^ 0x01);
        renderer->draw(frame, CursorState{5, 5, CursorKind::Insert});
        bytes += fileSize(out) - before;
        ++frames;
        ++i;
    }
    state.counters["bytes_per_change"] = static_cast<double>(bytes) / static_cast<double>(frames);
    renderer.reset();
    std::fclose(out);
}
BENCHMARK(BM_OneCellChange);

// 2,500 lines of assembler in about 60 KB: a header, blocks of 25 lines (instructions with some
// comments, a blank line, a label), the same on every run; line 1200 is a label.
std::string sampleText() {
    static const char* ops[] = {"mov", "add", "sub",  "cmp", "xor",  "and", "or",  "shl",
                                "inc", "dec", "push", "pop", "test", "lea", "jmp", "int"};
    static const char* regs[] = {"ax", "bx", "cx", "dx", "si", "di", "bp"};
    std::mt19937 rng(1987);
    std::string text = "; sample.asm\r\n;\r\n        org     100h\r\n\r\n";
    for (int i = 4; i < 2500; ++i) {
        std::string line;
        if (i % 25 == 23) {
        } else if (i % 25 == 24) {
            char label[16];
            std::snprintf(label, sizeof label, "proc_%04d:", i / 25);
            line = label;
        } else {
            std::string op = ops[rng() % 16];
            line = "        " + op + std::string(8 - op.size(), ' ') + regs[rng() % 7] + ", " +
                   std::to_string(rng() % 1000);
            if (i % 7 == 0) line.resize(32, ' '), line += "; step " + std::to_string(i);
        }
        text += line + "\r\n";
    }
    return text;
}

// A headless terminal that records the frames and hands out one step of keys each time the
// program waits for input, so that every frame is known to belong to one step.
class SteppedTerminal : public HeadlessTerminal {
public:
    explicit SteppedTerminal(std::vector<std::string> steps)
        : HeadlessTerminal({80, 25}), steps_(std::move(steps)) {
        setIdleHandler([this](HeadlessTerminal& t) {
            if (next_ >= steps_.size()) return;
            for (KeyWord key : parseKeyNames(steps_[next_]).keys)
                t.pushKey(key);
            ++next_;
        });
    }
    void present(const CellBuffer& screen, CursorState cursor) override {
        HeadlessTerminal::present(screen, cursor);
        frames.push_back({screen, cursor, next_});
    }
    struct Frame {
        CellBuffer cells;
        CursorState cursor;
        std::size_t step; // the steps given out before it
    };
    std::vector<Frame> frames;

private:
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
};

struct Figure {
    const char* name;
    std::size_t step; // 0: the frames before any key
    double goal;
};

void BM_EditorSessionBytes(benchmark::State& state) {
    ensureUtf8Locale();
    // Steps: go to line 1200, then the measured keys one by one.
    std::vector<std::string> steps = {
        "<^J>l", "<^Y>1200<Enter>", "x", "<BkSp>", "<^E><^E><^E>", "<^X>", "<^X>", "<^X>", "<^X>",
        "<^C>",  "<^Q>c",           ""}; // the end of the script: the program winds down
    const Figure figures[] = {{"first_frame", 0, 578}, {"letter", 3, 19},      {"backspace", 4, 19},
                              {"down", 6, 25},         {"down_scroll", 9, 58}, {"pgdn", 10, 527},
                              {"end", 11, 608}};
    auto dir = std::filesystem::temp_directory_path() /
               ("brask-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "SAMPLE.ASM", std::ios::binary) << sampleText();
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    SteppedTerminal terminal(steps);
    {
        ManualTime time;
        ConfigRecord config{};
        ExeConfigBlock block = liveExeConfigBlock();
        block.firstStartState = kFirstStartDone;
        RunSetup setup;
        setup.terminal = &terminal;
        setup.time = &time;
        setup.config = &config;
        setup.block = &block;
        setup.programFile = "brask-bench-program";
        setup.arguments = {"SAMPLE.ASM"};
        setenv("HOME", dir.c_str(), 1);
        runBrask(setup);
    }
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
    std::vector<double> bytes(steps.size() + 1), writes(steps.size() + 1);
    // BRASK_BENCH_DUMP=1 prints each step's bytes, escapes shown as \e, for a look at them.
    bool dump = std::getenv("BRASK_BENCH_DUMP") != nullptr;
    for (auto _ : state) {
        std::FILE* out = std::tmpfile();
        auto renderer = Renderer::create("xterm-256color", out, false, false);
        renderer->resize({80, 25});
        if (dump) state.SkipWithError("dumped the bytes instead of timing");
        std::fill(bytes.begin(), bytes.end(), 0.0);
        std::fill(writes.begin(), writes.end(), 0.0);
        for (const auto& frame : terminal.frames) {
            long before = fileSize(out), written = renderer->writes();
            renderer->draw(frame.cells, frame.cursor);
            bytes[frame.step] += static_cast<double>(fileSize(out) - before);
            if (dump) {
                std::string text(static_cast<std::size_t>(fileSize(out) - before), '\0');
                ssize_t got = ::pread(fileno(out), text.data(), text.size(), before);
                std::fprintf(stderr, "step %zu: ", frame.step);
                for (ssize_t i = 0; i < got; ++i) {
                    char c = text[static_cast<std::size_t>(i)];
                    if (c == '\x1b')
                        std::fputs("\\e", stderr);
                    else
                        std::fputc(c, stderr);
                }
                std::fputc('\n', stderr);
            }
            writes[frame.step] += static_cast<double>(renderer->writes() - written);
        }
        renderer.reset();
        std::fclose(out);
    }
    for (const Figure& f : figures) {
        state.counters[std::string(f.name) + "_bytes"] = bytes[f.step];
        state.counters[std::string(f.name) + "_goal"] = f.goal;
    }
    state.counters["first_frame_writes"] = writes[0];
}
BENCHMARK(BM_EditorSessionBytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
