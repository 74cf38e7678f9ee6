// Pasted text in whole runs of the editor: it goes into the text as it is (no auto-indent, no
// word wrap, tabs kept, in overtype mode too), the window is drawn once for the whole paste, a
// full buffer is reported once with the text kept up to there, and keys typed after the paste
// come after it.
#include "screen/key_word.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

// The keys a terminal's paste of `text` gives: line ends are Enter, a Tab is Tab.
PasteEvent pasteOf(std::string_view text) {
    PasteEvent paste;
    for (char c : text) {
        if (c == '\n')
            paste.keys.push_back(kEnter);
        else if (c == '\t')
            paste.keys.push_back(0x0F09);
        else
            paste.keys.push_back(ch(c));
    }
    return paste;
}

class Paste : public ShellRun {
protected:
    Paste() { block.firstStartState = kFirstStartDone; }
};

TEST_F(Paste, TextGoesInAsItIsWithOneDrawingOfTheWindow) {
    const std::string code = "int main(void)\n{\n\tif (x)\n\t\treturn 1;\n    spaced  words\n}\n";
    std::string longLine(120, 'w'); // past the right margin: not wrapped
    for (int i = 0; i < 119; i += 8)
        longLine[static_cast<std::size_t>(i)] = ' ';
    const std::string pasted = code + longLine + "\n";
    int presentsBefore = 0;
    for (bool overtype : {false, true}) {
        SCOPED_TRACE(overtype ? "overtype" : "insert");
        next = 0;
        steps.clear();
        std::filesystem::remove(dir.path() / "p.c");
        then([&] {
            app->window(1).SetOptions(efAutoIndent | efWordWrap);
            if (overtype) app->window(1).ClearOptions(efInsert);
            typeText("  x");
            type({kEnter}); // auto-indent applies to typing: the next line starts in column 3
        });
        then([&] {
            presentsBefore = terminal.presents();
            terminal.push(pasteOf(pasted));
            typeText("!"); // typed after the paste
        });
        then([&] {
            EXPECT_LE(terminal.presents() - presentsBefore, 3) << "drawn once, not per key";
            type({kF2, kAltX});
        });
        run({"p.c"});
        // In overtype mode Enter on the last line only goes to its start: the paste is put in
        // there (inserted, not typed over the line) and the key typed after it overtypes.
        EXPECT_EQ(file("p.c"), overtype ? pasted + "! x" : "  x\n  " + pasted + "!");
    }
}

TEST_F(Paste, AFullBufferIsReportedOnceAndTheTextKeptUpToThere) {
    // A DOS text (its bytes are the buffer's) of 60-character lines, 80 bytes short of full.
    std::string text;
    while (text.size() + 62 < kMaxBufferSize - 80)
        text += std::string(60, 'a') + "\r\n";
    writeFileBytes(dir.path() / "full.txt", text);
    int messages = 0;
    then([&] {
        type({0x4F00}); // End of the first line
        terminal.push(pasteOf(std::string(40, 'b') + "\n" + std::string(200, 'c')));
    });
    then([&] {
        if (row(2).find("Edit buffer is full") != std::string::npos) ++messages;
        type({kEnter});
    });
    then([&] {
        if (row(2).find("Edit buffer is full") != std::string::npos) ++messages;
        type({kF2, kAltX});
    });
    run({"full.txt"});
    EXPECT_EQ(messages, 1);
    std::string saved = file("full.txt");
    const std::string head = std::string(60, 'a') + std::string(40, 'b') + "\r\n";
    ASSERT_TRUE(saved.rfind(head, 0) == 0) << saved.substr(0, 120);
    std::size_t cs = saved.find_first_not_of('c', head.size()) - head.size();
    EXPECT_GT(cs, 0u) << "the paste went in up to the limit";
    EXPECT_LT(cs, 200u);
    std::string rest = saved.substr(head.size() + cs);
    if (!rest.empty() && rest.back() == '\x1A') rest.pop_back(); // the DOS text's end mark
    EXPECT_TRUE(rest == text.substr(60)) << "the rest of the text is whole";
}

} // namespace
} // namespace brask
