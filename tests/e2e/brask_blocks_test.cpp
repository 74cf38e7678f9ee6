// Blocks and search in the editor program itself on a pseudo-terminal, with the real keys and
// prompts: marking, copying, moving, writing the block to a file, deleting, finding, repeating,
// replacing with the Replace? question, reading a file as a block, saving, and the file left.
#include "brask_e2e_support.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

class BraskBlocks : public BraskProgramTest {
protected:
    // Sends the keys and waits until the status line shows the cursor there.
    testing::AssertionResult keysTo(std::string_view keys, int line, int column) {
        if (auto sent = pty_->sendKeys(keys); !sent) return sent;
        std::string at = "Line: " + std::to_string(line) + " ";
        std::string col = "Col: " + std::to_string(column) + " ";
        return pty_->waitUntil(
            [&] {
                std::string status = pty_->rowText(2);
                return status.find(at) != std::string::npos &&
                       status.find(col) != std::string::npos;
            },
            at + col);
    }
    // Waits for a prompt and answers it.
    testing::AssertionResult answer(std::string_view prompt, std::string_view keys) {
        if (auto shown = pty_->waitForText(prompt); !shown) return shown;
        return pty_->sendKeys(keys);
    }
    // The text row of line n (the window starts on row 3 and nothing is scrolled here).
    std::string textRow(int n) const { return pty_->rowText(2 + n).substr(1, 20); }
    // Waits until the text row of line n begins with the text (and a blank after it).
    testing::AssertionResult lineShows(int n, std::string_view text) {
        std::string want = std::string(text) + " ";
        return pty_->waitUntil([&] { return textRow(n).substr(0, want.size()) == want; },
                               "line " + std::to_string(n) + " to show " + want);
    }
};

