// The probe program: takes over the real terminal, draws the probe window and echoes the key words
// it decodes until Alt-X, then gives the terminal back. Exit code 0; 1 when there is no usable
// terminal (too small, or none at all), with a one-line reason.
#include "probe/probe_screen.h"
#include "screen/tty_terminal.h"

#include <cstdio>

int main() {
    std::string error;
    auto tty = brask::TtyTerminal::open(error);
    if (!tty) {
        std::fprintf(stderr, "brask_probe: %s\n", error.c_str());
        return 1;
    }
    brask::TerminalSizeCheck check = brask::checkTerminalSize(tty->size());
    if (!check.ok) {
        tty->restore();
        std::fprintf(stderr, "%s\n", check.message.c_str());
        return 1;
    }
    int code = 0;
    {
        brask::Screen screen(*tty);
        screen.detectScreen();
        code = brask::runProbe(screen);
    }
    tty->restore();
    return code;
}
