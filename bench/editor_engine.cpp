// Speed of the editor engine on a full buffer: 2,500 lines in 65,518 bytes (the largest file the
// shell's buffer of 65,521 bytes takes). Jumps to the last line and back, typing a line, paging
// through the whole text, reformatting all of it, and saving and loading it.
#include "full_buffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace brask {
namespace {

struct Engine : FullBuffer {
    explicit Engine(std::size_t bytes) : FullBuffer(fullBufferText(bytes)) {
        ed.SetRightMargin(70);
        ed.ClearOptions(efWordWrap | efMakeBackups);
    }
};

void JumpToLastLineAndBack(benchmark::State& state) {
    Engine e(kFullText);
    for (auto _ : state) {
        e.ed.GotoLine(kLines, true);
        e.ed.GotoLine(1, true);
    }
    benchmark::DoNotOptimize(e.ed.currentLine);
}
BENCHMARK(JumpToLastLineAndBack);

// A new line in the middle of the text, 60 characters typed into it, written back, and the line
// deleted again. The text leaves room for the line (64 bytes short of full).
void TypeLineOf60(benchmark::State& state) {
    Engine e(kFullText - 64);
    e.ed.GotoLine(kLines / 2, true);
    for (auto _ : state) {
        e.ed.ExecuteCommand(CmdLineStart);
        e.ed.ExecuteCommand(CmdInsertLine);
        for (int i = 0; i < 60; ++i) {
            e.ed.lastKey = static_cast<KeyWord>('a' + i % 26);
            e.ed.ExecuteCommand(CmdInsertChar);
        }
        e.ed.FlushLine(true);
        e.ed.ExecuteCommand(CmdDeleteLine);
    }
    benchmark::DoNotOptimize(e.ed.textLength);
}
BENCHMARK(TypeLineOf60);

void PageDownThroughText(benchmark::State& state) {
    Engine e(kFullText);
    long pages = 0;
    for (auto _ : state) {
        e.ed.ExecuteCommand(CmdTextStart);
        while (e.ed.topLine < e.ed.lineCount - 21) {
            e.ed.ExecuteCommand(CmdPageDown);
            ++pages;
        }
    }
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PageDownThroughText);

void ReformatWholeText(benchmark::State& state) {
    Engine e(kFullText);
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        state.ResumeTiming();
        e.ed.ExecuteCommand(CmdReformatAll);
    }
    state.counters["lines after"] = e.ed.lineCount;
}
BENCHMARK(ReformatWholeText)->Unit(benchmark::kMillisecond);

// The same with a status hook, as the shell installs one: it is called at every 16th line to
// show the progress.
void ReformatWholeTextWithStatus(benchmark::State& state) {
    Engine e(kFullText);
    long calls = 0;
    e.ed.statusHook = [&calls](TextMemo&) { ++calls; };
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        state.ResumeTiming();
        e.ed.ExecuteCommand(CmdReformatAll);
    }
    state.counters["status calls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReformatWholeTextWithStatus)->Unit(benchmark::kMillisecond);

std::string tempName() {
    return (std::filesystem::temp_directory_path() /
            ("brask-bench-" + std::to_string(::getpid()) + ".ASM"))
        .string();
}

void SaveText(benchmark::State& state) {
    Engine e(kFullText);
    e.ed.fileName = tempName();
    e.ed.lineEnds = LineEndStyle::dosText;
    for (auto _ : state)
        e.ed.WriteFile();
    std::remove(e.ed.fileName.c_str());
}
BENCHMARK(SaveText)->Unit(benchmark::kMicrosecond);

void LoadText(benchmark::State& state) {
    Engine e(kFullText);
    e.ed.fileName = tempName();
    e.ed.lineEnds = LineEndStyle::dosText;
    e.ed.WriteFile();
    std::string name = e.ed.fileName;
    for (auto _ : state) {
        e.ed.LoadFile(name);
        benchmark::DoNotOptimize(e.ed.lineCount);
    }
    std::remove(name.c_str());
}
BENCHMARK(LoadText)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
