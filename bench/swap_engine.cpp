// Speed of the swap engine around a child run: both windows' full 64 KB buffers written out, their
// pages given back, and read back, into expanded memory (a memory file) and into the swap file
// BRASK.SWP in a scratch directory. The child does nothing, so the figure is the engine's own.
#include "tools/swap_run.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace brask {
namespace {

struct TwoWindows {
    TwoWindows() {
        for (int w = 0; w < 2; ++w) {
            auto* p = static_cast<std::uint8_t*>(arena.allocate(65521));
            std::memset(p, 'a' + w, 65521);
        }
        context.arena = &arena;
    }
    SwapArena arena{std::size_t{4} << 20};
    SwapContext context;
};

void swapRun(benchmark::State& state, bool expanded) {
    char tmpl[] = "/tmp/brask-swap-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    const auto previous = std::filesystem::current_path();
    if (dir == nullptr || chdir(dir) != 0) {
        state.SkipWithError("no scratch directory");
        return;
    }
    TwoWindows windows;
    windows.context.expandedAllowed = expanded;
    int result = 0;
    for (auto _ : state) {
        result = runSwapped(
            windows.context, [] { return 0; }, [](std::string_view) {});
        if (result != 0) break;
    }
    if (result != 0) state.SkipWithError("swap run failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 *
                            static_cast<std::int64_t>(windows.arena.imageSize()));
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

void BM_SwapOutAndInExpandedMemory(benchmark::State& state) {
    swapRun(state, true);
}
void BM_SwapOutAndInSwapFile(benchmark::State& state) {
    swapRun(state, false);
}
BENCHMARK(BM_SwapOutAndInExpandedMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwapOutAndInSwapFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
