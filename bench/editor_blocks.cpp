// Speed of blocks and search on a full buffer: 2,500 lines in 65,518 bytes. Finding a string
// that only the last line holds (exactly and ignoring case), replacing every 'o' without asking,
// and copying and moving a block of 30 KB.
#include "full_buffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace brask {
namespace {

constexpr std::size_t kBlockBytes = 30 * 1024;

// The last line of the text ends in "needle", which no other line holds.
struct Engine : FullBuffer {
    Engine(std::size_t bytes, int lines) : FullBuffer(fullBufferText(bytes, lines, "needle")) {}
    // The block from line `first` column 1 up to the first line start at least `bytes` on.
    void markFrom(int first, std::size_t bytes) {
        ed.blockBegin = TextPos{static_cast<std::int16_t>(first), 1};
        int last = first;
        while (last < ed.lineCount &&
               static_cast<std::size_t>(ed.LineStart(last) - ed.LineStart(first)) < bytes)
            ++last;
        ed.blockEnd = TextPos{static_cast<std::int16_t>(last), 1};
        ed.options |= efBlockShown;
    }
    void cursorTo(int line, int column) {
        ed.FlushLine(false);
        ed.column = static_cast<std::uint8_t>(column);
        ed.LoadLine(line, true);
    }
};

void find(benchmark::State& state, const char* options) {
    Engine e(kFullText, kLines);
    e.ed.searchText = std::string("NEEDLE");
    e.ed.searchOptions = std::string(options);
    for (auto _ : state) {
        e.cursorTo(1, 1);
        e.ed.Search(false, 1);
    }
    if (e.ed.currentLine != kLines) state.SkipWithError("not found on the last line");
}

void FindOnLastLine(benchmark::State& state) {
    find(state, "U");
}
BENCHMARK(FindOnLastLine);

void FindOnLastLineGlobal(benchmark::State& state) {
    find(state, "GU");
}
BENCHMARK(FindOnLastLineGlobal);

void ReplaceAllWithoutAsking(benchmark::State& state) {
    Engine e(kFullText, kLines);
    e.ed.searchText = std::string("o");
    e.ed.replaceText = std::string("0");
    e.ed.searchOptions = std::string("GN");
    long replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        state.ResumeTiming();
        e.ed.Search(false, 2);
        replaced += e.ed.replaceCount;
    }
    state.counters["replacements"] =
        benchmark::Counter(static_cast<double>(replaced), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReplaceAllWithoutAsking);

// Replacing with a shorter string moves the rest of each line: "o" by nothing.
void ReplaceAllShrinking(benchmark::State& state) {
    Engine e(kFullText, kLines);
    e.ed.searchText = std::string("o");
    e.ed.replaceText = std::string("");
    e.ed.searchOptions = std::string("GN");
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        state.ResumeTiming();
        e.ed.Search(false, 2);
    }
}
BENCHMARK(ReplaceAllShrinking);

// A 30 KB block copied to the end of a text that leaves room for it.
void Copy30KBlock(benchmark::State& state) {
    Engine e(kFullText - kBlockBytes - 512, kLines / 2);
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        e.markFrom(1, kBlockBytes);
        e.cursorTo(e.ed.lineCount, 1);
        state.ResumeTiming();
        e.ed.ExecuteCommand(CmdBlockCopy);
    }
    if (e.ed.textLength < kFullText - 512) state.SkipWithError("block not copied");
}
BENCHMARK(Copy30KBlock);

// A 30 KB block of the full buffer moved from the start to the end and back.
void Move30KBlock(benchmark::State& state) {
    Engine e(kFullText, kLines);
    e.markFrom(1, kBlockBytes);
    for (auto _ : state) {
        e.cursorTo(e.ed.lineCount, 1);
        e.ed.ExecuteCommand(CmdBlockMove);
        e.cursorTo(1, 1);
        e.ed.ExecuteCommand(CmdBlockMove);
    }
    if (e.ed.blockBegin.line != 1) state.SkipWithError("block not moved back");
}
BENCHMARK(Move30KBlock);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
