// The help file fuzz step: reader, layout and the viewer (with a fixed walk of keys through
// references, pages and the index) over any bytes.
#include "help_file_fuzz.h"

#include "help/help_file.h"
#include "help/help_layout.h"
#include "help/help_viewer.h"
#include "screen/headless_terminal.h"

#include <algorithm>
#include <span>
#include <vector>

namespace brask {

namespace {

constexpr int kTopicsChecked = 40; // topics read per input, from the first

std::string checkTopics(const HelpFile& file) {
    HelpTables tables;
    file.readTables(tables);
    std::string name;
    std::vector<std::uint8_t> text;
    int last = std::min<int>(file.header().topicCount, kTopicsChecked);
    for (int t = 0; t <= last + 1; ++t) {
        file.topicName(static_cast<std::uint16_t>(t), name);
        if (name.size() > 127) return "a name longer than 127 characters";
        if (file.readTopic(static_cast<std::uint16_t>(t), text) != 0) continue;
        if (text.size() > file.header().bufferSize) return "a text larger than the buffer";
        HelpTopicLayout layout = layoutHelpTopic(text, 14);
        if (layout.pages.empty() || layout.pages.size() > 20) return "a page count out of range";
        if (layout.references.size() > 50) return "more than 50 references";
        for (const HelpPage& p : layout.pages)
            if (p.start > text.size()) return "a page starting past the text";
    }
    return {};
}

// The viewer over the file: a topic, then references, pages, the index and back.
void walkViewer(std::span<const std::uint8_t> bytes) {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen(terminal, time);
    ColourSet colours = defaultWidgetColours();
    HelpViewer viewer(screen, colours);
    if (viewer.SetupFromBytes(bytes, true) != 0) return;
    screen.setMousePresent(true);
    const KeyWord keys[] = {0x0F09, 0x1C0D, 0x5100, 0x4F00, 0x5000, 0x4800, 0x6800,
                            0x3B00, 0x5000, 0x1C0D, 0x0F09, 0x1C0D, 0x6800, 0x011B};
    for (std::uint16_t topic : {1, 2, 555}) {
        for (KeyWord k : keys)
            terminal.pushKey(k);
        terminal.push(MouseEvent{1, 20, 8, false});
        terminal.push(MouseEvent{0, 20, 8, false});
        viewer.showHelpTopic(topic); // the terminal hangs up when the keys run out: Esc
    }
}

} // namespace

std::string fuzzHelpFileOnce(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    HelpFile file;
    if (file.openBytes(bytes) != 0) return {};
    if (std::string fault = checkTopics(file); !fault.empty()) return fault;
    walkViewer(bytes);
    return {};
}

} // namespace brask
