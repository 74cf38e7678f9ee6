// The prompt routines on the status row: the line prompt with the default extension, the file
// prompt's checks, the yes/no question's answers, the message, the VERIFY box with its keys and
// the screen it gives back, the save question, and the VERIFY box as drawn: its interior at
// columns 10 to 68 and rows 10 to 14 with the frame one cell outside and the heading in the top
// side, the picture's cells and attributes on a colour and a monochrome screen, the question at
// row 12, column 23, and a long name widening the box.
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
    // Without a default extension a name stays as typed: "notes." would be another file here.
    app.config.defaultExt.set("");
    for (const char* prompt : {"File to read: ", "File to write to: "}) {
        std::string text;
        typeText("notes");
        type({kEnter});
        EXPECT_TRUE(linePrompt(app, prompt, 79, false, true, text)) << prompt;
        EXPECT_EQ(text, "notes") << prompt;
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

// The picture as characters (blanks where the bytes are blanks) and as attribute numbers.
constexpr const char* kPictureChars[5] = {
    "            ",
    "\xDE\xB3\xB3\xB3\xDD  \xDD\xB3\xB3\xB3\xDE",
    "\xDE\xDB\xDB\xDB\xB3\xDD\xDD\xB3   \xDE",
    " \xDF\xDF\xDF\xDF  \xDF\xDF\xDF\xDF ",
    "   VERIFY   ",
};
constexpr const char* kPictureAttrs[5] = {
    "000000000000", "022233312221", "333313222222", "000000003333", "000000000000",
};

class VerifyBox : public ShellContext {
protected:
    VerifyBox() : ShellContext("a.txt") {}
    std::uint8_t chAt(int r, int c) const { return screen.cellAt(r, c).ch; }
    std::uint8_t attrAt(int r, int c) const { return screen.cellAt(r, c).attr; }

    // Runs the question and looks at the screen while it waits.
    void whileAsked(std::function<void()> look) {
        terminal.setIdleHandler([&](HeadlessTerminal&) {
            look();
            type({kEsc});
        });
        EXPECT_EQ(askModified(app, app.window(1)), 'X');
        terminal.setIdleHandler({});
    }
};

TEST_F(VerifyBox, InteriorFrameHeadingPictureAndQuestion) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        terminal.setColour(colour);
        screen.detectScreen();
        const std::uint8_t attrs[4] = {static_cast<std::uint8_t>(colour ? 0x04 : 0x07),
                                       static_cast<std::uint8_t>(colour ? 0x40 : 0x70),
                                       static_cast<std::uint8_t>(colour ? 0x40 : 0x70),
                                       static_cast<std::uint8_t>(colour ? 0x04 : 0x07)};
        whileAsked([&] {
            EXPECT_EQ(chAt(9, 9), 0xD5);
            EXPECT_EQ(chAt(15, 9), 0xD4);
            EXPECT_EQ(chAt(9, 69), 0xB8);
            EXPECT_EQ(chAt(15, 69), 0xBE);
            EXPECT_EQ(chAt(12, 9), 0xB3);
            EXPECT_EQ(chAt(12, 69), 0xB3);
            EXPECT_NE(row(9).find(" VERIFY "), std::string::npos) << row(9);
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 12; ++c) {
                    SCOPED_TRACE(testing::Message() << "picture row " << r + 1 << " cell " << c);
                    EXPECT_EQ(chAt(10 + r, 10 + c), static_cast<std::uint8_t>(kPictureChars[r][c]));
                    EXPECT_EQ(attrAt(10 + r, 10 + c), attrs[kPictureAttrs[r][c] - '0']);
                }
            }
            EXPECT_EQ(row(12).substr(22, 40), " File a.txt Modified, Save (Y/N) ? [Y]  ");
            EXPECT_EQ(attrAt(12, 23), app.elementAttr(10));
        });
    }
}

TEST_F(VerifyBox, ALongNameWidensTheBoxWithinTheScreen) {
    // Up to 22 characters the name is shown whole; a longer one by its end, behind "...", so
    // that the whole question always shows.
    const std::pair<std::string, std::string> names[] = {
        {std::string(18, 'n') + ".txt", std::string(18, 'n') + ".txt"},
        {std::string(60, 'n') + ".txt", "..." + std::string(15, 'n') + ".txt"},
        {"a-very-long-name-of-a-program.pas", "...me-of-a-program.pas"},
    };
    for (const auto& [name, shown] : names) {
        SCOPED_TRACE(name);
        app.window(1).fileName = name;
        whileAsked([&, &shown = shown] {
            EXPECT_EQ(chAt(9, 78), 0xB8) << "the frame's right side at column 78";
            EXPECT_EQ(row(12).substr(22, 55), " File " + shown + " Modified, Save (Y/N) ? [Y]");
            EXPECT_EQ(chAt(12, 78), 0xB3);
        });
    }
}

} // namespace
} // namespace brask
