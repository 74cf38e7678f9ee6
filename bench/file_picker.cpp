// Speed of the file picker on a directory of 5,000 files: listing it with a mask and drawing the
// picker (the whole pickFile up to its first key, Esc), and the letter search over the listing
// of all 5,000 names, where the one name that matches lies just before the bar.
#include "widgets/file_picker.h"
#include "screen/headless_terminal.h"
#include "screen/screen.h"
#include "widgets/file_listing.h"
#include "widgets/pick_list.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace brask {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 5000;

// 5,000 files, half of them .asm, and a few directories, made once for the program's run.
const fs::path& bigDirectory() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("brask-bench-picker-" + std::to_string(::getpid()));
        fs::create_directories(d);
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%05d.%s", i, i % 2 ? "asm" : "txt");
            std::ofstream(d / name) << "x";
        }
        for (const char* sub : {"lib", "src", "tests"})
            fs::create_directory(d / sub);
        std::ofstream(d / "zz_last.txt") << "x";
        return d;
    }();
    return dir;
}

struct Removal {
    ~Removal() {
        std::error_code ignored;
        fs::remove_all(bigDirectory(), ignored);
    }
};

void listAndDraw(benchmark::State& state) {
    const std::string mask = bigDirectory().string() + "/*.ASM";
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen(terminal, time);
    screen.detectScreen();
    ColourSet colours = defaultWidgetColours();
    FilePickerSetup setup;
    setup.widgetColours = &colours;
    for (auto _ : state) {
        terminal.pushKey(0x011B); // Esc, read once the picker is drawn
        benchmark::DoNotOptimize(pickFile(screen, setup, mask));
    }
}
BENCHMARK(listAndDraw)->Unit(benchmark::kMillisecond);

void letterSearch(benchmark::State& state) {
    FileListing listing = listFiles(bigDirectory().string() + "/*.*");
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen(terminal, time);
    screen.detectScreen();
    ColourSet colours = defaultWidgetColours();
    const auto count = static_cast<std::uint16_t>(listing.entries.size());
    PickList list(screen, {10, 9, 55, 20}, colours, kWinFramed, kPickDefaultOptions, 17, count,
                  PickLayout::Snaking, [&](std::uint16_t item, ItemPurpose) {
                      const ListedEntry& e = listing.entries[item - 1];
                      return PickItem{e.directory ? kItemAlternate : kItemNormal, entryCellText(e)};
                  });
    // "zz_last.txt" is the only name starting with z and the last entry: each search from the
    // entry after it goes round all the others first.
    for (auto _ : state) {
        list.SetChoice(count);
        benchmark::DoNotOptimize(list.searchLetter('z'));
    }
}
BENCHMARK(letterSearch)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    brask::Removal removal;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
