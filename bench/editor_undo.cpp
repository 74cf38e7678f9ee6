// What the undo history costs: typing through the editor's command loop with the history kept
// and without it, and undo and redo of a replace-all over the full buffer (every "mov" of the
// 65,518-byte text turned into "MOV" as one step, then taken back and done again).
#include "editor/key_tables.h"
#include "full_buffer.h"
#include "ui/command_processor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace brask {
namespace {

constexpr KeyWord kAltX = 0x2D00, kEnter = 0x1C0D;
constexpr Command kLeave = 202;

constexpr KeyWord kBackspace = 0x0E08, kLeft = 0x4B00, kRight = 0x4D00;

// Ten lines of assembler typed as a programmer types them, each 60 characters and an Enter:
// 610 keys adding 620 bytes (CR LF per Enter). With corrections, a slip of three characters in
// the middle of each line is taken back with Backspace, and the cursor goes back over two
// characters and on again before the comment: 90 keys more, the same text.
std::vector<KeyWord> tenTypedLines(bool corrections) {
    static const char* lines[] = {
        "mov     ax, word ptr [bp+6]     ; the count of bytes to move",
        "push    bx                       ; kept for the caller of it",
        "call    near ptr scan_table      ; finds the next free entry",
        "jnc     short found              ; carry set: none was found",
        "int     21h                      ; ends with the code in al.",
    };
    std::vector<KeyWord> keys;
    for (int n = 0; n < 10; ++n) {
        for (const char* c = lines[n % 5]; *c != 0; ++c) {
            if (corrections && c - lines[n % 5] == 20)
                keys.insert(keys.end(), {'q', 'w', 'e', kBackspace, kBackspace, kBackspace});
            if (corrections && c - lines[n % 5] == 33)
                keys.insert(keys.end(), {kLeft, kLeft, kRight, kRight});
            keys.push_back(static_cast<KeyWord>(static_cast<unsigned char>(*c)));
        }
        keys.push_back(kEnter);
    }
    return keys;
}

// An editor on a text of `bytes` bytes in 2,500 lines, reading keys through the editor key
// table; Alt-X hands control back. The keys go in at column 20 of the middle line.
struct TypingSession : FullBuffer {
    KeyTable table = makeEditorKeyTable();
    std::deque<KeyWord> queue;
    CommandProcessor cp{table, KeyProcs{[this] { return next(); }, [this] { return true; }}};

    TypingSession(std::size_t bytes, bool history) : FullBuffer(fullBufferText(bytes)) {
        cp.AddKey(kLeave, 1, kAltX);
        ed.SetCommandProcessor(&cp);
        ed.SetRightMargin(70);
        ed.ClearOptions(efWordWrap);
        ed.undoRecording = history;
        start();
    }
    KeyWord next() {
        if (queue.empty()) return kAltX;
        KeyWord k = queue.front();
        queue.pop_front();
        return k;
    }
    void start() {
        reload();
        ed.GotoPosition(kLines / 2, 20);
    }
    // Types the keys in one run of the command loop; false when it did not take them all.
    bool type(const std::vector<KeyWord>& keys) {
        queue.assign(keys.begin(), keys.end());
        queue.push_back(kAltX);
        ed.Process();
        return ed.lastCommand == kLeave && queue.empty();
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Ten lines typed into a text of `bytes` bytes by two editors, one keeping the history and one
// not, taking turns so that both see the same machine; the text is loaded again after each run.
// Reported: the median time of the ten lines with the history off and on, and on / off.
void typeTenLines(benchmark::State& state, std::size_t bytes, bool corrections = false) {
    TypingSession off(bytes, false), on(bytes, true);
    std::vector<KeyWord> keys = tenTypedLines(corrections);
    std::vector<double> offTimes, onTimes;
    // Seconds for one run, or a negative value when it went wrong.
    auto run = [&](TypingSession& s) {
        auto begin = std::chrono::steady_clock::now();
        bool taken = s.type(keys);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        bool whole = s.ed.textLength - 1u == bytes + 620;
        s.start();
        return taken && whole ? took.count() : -1.0;
    };
    for (auto _ : state) {
        bool offFirst = offTimes.size() % 2 == 0;
        double first = run(offFirst ? off : on), second = run(offFirst ? on : off);
        if (first < 0 || second < 0) {
            state.SkipWithError("the typed text is not all there");
            break;
        }
        offTimes.push_back(offFirst ? first : second);
        onTimes.push_back(offFirst ? second : first);
        state.SetIterationTime(first + second);
    }
    double offTime = median(offTimes), onTime = median(onTimes);
    state.counters["off_us"] = offTime * 1e6;
    state.counters["on_us"] = onTime * 1e6;
    state.counters["on/off"] = offTime > 0 ? onTime / offTime : 0;
    state.counters["on_ns_per_key"] = onTime * 1e9 / static_cast<double>(keys.size());
}

// A 60 KB assembler text of 2,500 lines.
void TypeIntoText60K(benchmark::State& state) {
    typeTenLines(state, 60000);
}
BENCHMARK(TypeIntoText60K)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with slips taken back and the cursor moved within the line.
void TypeWithCorrections60K(benchmark::State& state) {
    typeTenLines(state, 60000, true);
}
BENCHMARK(TypeWithCorrections60K)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The last 620 bytes of the largest text the buffer takes: it is full (65,518 bytes) when the
// tenth line is in.
void TypeIntoFullBuffer(benchmark::State& state) {
    typeTenLines(state, kFullText - 620);
}
BENCHMARK(TypeIntoFullBuffer)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
