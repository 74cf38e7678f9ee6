// The probe's drawing and its key loop, on the screen services and screen windows.
#include "probe/probe_screen.h"

#include "screen/key_names.h"

#include <cstdio>
#include <cstdlib>

namespace brask {
namespace {

constexpr std::uint8_t kBackgroundChar = 0xB0; // light shade, so that the shadow shows
constexpr std::uint8_t kBackgroundAttr = 0x17;

std::string hexWord(KeyWord key) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", key);
    return text;
}

} // namespace

ProbeScreen::ProbeScreen(Screen& screen) : screen_(screen), colours_(defaultWidgetColours()) {}

bool ProbeScreen::open() {
    screen_.fillRect(1, 1, screen_.columns(), screen_.rows(), kBackgroundChar, kBackgroundAttr);
    window_ =
        std::make_unique<ScreenWindow>(screen_, kProbeInterior, colours_, kWinFramed | kWinClear);
    if (window_->createError() != 0) return false;
    WindowFrame& frame = window_->frame();
    frame.AddHeader(" BRASK probe ", headerTopCentre);
    frame.AddHeader(" Alt-X ends ", headerBottomRight);
    frame.AddShadow();
    if (!window_->Draw()) return false;
    writeLine(kProbeInterior.top + 1, "Press keys or click; each key word shows below.");
    writeLine(kProbeKeyRow, "Key   none");
    writeLine(kProbeClickRow, "Click none");
    writeLine(kProbeCountRow, "Keys  0");
    screen_.setCursorShape(CursorKind::Hidden);
    return true;
}

void ProbeScreen::writeLine(int row, const std::string& text) {
    std::uint8_t attr = screen_.pickAttr(colours_[kPairText]);
    screen_.fillRect(kProbeInterior.left, row, kProbeInterior.right, row, ' ', attr);
    screen_.writeText(text, row, kProbeInterior.left + 1, attr);
}

void ProbeScreen::showKey(KeyWord key) {
    ++count_;
    if (isMousePseudoKey(key)) {
        writeLine(kProbeClickRow, "Click " + hexWord(key) + " at column " +
                                      std::to_string(screen_.pointerColumn()) + ", row " +
                                      std::to_string(screen_.pointerRow()));
    } else {
        writeLine(kProbeKeyRow, "Key   " + hexWord(key) + " " + keyName(key));
    }
    writeLine(kProbeCountRow, "Keys  " + std::to_string(count_));
}

// With BRASK_PROBE_LOG set, every key word decoded is also written to that file, one "%04X" line
// each, so that tests driving a real terminal emulator can read what arrived.
int runProbe(Screen& screen) {
    ProbeScreen probe(screen);
    if (!probe.open()) return 2;
    std::FILE* log = nullptr;
    if (const char* path = std::getenv("BRASK_PROBE_LOG"); path && *path) log = std::fopen(path, "w");
    for (;;) {
        KeyWord key = screen.readKeyOrClick();
        if (log) {
            std::fprintf(log, "%04X\n", static_cast<unsigned>(key));
            std::fflush(log);
        }
        if (screen.hungUp() || key == kProbeExitKey) break;
        probe.showKey(key);
    }
    if (log) std::fclose(log);
    return 0;
}

} // namespace brask
