// Whole runs of the editor program on a headless terminal, in a fresh work directory, with their
// own options record and settings block: a script of steps, each run when the program waits for
// a key with none queued (it may look at the screen and the shell's objects, and queue keys).
// Also a bare shell context with window 1 for the prompt tests.
#pragma once

#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "editor/key_tables.h"
#include "screen/headless_terminal.h"
#include "screen/screen.h"
#include "shell/app_context.h"
#include "shell/editor_windows.h"
#include "shell/startup.h"
#include "support/scratch_dir.h"
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace brask {

constexpr KeyWord kF2 = 0x3C00, kF5 = 0x3F00, kF6 = 0x4000, kF9 = 0x4300, kIns = 0x5200;
constexpr KeyWord kEsc = 0x011B, kEnter = 0x1C0D, kAltX = 0x2D00;

inline KeyWord ch(char c) {
    return static_cast<KeyWord>(static_cast<std::uint8_t>(c));
}

// A fresh directory made current for the test, removed afterwards.
class WorkDir {
public:
    WorkDir() { EXPECT_TRUE(current_.entered()) << "cannot enter " << scratch_.path(); }
    const std::filesystem::path& path() const { return scratch_.path(); }

private:
    ScratchDir scratch_;
    CurrentDirectory current_{scratch_.path()};
};

class ShellRun : public ::testing::Test {
protected:
    explicit ShellRun(ScreenSize size = {}) : terminal(size), block(liveExeConfigBlock()) {
        config = ConfigRecord{};
    }

    // Queues keys for the program.
    void type(std::initializer_list<KeyWord> keys) {
        for (KeyWord key : keys)
            terminal.pushKey(key);
    }
    void typeText(std::string_view text) {
        for (char c : text)
            terminal.pushKey(ch(c));
    }
    // Adds a step of the script.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }

    RunResult run(std::vector<std::string> arguments = {}) {
        RunSetup setup;
        setup.terminal = &terminal;
        setup.time = &time;
        setup.config = &config;
        setup.block = &block;
        setup.programFile = programFile;
        setup.arguments = std::move(arguments);
        setup.beforeLoop = [this](AppContext& a) { app = &a; };
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (next < steps.size()) steps[next++]();
        });
        RunResult result = runBrask(setup);
        app = nullptr;
        EXPECT_EQ(next, steps.size()) << "the program ended before the script";
        return result;
    }

    std::string row(int r) const { return terminal.rowText(r); }
    std::string file(const std::string& name) const {
        return readFileBytes(dir.path() / name).value_or("");
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(dir.path() / name);
    }

    // The options file and the per-user block home: the shutdown writes land here.
    std::string homeFile(const std::string& name) const {
        return readFileBytes(home.userDirectory() / name).value_or("");
    }

    WorkDir dir;
    ScratchHome home;
    HeadlessTerminal terminal;
    ManualTime time;
    ConfigRecord config;
    ExeConfigBlock block;
    std::string programFile = "brask-not-here";
    AppContext* app = nullptr;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
};

// The shell's objects with window 1 on `fileName`, without the loops: for calling the prompt
// routines directly with keys queued on the terminal.
class ShellContext : public ::testing::Test {
protected:
    explicit ShellContext(std::string fileName = "test.txt")
        : screen(terminal, time), block(liveExeConfigBlock()), app(screen, config, block) {
        screen.detectScreen();
        setConfigDefaults(config);
        app.lineEditor = std::make_unique<LineEditor>(screen);
        app.editorCommands = std::make_unique<CommandProcessor>(
            app.editorKeys, KeyProcs{[this] { return screen.readKeyWord(); },
                                     [this] { return screen.keyWaiting(); }});
        app.lastFileName = std::move(fileName);
        app.windows[0] = createWindow(app, singleWindowInterior(25)).editor;
        app.window(1).Draw();
    }
    void type(std::initializer_list<KeyWord> keys) {
        for (KeyWord key : keys)
            terminal.pushKey(key);
    }
    void typeText(std::string_view text) {
        for (char c : text)
            terminal.pushKey(ch(c));
    }
    std::string row(int r) const { return screen.readRow(80, r, 1); }

    ScratchHome home;
    WorkDir dir;
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen;
    ConfigRecord config;
    ExeConfigBlock block;
    AppContext app;
};

} // namespace brask
