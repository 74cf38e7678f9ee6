// Error navigation in whole runs of the editor program: the jump after a compile with the message
// on the status row, Next and Prev. through the errors and at both ends, the list window chosen
// with Enter and left with Esc, the compiled window as the only one that navigates, Clear Errors,
// and a compile with fewer errors than the current index. The compile itself is stood in for by
// an item action that stores the tool's screen rows, so that no tool has to run.
#include "shell/error_commands.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

constexpr KeyWord kAltF9 = 0x7000, kAltF7 = 0x6E00, kAltF8 = 0x6F00, kAltQ = 0x1000;
constexpr KeyWord kAltD = 0x2000, kDown = 0x5000;
constexpr std::uint32_t kItemCompile = 206;

class ErrorNavigation : public ShellRun {
protected:
    ErrorNavigation() {
        block.firstStartState = kFirstStartDone;
        std::string text;
        for (int n = 1; n <= 40; ++n)
            text += "line " + std::to_string(n) + "\n";
        writeFileBytes(dir.path() / "a.asm", text);
    }

    // Before the first key: the markers of the assembler and the stand-in compile on Alt-F9.
    void setUp() {
        if (ready) return;
        ready = true;
        app->config.beginErrorFlag1.set("ERROR");
        app->config.beginErrorFlag2.set("WARNI");
        app->config.errorLineFlag1.set(":");
        app->config.errorLineFlag2.set("");
        app->menuLoop->actions[kItemCompile] = [this] {
            beginCompileCapture(app->errors, app->state.activeWindow);
            for (std::size_t r = 0; r < output.size(); ++r)
                storeCapturedRow(app->errors, static_cast<int>(r) + 1, output[r]);
            finishCompileCapture(app->errors, app->config);
        };
    }

    // A script step runs when the program waits with no key queued and must queue keys, or the
    // program ends; checks are therefore carried into the next step that types.
    void check(std::function<void()> f) { carried.push_back(std::move(f)); }
    void act(std::function<void()> f) {
        then([checks = std::move(carried), f = std::move(f), this] {
            for (const auto& c : checks)
                c();
            setUp();
            f();
        });
        carried.clear();
    }

    // Type key; then the cursor is on `line`, column 1, of the active window with error `index`
    // shown on its status row; a blank dismisses it without being typed.
    void expectJump(KeyWord key, int line, int index) {
        act([=, this] { type({key}); });
        act([=, this] {
            SCOPED_TRACE("error " + std::to_string(index));
            TextEditor& w = app->activeWindow();
            EXPECT_EQ(w.currentLine, line);
            EXPECT_EQ(w.column, 1);
            EXPECT_EQ(app->errors.currentError, index);
            const int row = w.interior().top - 1;
            const std::string shown = " " + std::string(errorEntry(app->errors, index));
            EXPECT_EQ(terminal.rowText(row).substr(1, shown.size()), shown);
            std::uint8_t attr =
                app->screen.pickAttr(app->block.elementColours[14], app->block.elementMono[16]);
            EXPECT_EQ(terminal.frame().at(row, 2).attr, attr);
            type({ch(' ')});
        });
        check([=, this] {
            SCOPED_TRACE("after error " + std::to_string(index));
            EXPECT_FALSE(app->errors.gotoLinePending);
            EXPECT_FALSE(app->activeWindow().textChanged) << "the dismissing key is not typed";
            EXPECT_EQ(terminal.rowText(app->activeWindow().interior().top - 1).find("error"),
                      std::string::npos)
                << "the status row is drawn again";
        });
    }
    // Type keys; then nothing jumps and the cursor stays on `line`.
    void expectNoJump(std::initializer_list<KeyWord> keys, int line) {
        std::vector<KeyWord> k(keys);
        act([=, this] {
            for (KeyWord key : k)
                type({key});
        });
        check([=, this] {
            EXPECT_EQ(app->activeWindow().currentLine, line);
            EXPECT_FALSE(app->errors.gotoLinePending);
        });
    }
    void quit() {
        act([this] { type({kAltX}); });
    }

