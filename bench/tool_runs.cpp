// What a tool run costs: a child of `true` through the editor's pseudo-terminal, screen model and
// run loop against posix_spawn and wait of the same command, and 1 MB of output (seq 1 150000)
// through the model against the same command on a pseudo-terminal whose output is only read and
// dropped, the floor of any terminal program.
#include "tools/child_run.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brask {
namespace {

// Paints every frame into a cell buffer, as the editor's screen does.
class PaintingHost : public ChildRunHost {
public:
    void paint(const ChildScreen& child) override { child.paintInto(cells_); }

private:
    CellBuffer cells_{25};
};

void runThroughModel(benchmark::State& state, const char* command) {
    ChildScreen screen(25);
    PaintingHost host;
    ChildOptions options;
    options.argv = interpreterArgv(command);
    for (auto _ : state) {
        screen.reset(25);
        ChildRunResult result = runChild(screen, options, &host);
        benchmark::DoNotOptimize(result.bytes);
    }
}

void BM_RunCommandTrue(benchmark::State& state) {
    runThroughModel(state, "true");
}
BENCHMARK(BM_RunCommandTrue)->Unit(benchmark::kMillisecond);

void BM_PosixSpawnTrue(benchmark::State& state) {
    const char* argv[] = {"/bin/sh", "-c", "true", nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMillisecond);

void BM_OneMegabyteThroughModel(benchmark::State& state) {
    runThroughModel(state, "seq 1 150000");
}
BENCHMARK(BM_OneMegabyteThroughModel)->Unit(benchmark::kMillisecond);

// The floor: the same child on a pseudo-terminal, its output read and dropped.
void BM_OneMegabyteReadAndDropped(benchmark::State& state) {
    for (auto _ : state) {
        int master = -1;
        winsize size{25, 80, 0, 0};
        pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", "seq 1 150000", static_cast<char*>(nullptr));
            _exit(127);
        }
        char buffer[16384];
        for (;;) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
        }
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_OneMegabyteReadAndDropped)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
