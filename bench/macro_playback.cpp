// Speed of macro playback: 1,000 keys (typing and deleting a word, cursor moves) reaching an
// editor window of the shell, once typed (each key arriving from the terminal into the keyboard
// ring) and once played from a macro bound to Alt-1. The difference is what playback costs.
#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/headless_terminal.h"
#include "shell/app_context.h"
#include "shell/editor_windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace brask {
namespace {

constexpr KeyWord kAlt1 = 0x7800, kCtrlK = 0x250B, kBkSp = 0x0E08, kLeft = 0x4B00, kRight = 0x4D00;

// 1,000 keys that leave the text as they found it: a word typed, the cursor moved over it, and
// the word deleted again; the last two are Ctrl-K Q, which ends the window's process.
std::vector<KeyWord> thousandKeys() {
    std::vector<KeyWord> keys;
    while (keys.size() < 998) {
        for (char c : std::string_view("macro"))
            keys.push_back(static_cast<KeyWord>(c));
        keys.insert(keys.end(), {kLeft, kLeft, kRight, kRight});
        for (int i = 0; i < 5; ++i)
            keys.push_back(kBkSp);
    }
    keys.resize(998);
    keys.insert(keys.end(), {kCtrlK, 'q'});
    return keys;
}

struct Session {
    Session() : screen(terminal, time), block(liveExeConfigBlock()), app(screen, config, block) {
        screen.detectScreen();
        setConfigDefaults(config);
        app.lineEditor = std::make_unique<LineEditor>(screen);
        app.editorCommands = std::make_unique<CommandProcessor>(
            app.editorKeys, KeyProcs{[this] { return screen.readKeyWord(); },
                                     [this] { return screen.keyWaiting(); }});
        app.lastFileName = "bench.txt";
        app.windows[0] = createWindow(app, singleWindowInterior(25)).editor;
        app.window(1).Draw();
        app.macros.installHook(screen);
        app.macros.enable();
    }
    // The window reads keys until Ctrl-K Q (abandon) hands control back; a terminal without
    // keys hangs up, so a run that went wrong ends too.
    void process(benchmark::State& state) {
        app.window(1).Process();
        if (app.window(1).lastCommand != CmdAbandon) state.SkipWithError("the keys did not end");
    }
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen;
    ConfigRecord config;
    ExeConfigBlock block;
    AppContext app;
};

void TypedThousandKeys(benchmark::State& state) {
    Session s;
    std::vector<KeyWord> keys = thousandKeys();
    for (auto _ : state) {
        for (KeyWord k : keys)
            s.terminal.pushKey(k);
        s.process(state);
    }
}
BENCHMARK(TypedThousandKeys)->Unit(benchmark::kMicrosecond);

void PlayedThousandKeys(benchmark::State& state) {
    Session s;
    if (s.app.macros.table().defineMacro(kAlt1, thousandKeys(), "bench") != kMacroDefined) {
        state.SkipWithError("the macro was not stored");
        return;
    }
    for (auto _ : state) {
        s.terminal.pushKey(kAlt1);
        s.process(state);
    }
}
BENCHMARK(PlayedThousandKeys)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brask

BENCHMARK_MAIN();
