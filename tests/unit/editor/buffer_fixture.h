// The buffer tests' editor: a TextEditor on the headless screen whose buffer holds the given bytes
// as stored (CR LF line ends, the Ctrl-Z added after them), with the errors it reports recorded
// instead of beeped.
#pragma once

#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brask::test {

struct BufferEditor {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    TextEditor ed{screen, WindowRect{2, 3, 79, 24}, colours, 0x03A5};
    std::vector<ErrorCode> errors;

    explicit BufferEditor(std::string_view bytes, std::uint16_t size = 2000) {
        EXPECT_EQ(ed.Create(size), 0);
        ed.errorProc = [this](std::uint8_t, ErrorCode& code, std::string_view) {
            errors.push_back(code);
        };
        load(bytes);
    }
    // Replaces the whole text with the bytes.
    void load(std::string_view bytes) {
        std::memcpy(ed.text, bytes.data(), bytes.size());
        ed.text[bytes.size()] = kCtrlZ;
        ed.ResetText();
    }
    // The text as stored, without its Ctrl-Z.
    std::string all() const {
        return std::string(reinterpret_cast<char*>(ed.text), ed.textLength - 1);
    }
    void setMarker(int n, TextPos pos) {
        ed.markers[static_cast<std::size_t>(n)] = pos;
        ed.markersSet = static_cast<std::uint16_t>(ed.markersSet | 1u << n);
    }
};

} // namespace brask::test
