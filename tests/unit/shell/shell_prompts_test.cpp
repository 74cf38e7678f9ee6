// The prompt routines on the status row: the line prompt with the default extension, the file
// prompt's checks, the yes/no question's answers, the message, the VERIFY box with its keys and
// the screen it gives back, and the save question.
#include "shell/prompts.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

class Prompts : public ShellContext {};

TEST_F(Prompts, LinePromptAddsTheDefaultExtensionToFileNames) {
    struct Case {
        const char* prompt;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"File to read: ", "prog", "prog.PAS"},
        {"File to write to: ", "Prog", "Prog.PAS"},
        {"File to read: ", "a.b", "a.b"},
        {"File to read: ", "dir.d/prog", "dir.d/prog.PAS"},
        {"File to write to: ", "Makefile", "Makefile"}, // exists as typed
        {"File to write to: ", "./Makefile", "./Makefile"},
        {"File to write to: ", "/dev/null", "/dev/null"},
        {"File to write to: ", "README.", "README"}, // a lone final dot: no extension
        {"Find: ", "prog", "prog"},
    };
    writeFileBytes(dir.path() / "Makefile", "all:\n");
    for (const Case& c : cases) {
        std::string text;
        typeText(c.typed);
        type({kEnter});
        EXPECT_TRUE(linePrompt(app, c.prompt, 79, false, true, text)) << c.prompt << c.typed;
        EXPECT_EQ(text, c.expected) << c.prompt << c.typed;
    }
}

TEST_F(Prompts, LinePromptEscKeepsTheTextAndClearsTheRow) {
    std::string text = "old";
    typeText("new");
    type({kEsc});
    EXPECT_FALSE(linePrompt(app, "Find: ", 30, false, true, text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(row(2).substr(1, 78), std::string(78, ' '));
}

TEST_F(Prompts, FilePromptChecks) {
    writeFileBytes(dir.path() / "there.txt", "x");
    std::string name;
    typeText("missing.txt");
    type({kEnter, kEnter}); // the name, then the key that ends the message
    EXPECT_FALSE(filePrompt(app, "File to read: ", true, false, 79, name));
    typeText("there.txt");
    type({kEnter, ch('n'), kEnter});
    name.clear();
    EXPECT_FALSE(filePrompt(app, "File to write to: ", false, true, 79, name))
        << "an existing file is replaced only after a yes";
    name.clear();
    typeText("there.txt");
    type({kEnter, ch('y'), kEnter});
    EXPECT_TRUE(filePrompt(app, "File to write to: ", false, true, 79, name));
    name.clear();
    typeText("new.txt");
    type({kEnter});
    EXPECT_TRUE(filePrompt(app, "File to write to: ", false, true, 79, name));
}

TEST_F(Prompts, QuestionAnswers) {
    struct Case {
        std::vector<KeyWord> keys;
        bool defaultYes;
        bool withAll;
        int expected;
    };
    const Case cases[] = {
        {{ch('y'), kEnter}, false, false, kAnswerYes},
        {{ch('n'), kEnter}, true, false, kAnswerNo},
        {{kEnter}, true, false, kAnswerYes},
        {{kEnter}, false, false, kAnswerNo},
        {{ch('a'), kEnter}, false, true, kAnswerAll},
        {{ch('q'), kEnter}, true, true, kAnswerQuit},
        {{ch('a'), kEnter}, true, false, kAnswerYes}, // A is not offered: the default stays
        {{kEsc}, true, true, kAnswerQuit},
    };
    for (const Case& c : cases) {
        for (KeyWord key : c.keys)
            terminal.pushKey(key);
        EXPECT_EQ(questionRoutine(app, "Replace?", c.defaultYes, c.withAll), c.expected)
            << c.keys.size() << " keys, default " << c.defaultYes;
    }
}

TEST_F(Prompts, MessageWaitsForOneKey) {
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        EXPECT_EQ(row(2).substr(1, 43), " Search string not found. Press any key... ");
        terminal.pushKey(ch('x'));
    });
    messageRoutine(app, "Search string not found");
    EXPECT_EQ(terminal.idleCalls(), 1);
    EXPECT_EQ(row(2).substr(1, 78), std::string(78, ' '));
}

TEST_F(Prompts, VerifyBoxIgnoresOtherKeysAndGivesTheScreenBack) {
    screen.writeText("under the box", 12, 20, 0x07);
    CellBuffer before = screen.cells();
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        EXPECT_NE(row(12).find(" File test.txt Modified, Save (Y/N) ? [Y]"), std::string::npos);
        EXPECT_NE(row(14).find("VERIFY"), std::string::npos);
        type({ch('z'), kF2, ch('n')});
    });
    EXPECT_EQ(askModified(app, app.window(1)), 'N');
    EXPECT_EQ(screen.cells(), before);
    terminal.setIdleHandler({});
    const std::pair<KeyWord, char> answers[] = {{kEnter, 'Y'}, {ch('Y'), 'Y'}, {kEsc, 'X'}};
    for (auto [key, expected] : answers) {
        terminal.pushKey(key);
        EXPECT_EQ(askModified(app, app.window(1)), expected);
    }
}

TEST_F(Prompts, SaveQuestion) {
    TextEditor& w = app.window(1);
    EXPECT_TRUE(askSaveIfModified(app, w)) << "nothing to ask for an unmodified text";
    w.lineText = "text";
    w.FlushLine(false);
    w.options |= efModified;
    type({kEsc});
    EXPECT_FALSE(askSaveIfModified(app, w));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "test.txt"));
    type({ch('y')});
    EXPECT_TRUE(askSaveIfModified(app, w));
    EXPECT_EQ(readFileBytes(dir.path() / "test.txt"), "text");
}

TEST_F(Prompts, FailedSaveKeepsTheQuestionsCallerWaiting) {
    TextEditor& w = app.window(1);
    w.fileName = (dir.path() / "no-such-dir" / "x.txt").string();
    w.lineText = "text";
    w.FlushLine(false);
    w.options |= efModified;
    type({ch('y'), kEnter}); // yes, then the key that ends the error message
    EXPECT_FALSE(askSaveIfModified(app, w));
    EXPECT_TRUE(w.options & efModified);
}

} // namespace
} // namespace brask

namespace brask {
namespace {

TEST_F(Prompts, SwapScreenShowsTheUserScreenUntilAKey) {
    screen.flush();
    int presents = terminal.presents();
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        EXPECT_EQ(terminal.userScreenShows(), 1);
        terminal.pushKey(ch('x'));
    });
    swapScreen(app);
    EXPECT_EQ(terminal.idleCalls(), 1);
    EXPECT_GT(terminal.presents(), presents) << "the editor's screen is drawn again";
    EXPECT_FALSE(app.state.clockPaused);
}

} // namespace
} // namespace brask