TEST_F(BraskBlocks, MarkCopyMoveDeleteFindReplaceAndSave) {
    ASSERT_TRUE(start()); // the first start opens no file of ours
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(pty_->waitForExit());
    ASSERT_TRUE(writeFileBytes(dir_ / "blk.txt", "one\ntwo\nthree\nfour\n"));
    ASSERT_TRUE(start({"blk.txt"}));

    // Line 1 with its line end is the block; a copy of it goes before line 3.
    ASSERT_TRUE(keysTo("<F7><Down><F8><Down><^K>c", 3, 1));
    EXPECT_TRUE(lineShows(3, "one"));
    EXPECT_TRUE(lineShows(4, "three"));
    // The copy (now the block) moves before "four".
    ASSERT_TRUE(keysTo("<Down><Down><^K>v", 4, 1));
    EXPECT_TRUE(lineShows(3, "three"));
    EXPECT_TRUE(lineShows(4, "one"));
    EXPECT_TRUE(lineShows(5, "four"));
    // Written to a file of its own: the Linux text's line ends, no Ctrl-Z.
    ASSERT_TRUE(pty_->sendKeys("<^K>w"));
    ASSERT_TRUE(answer("File to write to:", "part.txt<Enter>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return readFileBytes(dir_ / "part.txt").has_value(); },
                                "the block file"));
    EXPECT_EQ(readFileBytes(dir_ / "part.txt"), "one\n");
    // "one" on line 1 is marked and deleted.
    ASSERT_TRUE(keysTo("<^PgUp><F7><End><F8><^K>y", 1, 1));
    EXPECT_TRUE(lineShows(1, ""));
    EXPECT_TRUE(lineShows(2, "two"));

    // Find "one": on line 4, the cursor on its last letter; the repeat finds no other.
    ASSERT_TRUE(pty_->sendKeys("<^Q>f"));
    ASSERT_TRUE(answer("Search for:", "one<Enter>"));
    ASSERT_TRUE(answer("Options:", "<Enter>"));
    ASSERT_TRUE(keysTo("", 4, 3));
    ASSERT_TRUE(pty_->sendKeys("<^L>"));
    ASSERT_TRUE(pty_->waitForText("Search string not found"));
    ASSERT_TRUE(pty_->sendKeys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("Search string not found"); },
                                "the message to go"));

    // Replace every "e" by "E", asked each time: Yes, No, then All.
    ASSERT_TRUE(pty_->sendKeys("<^Q>a"));
    ASSERT_TRUE(answer("Search for:", "<^Y>e<Enter>"));
    ASSERT_TRUE(answer("Replace with:", "E<Enter>"));
    ASSERT_TRUE(answer("Options:", "g<Enter>"));
    ASSERT_TRUE(answer("Replace?", "y<Enter>"));
    ASSERT_TRUE(lineShows(3, "thrEe"));
    // The second "e" of "thrEe" is asked about next: it is shown in the found colour.
    EXPECT_TRUE(pty_->waitUntil([&] { return pty_->attrAt(5, 6) != pty_->attrAt(5, 2); },
                                "the match highlighted"));
    ASSERT_TRUE(answer("Replace?", "n<Enter>"));
    ASSERT_TRUE(answer("Replace?", "a<Enter>"));
    // After the last replacement the cursor stays on it.
    ASSERT_TRUE(keysTo("", 4, 3));
    EXPECT_TRUE(lineShows(4, "onE"));
    EXPECT_TRUE(lineShows(3, "thrEe"));

    // The block file read in at the end of the text, then saved and left.
    ASSERT_TRUE(keysTo("<^PgDn>", 6, 1));
    ASSERT_TRUE(pty_->sendKeys("<^K>r"));
    ASSERT_TRUE(answer("File to read:", "part.txt<Enter>"));
    ASSERT_TRUE(lineShows(6, "one"));
    ASSERT_TRUE(pty_->sendKeys("<F2>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return pty_->rowText(2).substr(69, 1) == " "; }, "saved"));
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    EXPECT_EQ(readFileBytes(dir_ / "blk.txt"), "\ntwo\nthrEe\nonE\nfour\none\n");
}

// Replacing in lines above the window and then deleting a block inside it leaves the window's top
// line where it was: the replacements made those lines longer, and the view once kept the top
// line's old place in the text and jumped back to an earlier line at the deletion.
TEST_F(BraskBlocks, ReplacingAboveTheWindowKeepsItsTopLineThroughABlockDelete) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(pty_->waitForExit());
    std::string text;
    for (int n = 1; n <= 60; ++n)
        text += (n <= 30 ? "a" : "y") + std::to_string(n) + "\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "many.txt", text));
    ASSERT_TRUE(start({"many.txt"}));
    // Line 45 at the bottom of the window: lines 24 to 45 are shown.
    ASSERT_TRUE(pty_->sendKeys("<^J>l"));
    ASSERT_TRUE(answer("Line number:", "<^Y>45<Enter>"));
    ASSERT_TRUE(keysTo("", 45, 1));
    EXPECT_TRUE(pty_->waitForRow(3, "a24 "));
    ASSERT_TRUE(pty_->sendKeys("<^Q>a"));
    ASSERT_TRUE(answer("Search for:", "a<Enter>"));
    ASSERT_TRUE(answer("Replace with:", "aaa<Enter>"));
    ASSERT_TRUE(answer("Options:", "gn<Enter>"));
    ASSERT_TRUE(keysTo("", 30, 3)); // on the last replacement, which is in view
    EXPECT_TRUE(pty_->waitForRow(3, "aaa24 "));
    // Lines 31 and 32 are marked and deleted; line 33 moves up into their place.
    ASSERT_TRUE(keysTo("<Down><Home><F7><Down><Down><F8><^K>y", 31, 1));
    EXPECT_TRUE(pty_->waitForRow(10, "y33 "));
    EXPECT_TRUE(pty_->rowText(3).find("aaa24 ") != std::string::npos) << pty_->rowText(3);
    ASSERT_TRUE(pty_->sendKeys("<AltX>"));
    ASSERT_TRUE(answer("Modified, Save", "n"));
    ASSERT_TRUE(pty_->waitForExit());
}

#endif

} // namespace
} // namespace brask
