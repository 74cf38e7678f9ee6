// Undo and redo of a replace-all over the full buffer: every "mov" of the 65,518-byte text turned
// into "MOV" as one step, then taken back and done again.
#include "full_buffer.h"

#include <benchmark/benchmark.h>

namespace brask {
namespace {

FullBuffer& replacedAll() {
    static FullBuffer full(fullBufferText(kFullText));
    static bool done = false;
    if (!done) {
        for (std::uint16_t i = 0; i + 2 < full.ed.textLength; ++i)
            if (std::memcmp(full.ed.text + i, "mov", 3) == 0)
                std::memcpy(full.ed.text + i, "MOV", 3);
        full.ed.NoteUndoChanges();
        done = true;
    }
    return full;
}

void UndoReplaceAll(benchmark::State& state) {
    FullBuffer& full = replacedAll();
    for (auto _ : state) {
        if (!full.ed.Undo()) state.SkipWithError("nothing to undo");
        state.PauseTiming();
        full.ed.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(UndoReplaceAll)->Unit(benchmark::kMicrosecond);

void RedoReplaceAll(benchmark::State& state) {
    FullBuffer& full = replacedAll();
    for (auto _ : state) {
        state.PauseTiming();
        full.ed.Undo();
        state.ResumeTiming();
        if (!full.ed.Redo()) state.SkipWithError("nothing to redo");
    }
}
BENCHMARK(RedoReplaceAll)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
