// The real program inside tmux, whose own terminal emulation decides what its pane shows: after
// each step of a session the pane shows the same text as after a full redraw of the program's
// frame (forced by a size change back and forth). Skipped with a message where tmux is missing.
#include "brask_e2e_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

using namespace std::chrono_literals;

class TmuxPane : public BraskProgramTest {
protected:
    void TearDown() override {
        if (!socket_.empty()) tmux("kill-server");
    }
    // A tmux command on the test's own server; its output.
    std::string tmux(const std::string& arguments) {
        std::string command = "tmux -S '" + socket_ + "' " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer;
            while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), p))
                out.append(buffer.data(), n);
            ::pclose(p);
        }
        return out;
    }
    bool startProgram(const std::string& arguments) {
        std::string command = "cd '" + dir_.path().string() + "' && env HOME='" +
                              dir_.path().string() + "' TERM=tmux-256color LANG=C.UTF-8 '" +
                              program().string() + "' " + arguments;
        tmux("-f /dev/null new-session -d -x 80 -y 25 \"" + command + "\"");
        return waitFor([&] { return pane().find("F10-Menu") != std::string::npos; });
    }
    // The pane's text with the clock's cells blanked (it ticks between looks).
    std::string pane() {
        std::string text = tmux("capture-pane -p -t 0");
        std::size_t colon = text.find(':', text.find("Macros"));
        if (colon != std::string::npos && colon >= 2) text.replace(colon - 2, 9, 9, ' ');
        return text;
    }
    template <typename Check>
    bool waitFor(Check check) {
        for (int i = 0; i < 200; ++i) {
            if (check()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return check();
    }
    // The pane once it has stopped changing.
    std::string settled() {
        std::string last = pane();
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(120ms);
            std::string now = pane();
            if (now == last) return now;
            last = now;
        }
        return last;
    }
    std::string socket_;
};

TEST_F(TmuxPane, EveryStepShowsWhatAFullRedrawShows) {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = (dir_.path() / "tmux.socket").string();
    // The first start of a fresh copy opens no file of ours.
    ASSERT_TRUE(startProgram(""));
    tmux("send-keys -t 0 M-x");
    ASSERT_TRUE(waitFor([&] { return tmux("list-sessions").empty(); }));
    {
        std::ofstream out(dir_.path() / "PROG.ASM", std::ios::binary);
        for (int i = 0; i < 2000; ++i)
            out << (i % 25 == 24 ? "proc_" + std::to_string(i) + ":"
                                 : "        mov ax, " + std::to_string(i))
                << "\r\n";
    }
    ASSERT_TRUE(startProgram("PROG.ASM"));
    const char* steps[] = {"C-c C-c C-c",
                           "x y z",
                           "BSpace BSpace",
                           "Enter",
                           "Home BSpace",
                           "C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x C-x "
                           "C-x C-x C-x C-x C-x C-x C-x C-x",
                           "C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e C-e "
                           "C-e C-e C-e C-e C-e C-e C-e C-e",
                           "C-c",
                           "C-r",
                           "F10",
                           "Right Right",
                           "Escape Escape",
                           "F6",
                           "Down y",
                           "F6"};
    for (const char* step : steps) {
        tmux(std::string("send-keys -t 0 ") + step);
        std::string changes = settled();
        tmux("resize-window -t 0 -x 81 -y 25");
        settled();
        tmux("resize-window -t 0 -x 80 -y 25");
        std::string whole = settled();
        EXPECT_EQ(changes, whole) << "after " << step;
    }
}

#endif

} // namespace
} // namespace brask