    std::vector<std::function<void()>> carried;
    bool ready = false;
    std::vector<std::string> output = {
        "NASM version 2.16",
        "a.asm:12: error: label or instruction expected at start of line",
        "a.asm:3: warning: byte data exceeds bounds [-w+number-overflow]",
        "a.asm:30: error: parser: instruction expected",
        "done",
    };
};

TEST_F(ErrorNavigation, CompileJumpsAndNextAndPrevStepThroughTheErrors) {
    expectJump(kAltF9, 12, 1);
    expectJump(kAltF7, 3, 2);
    expectJump(kAltF7, 30, 3);
    expectJump(kAltF7, 30, 3); // the last error: the index stays, the jump is made again
    expectJump(kAltF8, 3, 2);
    expectJump(kAltF8, 12, 1);
    expectJump(kAltF8, 12, 1);
    check([this] { EXPECT_EQ(app->errors.errorCount, 3); });
    quit();
    run({"a.asm"});
}

TEST_F(ErrorNavigation, TheListWindowChoosesWithEnterAndLeavesWithEsc) {
    output[2] = "a.asm:3: warning: \x1A arrow in the message"; // a captured arrow glyph
    expectJump(kAltF9, 12, 1);
    act([this] { type({kAltQ}); });
    act([this] {
        EXPECT_NE(row(5).find(std::string(kErrorListHeader)), std::string::npos);
        EXPECT_NE(row(6).find("a.asm:12: error: label"), std::string::npos);
        EXPECT_NE(row(7).find("a.asm:3: warning:"), std::string::npos);
        EXPECT_NE(row(7).find("arrow in the message"), std::string::npos);
        EXPECT_NE(row(8).find("a.asm:30: error: parser"), std::string::npos);
        type({ch('x'), kDown}); // the list is read-only
    });
    expectJump(kEnter, 3, 2);
    check([this] { EXPECT_EQ(row(5).find(std::string(kErrorListHeader)), std::string::npos); });
    expectNoJump({kAltQ}, 3);
    act([this] { type({kEsc}); });
    check([this] { EXPECT_EQ(app->errors.currentError, 0); });
    expectNoJump({kAltF8}, 3); // Prev. from no error stays there
    expectJump(kAltF7, 12, 1); // Next from no error goes to the first
    quit();
    run({"a.asm"});
}

TEST_F(ErrorNavigation, OnlyTheCompiledWindowNavigatesAndClearedErrorsGoNowhere) {
    expectJump(kAltF9, 12, 1);
    act([this] { type({kF6}); }); // window 2 opens on the same file and is active
    expectNoJump({kAltF7}, 1);
    expectNoJump({kAltQ}, 1);
    check([this] { EXPECT_EQ(row(5).find(std::string(kErrorListHeader)), std::string::npos); });
    act([this] { type({kF6}); }); // back to window 1
    expectJump(kAltF7, 3, 2);
    expectNoJump({kAltD, ch('c')}, 3); // Clear Errors
    expectNoJump({kAltF7}, 3);
    check([this] {
        EXPECT_EQ(app->errors.errorCount, 3); // the count and the index keep their values
        EXPECT_EQ(app->errors.currentError, 3);
        EXPECT_TRUE(errorEntry(app->errors, 1).empty());
        output = {"a.asm:7: error: only one now"};
    });
    // A compile with fewer errors than the index does not jump; Prev. comes back into range.
    expectNoJump({kAltF9}, 3);
    expectNoJump({kAltF8}, 3);
    expectJump(kAltF8, 7, 1);
    quit();
    run({"a.asm"});
}

TEST_F(ErrorNavigation, NoMarkersInUseGiveNoErrorsAndNoJump) {
    act([this] {
        app->config.beginErrorFlag1.set(" ");
        app->config.beginErrorFlag2.set("");
        type({kAltF9});
    });
    check([this] { EXPECT_EQ(app->errors.errorCount, 0); });
    expectNoJump({kAltQ}, 1); // an empty list does not open
    quit();
    run({"a.asm"});
}

} // namespace
} // namespace brask
