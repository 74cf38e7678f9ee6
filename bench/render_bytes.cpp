// Bytes the renderer writes to an xterm-256color terminal: a full redraw of an 80 x 25 frame
// and a one-cell change, reported as counters beside the time each takes.
#include "screen/renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>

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
    std::fflush(f);
    return std::ftell(f);
}

void BM_FullRedraw(benchmark::State& state) {
    ensureUtf8Locale();
    std::FILE* out = std::tmpfile();
    auto renderer = Renderer::create("xterm-256color", out, out, false, false);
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
    auto renderer = Renderer::create("xterm-256color", out, out, false, false);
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

} // namespace
} // namespace brask

BENCHMARK_MAIN();
