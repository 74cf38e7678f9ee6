// The full buffer the editor benchmarks work on: 2,500 lines of short words in 65,518 bytes (the
// largest file the shell's buffer of 65,521 bytes takes), held by a TextEditor on the headless
// screen that reports any error on stderr, so that a run which went wrong shows it.
#pragma once

#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace brask {

constexpr int kLines = 2500;
constexpr std::size_t kFullText = 65518;

// Lines of short words with CR LF line ends, `lines` of them in exactly `bytes` bytes; the last
// line ends in `lastWord` when one is given.
inline std::string fullBufferText(std::size_t bytes, int lines = kLines,
                                  std::string_view lastWord = {}) {
    static const char* words[] = {"mov", "ax,",  "bx",     "int",    "21h", "push",
                                  "pop", "call", "label:", "; note", "jmp", "short"};
    // Bytes per line with its CR LF (the last has none).
    std::size_t perLine = bytes / static_cast<std::size_t>(lines);
    std::string text;
    for (int n = 0; n < lines; ++n) {
        std::size_t want = n < lines - 1 ? perLine - 2 : bytes - text.size();
        if (n < static_cast<int>(bytes % static_cast<std::size_t>(lines)))
            ++want; // the rest spread over the first lines
        std::string line;
        for (int w = n; line.size() < want; ++w) {
            if (!line.empty()) line += ' ';
            line += words[w % 12];
        }
        line.resize(want, 'x');
        if (line.back() == ' ') line.back() = 'x';
        if (n == lines - 1 && !lastWord.empty())
            line.replace(line.size() - lastWord.size(), lastWord.size(), lastWord);
        text += line;
        if (n < lines - 1) text += "\r\n";
    }
    return text;
}

// A TextEditor of the largest buffer holding the text.
struct FullBuffer {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    TextEditor ed{screen, WindowRect{2, 3, 79, 24}, colours, 0x03A5};
    std::string text;

    explicit FullBuffer(std::string bufferText) : text(std::move(bufferText)) {
        ed.Create(kMaxBufferSize);
        ed.errorProc = [](std::uint8_t, ErrorCode& code, std::string_view message) {
            std::fprintf(stderr, "error %u %.*s\n", code, static_cast<int>(message.size()),
                         message.data());
        };
        reload();
    }
    // The text as it was at the start, the cursor on line 1.
    void reload() {
        std::memcpy(ed.text, text.data(), text.size());
        ed.text[text.size()] = kCtrlZ;
        ed.ResetText();
    }
};

} // namespace brask
