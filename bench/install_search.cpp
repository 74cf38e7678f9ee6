// The installer's walk of a whole file system against the shell's own count of its program
// files, side by side on the same tree: `find ROOT -xdev -type f -perm -u+x`. The goal is a walk
// that takes at most 1.5 times as long. ROOT is $BRASK_BENCH_ROOT, else the root file system.
// Both run warm (a first run fills the system's caches) and report the directories they saw.
#include "install/product_search.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace brask {
namespace {

std::string benchRoot() {
    const char* root = std::getenv("BRASK_BENCH_ROOT");
    return ProductSearch::mountPointOf(root && *root ? root : "/");
}

void BM_InstallerWalk(benchmark::State& state) {
    std::string root = benchRoot();
    std::size_t directories = 0;
    for (auto _ : state) {
        ProductSearch search;
        search.walkFileSystem(root);
        directories = search.directoriesSearched();
        benchmark::DoNotOptimize(search.found().size());
    }
    state.counters["directories"] = static_cast<double>(directories);
}

// find with its output thrown away, as a user would time it.
void BM_FindExecutables(benchmark::State& state) {
    std::string root = benchRoot();
    for (auto _ : state) {
        pid_t pid = ::fork();
        if (pid == 0) {
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                ::_exit(126);
            ::execlp("find", "find", root.c_str(), "-xdev", "-type", "f", "-perm", "-u+x",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        benchmark::DoNotOptimize(status);
    }
}

BENCHMARK(BM_InstallerWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_FindExecutables)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
