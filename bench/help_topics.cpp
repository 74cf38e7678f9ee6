// The help viewer over a help file of 200 topics: opening and drawing a topic (read, expand, lay
// out, draw the window and the page, close), and opening and drawing the Topic Index of all
// 200 entries. Goal: each under 1 ms.
#include "help/compiler/help_compiler.h"
#include "help/help_viewer.h"
#include "screen/headless_terminal.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace brask {
namespace {

constexpr int kTopics = 200;

// 200 topics of three pages each, with highlighting and references to their neighbours.
std::vector<std::uint8_t> bigHelpFile() {
    std::string source;
    for (int t = 1; t <= kTopics; ++t) {
        source += ".topic " + std::to_string(t) + " Topic number " + std::to_string(t) + "\n";
        for (int page = 0; page < 3; ++page) {
            for (int row = 0; row < 13; ++row)
                source += "Some {key Ctrl-K B} text of the {em topic}, see {link " +
                          std::to_string(t % kTopics + 1) + "|the next}.\n";
            source += ".page\n";
        }
        source += ".index " + std::to_string(t) + "\n";
    }
    HelpBook book;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> file;
    readHelpSource("bench", source, book, errors);
    resolveHelpBook(book, {}, errors);
    writeHelpFile(book, file, errors);
    return file;
}

struct ViewerFixture {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    HelpViewer viewer{screen, colours};
    ViewerFixture() { viewer.SetupFromBytes(bigHelpFile(), false); }
};

void BM_OpenAndDrawTopic(benchmark::State& state) {
    ViewerFixture f;
    std::uint16_t topic = 1;
    for (auto _ : state) {
        f.terminal.pushKey(0x011B); // Esc once the page is drawn
        f.viewer.showHelpTopic(topic);
        topic = static_cast<std::uint16_t>(topic % kTopics + 1);
    }
    state.counters["pages"] = f.viewer.pageCount();
}
BENCHMARK(BM_OpenAndDrawTopic)->Unit(benchmark::kMicrosecond);

void BM_OpenAndDrawIndex(benchmark::State& state) {
    ViewerFixture f; // no topic yet: the viewer opens on the index
    for (auto _ : state) {
        f.terminal.pushKey(0x011B);
        f.viewer.Process();
    }
    state.counters["entries"] = f.viewer.file().header().indexCount;
}
BENCHMARK(BM_OpenAndDrawIndex)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
