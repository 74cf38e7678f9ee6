// Real terminal emulators (xterm, urxvt, kitty) under a virtual X server, typed at with xdotool as
// a user types: the keys each one sends arrive as the right PC keys, the real program answers
// Alt-F, Alt-X and the keypad, and the terminal's own modes come back at the end. Skipped with a
// message where no X server or emulator can run.
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brask {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    std::string command = "command -v " + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Polls until the check holds, for at most the given time.
template <typename Check>
bool eventually(Check check, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (check()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return check();
}

// A virtual X server on a display number it chose itself (-displayfd), ended with the test.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[16] = {};
        // A server that does not come up within the limit counts as none (a loaded machine).
        pollfd ready{fds[0], POLLIN, 0};
        bool told = pid_ > 0 && ::poll(&ready, 1, 30000) == 1;
        ssize_t n = told ? ::read(fds[0], buf, sizeof buf - 1) : -1;
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - 1));
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // A server slow to end is killed.
        if (!eventually([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5s)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Emulator {
    const char* program;
    // The command that opens an 80 x 25 window titled TITLE running SCRIPT.
    std::string (*command)(const std::string& title, const std::string& script);
};

const Emulator kEmulators[] = {
    {"xterm",
     [](const std::string& title, const std::string& script) {
         return "xterm -geometry 80x25 -title " + title + " -e " + script;
     }},
    {"urxvt",
     [](const std::string& title, const std::string& script) {
         return "urxvt -geometry 80x25 -title " + title + " -e " + script;
     }},
    {"kitty",
     [](const std::string& title, const std::string& script) {
         return "LIBGL_ALWAYS_SOFTWARE=1 kitty --title " + title +
                " -o initial_window_width=80c -o initial_window_height=25c"
                " -o remember_window_size=no " +
                script;
     }},
};

class TerminalEmulators : public testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
        server_ = std::make_unique<XServer>();
        if (server_->display().empty()) GTEST_SKIP() << "no X server could be started";
    }

    // Runs a shell command with the test's display; an X client that hangs (a loaded machine,
    // a window that never takes the focus) is ended after a while instead of stopping the test.
    int x(const std::string& command) {
        std::string line = "DISPLAY=" + server_->display() + " timeout -k 5 30 " + command;
        return std::system(line.c_str());
    }
    // Starts a program with the test's display and leaves it running.
    void start(const std::string& command) {
        std::string line = "DISPLAY=" + server_->display() + " " + command + " &";
        std::system(line.c_str());
    }

    // Starts the emulator on the script and gives its window the keyboard focus; false when it
    // never showed. Without a window manager the focus is set directly and checked.
    bool open(const Emulator& e, const std::string& title, const fs::path& script) {
        start(e.command(title, script.string()) + " >" + (dir_ / "emulator.log").string() +
              " 2>&1");
        fs::path id = dir_ / "window";
        std::string search = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
        bool shown = eventually(
            [&] { return x(search + " | head -1 >" + id.string()) == 0 && !fileText(id).empty(); },
            60s);
        if (!shown) return false;
        std::string window = fileText(id).substr(0, fileText(id).find('\n'));
        bool focused = eventually(
            [&] {
                // Without --sync, which can wait for ever without a window manager: the
                // focus is read back below.
                x("xdotool windowfocus " + window + " >/dev/null 2>&1");
                x("xdotool getwindowfocus >" + id.string() + " 2>/dev/null");
                return fileText(id).substr(0, fileText(id).find('\n')) == window;
            },
            5s);
        return focused;
    }

    void keys(const std::string& names) { x("xdotool key --delay 60 " + names); }

    fs::path writeScript(const std::string& body) {
        fs::path script = dir_ / "run.sh";
        std::ofstream(script) << "#!/bin/sh\n" << body;
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    ScratchDir dir_;
    std::unique_ptr<XServer> server_;
};

#ifdef BRASK_PROBE_PATH

// The probe logs the key words it decodes; after it ends, the script reads one key the way a
// shell would, to show which Alt encoding the terminal is back to.
TEST_F(TerminalEmulators, KeysArriveAsPcKeysAndAltComesBack) {
    int tried = 0;
    for (const Emulator& e : kEmulators) {
        if (!onPath(e.program)) {
            std::printf("[ SKIPPED  ] %s is not installed\n", e.program);
            continue;
        }
        SCOPED_TRACE(e.program);
        fs::path log = dir_ / (std::string(e.program) + ".keys");
        fs::path after = dir_ / (std::string(e.program) + ".after");
        fs::path script = writeScript("BRASK_PROBE_LOG=" + log.string() +
                                      " " BRASK_PROBE_PATH "\nstty raw -echo\ndd bs=1 count=1 of=" +
                                      after.string() + " 2>/dev/null\n");
        std::string title = std::string("brask-keys-") + e.program;
        if (!open(e, title, script)) {
            std::printf("[ SKIPPED  ] %s did not open a window: %s\n", e.program,
                        fileText(dir_ / "emulator.log").substr(0, 200).c_str());
            continue;
        }
        ++tried;
        // The probe makes its log once it has taken the terminal over.
        ASSERT_TRUE(eventually([&] { return fs::exists(log); }, 10s));
        std::this_thread::sleep_for(300ms);
        keys("alt+f shift+F3 KP_Add KP_Subtract KP_Multiply alt+x");
        ASSERT_TRUE(
            eventually([&] { return fileText(log).find("2D00") != std::string::npos; }, 10s))
            << fileText(log);
        // Alt-F, Shift-F3, keypad + - * (their characters; kitty's keypad codes too), Alt-X.
        std::vector<std::string> want = {"2100", "5600", "2B", "2D", "2A", "2D00"};
        std::string got = fileText(log);
        std::vector<std::string> lines;
        for (std::size_t p = 0; p < got.size(); p = got.find('\n', p) + 1) {
            lines.push_back(got.substr(p, 4));
            if (got.find('\n', p) == std::string::npos) break;
        }
        ASSERT_EQ(lines.size(), want.size()) << got;
        EXPECT_EQ(lines[0], want[0]);
        EXPECT_EQ(lines[1], want[1]);
        for (int i = 2; i < 5; ++i)
            EXPECT_EQ(lines[i].substr(2), want[i]) << got;
        EXPECT_EQ(lines[5], want[5]);

        std::this_thread::sleep_for(300ms);
        keys("alt+x");
        ASSERT_TRUE(eventually([&] { return !fileText(after).empty(); }, 5s));
        // xterm sends Alt as an 8-bit character again once BRASK has given its mode back.
        if (std::string(e.program) == "xterm") {
            EXPECT_NE(fileText(after)[0], '\x1b');
        }
    }
    if (tried == 0) GTEST_SKIP() << "no terminal emulator could run";
}

#endif

#ifdef BRASK_PROGRAM_PATH

// The program running from that file has taken its terminal over: its input is raw, so keys typed
// now reach it whole.
bool readingKeys(const fs::path& program) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(e.path() / "exe", ec) != program) continue;
        fs::path tty = fs::read_symlink(e.path() / "fd" / "0", ec);
        if (ec) return false;
        std::string command = "stty -F " + tty.string() + " -a 2>/dev/null | grep -q -- -icanon";
        return std::system(command.c_str()) == 0;
    }
    return false;
}

