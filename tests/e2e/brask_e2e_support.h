// The editor program itself on a pseudo-terminal, as the end-to-end tests start it: a fresh copy
// of the built program in a directory of its own (it rewrites its own file at shutdown), started
// from a scratch work directory, which is also HOME, as a user starts it, and waited for until its
// first complete screen is drawn.
#pragma once

#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brask {

#ifdef BRASK_PROGRAM_PATH

// Copies the built program into the directory as "brask", which its owner may write and run.
inline std::filesystem::path copyProgramInto(const std::filesystem::path& dir) {
    std::filesystem::path program = dir / "brask";
    std::filesystem::copy_file(BRASK_PROGRAM_PATH, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

// The process of the copy in the scratch directory.
inline int programPid(const std::filesystem::path& program) {
    DIR* proc = ::opendir("/proc");
    int found = -1;
    while (dirent* e = proc ? ::readdir(proc) : nullptr) {
        char link[4096];
        std::string exe = std::string("/proc/") + e->d_name + "/exe";
        ssize_t n = ::readlink(exe.c_str(), link, sizeof link - 1);
        if (n > 0 && std::string(link, static_cast<std::size_t>(n)) == program.string())
            found = std::atoi(e->d_name);
    }
    if (proc) ::closedir(proc);
    return found;
}

// A test with its own copy of the program in its own directory, started on demand.
class BraskProgramTest : public testing::Test {
protected:
    void SetUp() override { copyProgramInto(install_.path()); }
    std::filesystem::path program() const { return install_ / "brask"; }
    // The per-user directory of the program's runs (HOME is the work directory): the options
    // file written at shutdown, and the settings block when the program file is not writable.
    std::filesystem::path userDirectory() const { return dir_ / ".config" / "brask"; }

    // Starts the program (with arguments such as a file name to edit) in the work directory
    // and waits for its first complete screen: the key-help line and the status line.
    testing::AssertionResult
    start(std::vector<std::string> args = {}, ScreenSize size = {80, 25},
          std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
        pty_ = std::make_unique<PtySession>();
        PtyOptions options;
        options.argv = {program().string()};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.workDir = dir_.path();
        options.size = size;
        options.env = std::move(env);
        options.asOrdinaryUser = asOrdinaryUser_;
        options.keyboardProtocol = keyboardProtocol_;
        if (auto started = pty_->start(options); !started) return started;
        return pty_->waitUntil(
            [&] {
                return pty_->rowText(25).find("F10") != std::string::npos &&
                       pty_->rowText(2).find("Line:") != std::string::npos;
            },
            "the first screen");
    }
    // Alt-X and the end of the program.
    testing::AssertionResult quit() {
        if (auto sent = pty_->sendKeys("<AltX>"); !sent) return sent;
        return pty_->waitForExit();
    }

    // Macros, Edit and the macro's letter (a to i, for Alt-1 to Alt-9) from the list: the name
    // offered is taken and the key editor is open on the macro.
    testing::AssertionResult openKeyEditor(char letter) {
        const std::string number = std::to_string(letter - 'a' + 1);
        if (auto sent = pty_->sendKeys("<AltM>e"); !sent) return sent;
        if (auto listed = pty_->waitForText("J) <ALT> - 10"); !listed) return listed;
        if (auto sent = pty_->sendKeys(std::string(1, letter)); !sent) return sent;
        if (auto named = pty_->waitForText("Macro Name: <ALT> - " + number); !named) return named;
        if (auto sent = pty_->sendKeys("<Enter>"); !sent) return sent;
        return pty_->waitForText(" Macro: <Alt" + number + "> ");
    }
    // Enter in the key editor: the macro is kept and the editor closed.
    testing::AssertionResult closeKeyEditor(char letter) {
        const std::string header = " Macro: <Alt" + std::to_string(letter - 'a' + 1) + "> ";
        if (auto sent = pty_->sendKeys("<Enter>"); !sent) return sent;
        return pty_->waitUntil([&] { return !pty_->contains(header); }, "the key editor closed");
    }

    // After a compile: each error in turn puts its message on the status row and the cursor on
    // its line; Esc ends the message there and Alt-F7 goes to the next error. Next at the last
    // error shows it again, as there are no more rows.
    void stepThroughErrors(const std::vector<std::pair<int, std::string>>& errors) {
        for (const auto& [line, message] : errors) {
            EXPECT_TRUE(pty_->waitForRow(2, message));
            EXPECT_TRUE(pty_->waitUntil([&, row = line] { return pty_->cursorRow() == row + 2; },
                                        "the cursor on the error's line"));
            ASSERT_TRUE(pty_->sendKeys("<Esc>"));
            EXPECT_TRUE(pty_->waitForRow(2, "Line: " + std::to_string(line) + " "));
            ASSERT_TRUE(pty_->sendKeys("<AltF7>"));
        }
        EXPECT_TRUE(pty_->waitForRow(2, errors.back().second));
        ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    }

    // Row 1 with the clock's cells (columns 71 to 79) as blanks, as the menu-bar line has them:
    // the clock runs in every test and shows a different time in each.
    std::string barRow() const {
        std::string text = pty_->rowText(1);
        // The last ten cells of the bar are blanks and the clock is plain ASCII, so they are the
        // last ten bytes of the text.
        if (text.size() >= 10) text.replace(text.size() - 10, 9, 9, ' ');
        return text;
    }

    ScratchDir dir_;                // the work directory
    ScratchDir install_;            // where the program file is
    bool asOrdinaryUser_ = false;   // start the program as the tests' ordinary user
    bool keyboardProtocol_ = false; // the terminal offers the kitty keyboard protocol
    std::unique_ptr<PtySession> pty_;
};

#endif

} // namespace brask