// The real program in xterm with its default resources: Alt-F opens the File menu (its S item
// saves), the keypad types its characters, Alt-X ends the program.
TEST_F(TerminalEmulators, RealProgramInXterm) {
    if (!onPath("xterm")) GTEST_SKIP() << "xterm is not installed";
    fs::path program = dir_ / "brask";
    fs::copy_file(BRASK_PROGRAM_PATH, program);
    fs::permissions(program, fs::perms::owner_all);
    fs::path text = dir_ / "keys.txt";
    std::ofstream(text) << "x\n";
    fs::path rc = dir_ / "rc";
    fs::path second = dir_ / "second";
    // The first start of a fresh copy opens NONAME whatever is asked: it is ended at once.
    std::string dir = dir_.path().string();
    fs::path script =
        writeScript("cd " + dir + " && export HOME=" + dir + " && ./brask keys.txt && touch " +
                    second.string() + " && ./brask keys.txt\necho $? >" + rc.string() + "\n");
    if (!open(kEmulators[0], "brask-real-xterm", script))
        GTEST_SKIP() << "xterm did not open a window: " << fileText(dir_ / "emulator.log");
    ASSERT_TRUE(eventually([&] { return readingKeys(program); }, 20s)) << "first start";
    keys("alt+x");
    ASSERT_TRUE(eventually([&] { return fs::exists(second); }, 20s));
    ASSERT_TRUE(eventually([&] { return readingKeys(program); }, 20s)) << "second start";
    keys("KP_Add KP_Subtract KP_Multiply alt+f");
    std::this_thread::sleep_for(1s);
    keys("s");
    std::this_thread::sleep_for(1s);
    keys("alt+x");
    ASSERT_TRUE(eventually([&] { return !fileText(rc).empty(); }, 10s)) << "still running";
    EXPECT_EQ(fileText(rc), "0\n");
    EXPECT_EQ(fileText(text), "+-*x\n");
}

#endif

} // namespace
} // namespace brask
