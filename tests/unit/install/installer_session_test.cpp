// Whole installer runs on a headless terminal: the screens, the answers, the files written.
#include "install/installer.h"

#include "screen/headless_terminal.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace brask {
namespace {

namespace fs = std::filesystem;

// Each key is a scan code in the high byte and the character in the low byte: Enter is 0x1C with
// 0x0D, y is 0x15 with 0x79.
constexpr KeyWord kEnter = 0x1C0D;
constexpr KeyWord kEsc = 0x011B;
constexpr KeyWord kY = 0x1579; // y: answers are read as capitals
constexpr KeyWord kN = 0x314E;
constexpr KeyWord kX = 0x2D78;

// Each test gets its own scratch directory with two parts: tree() is what the installer searches,
// work() is where it is told to write. A test first plants files with product(), sets pathValue_
// or proof_ if it needs to, then calls run() and compares screens and files. Both members are read
// during run(), so a change after it has no effect.
class InstallerSession : public testing::Test {
protected:
    // work() must exist even when nothing gets written, because cnfFiles() iterates over it.
    void SetUp() override {
        fs::create_directories(work());
        fs::create_directories(tree());
    }
    fs::path work() const { return dir_ / "work"; }
    fs::path tree() const { return dir_ / "tree"; }
    // Plants a two-byte file, creating the directories above it. The return type has to stay void:
    // ASSERT_TRUE leaves the function with a plain return.
    void product(const std::string& relative) {
        fs::create_directories((tree() / relative).parent_path());
        ASSERT_TRUE(writeFileBytes(tree() / relative, "MZ"));
    }
    // Runs with one key for each wait; the screen at every wait is kept.
    InstallerOutcome run(std::vector<KeyWord> keys, std::string currentDir = {}) {
        // The handler owns its copy of the keys and the counter n, hence mutable. The screen is
        // saved before the key is pushed, so waits_[i] is what the user saw when keys[i] was
        // given. Once the keys are used up, a wait is still recorded but gets no key.
        terminal_.setIdleHandler([this, keys, n = std::size_t{0}](HeadlessTerminal& t) mutable {
            waits_.push_back(t.text());
            if (n < keys.size()) t.pushKey(keys[n++]);
        });
        Screen screen(terminal_, time_);
        screen.detectScreen();
        InstallerSetup setup;
        setup.currentDir = currentDir.empty() ? work().string() : currentDir;
        setup.walkRoot = tree().string();
        setup.pathValue = pathValue_;
        // Stands in for the real proof: it notes which CNF file was to be proved and hands back
        // proof_, so no compiler has to exist or run.
        setup.proof = [this](const ConfigRecord& record, const FoundProduct&) {
            proved_.emplace_back(record.configFileName.view());
            return proof_;
        };
        InstallerOutcome outcome = runInstaller(screen, setup);
        // The last screen waits for no key and so never reaches waits_; it is read here, while the
        // Screen is still alive.
        final_ = terminal_.text();
        return outcome;
    }
    // Rows count from 1 and lie 82 characters apart in the text, 80 columns and two more that are
    // dropped here. Row 3 thus starts at offset 164.
    std::string row(const std::string& text, int row) const {
        return text.substr((row - 1) * 82, 80);
    }
    // Lists everything in work(), not just CNF files, so an empty result means that nothing at all
    // was left there. Directory iteration has no fixed order, hence the sort.
    std::vector<std::string> cnfFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir dir_;
    HeadlessTerminal terminal_;
    ManualTime time_;
    // Grows over all runs of one test, while final_ is replaced by each run; indexes into waits_
    // count from the first run.
    std::vector<std::string> waits_;
    std::vector<std::string> proved_;
    std::string final_;
    std::string pathValue_;
    ProofResult proof_ = passedProof();

    static ProofResult passedProof() {
        ProofResult r;
        r.tried = r.compiled = r.errorLineFound = true;
        r.errorLine = r.expectedLine = 4;
        return r;
    }
};

// Brings an expected text to the full 80 columns that row() returns, so a comparison also proves
// that the rest of the row is blank.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

// Four files give two products: OTHER.EXE is not recognised, and the second TPC.EXE, in dos/copy,
// adds neither a row nor a file.
TEST_F(InstallerSession, YesWritesAFilePerProductInTheOrderFound) {
    product("dos/TPC.EXE");
    product("dos/WASM.COM");
    product("dos/OTHER.EXE");
    product("dos/copy/TPC.EXE");
    InstallerOutcome outcome = run({kEnter, kX, kY});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.created, 2);
    ASSERT_EQ(waits_.size(), 3u); // the intro, the question, and the question again after X
    const std::string& intro = waits_[0];
    EXPECT_EQ(row(intro, 1), installerBanner());
    EXPECT_EQ(
        row(intro, 3),
        padded(" This program will search your entire disk looking for Assemblers/Compilers."));
    EXPECT_EQ(row(intro, 16),
              padded(" INSTALL BRASK ONTO. PRESS <ENTER> TO CONTINUE OR <ESC> TO ABORT."));
    const std::string& question = waits_[1];
    EXPECT_EQ(row(question, 2), padded("  Step 2, Verifying Language Products....."));
    EXPECT_EQ(row(question, 4), padded(" I Found these Assemblers/Compilers: "));
    EXPECT_EQ(row(question, 6), padded(" " + (tree() / "dos" / "TPC.EXE").string()));
    EXPECT_EQ(row(question, 7), padded(" " + (tree() / "dos" / "WASM.COM").string()));
    EXPECT_EQ(row(question, 11),
              padded(" Do you want me to create BRASK CNF Files for these Products (Y/N) ? [Y] "));
    EXPECT_EQ(cnfFiles(), (std::vector<std::string>{"TPC.CNF", "WASM.CNF"}));
    EXPECT_EQ(readFileBytes(work() / "TPC.CNF")->size(), kConfigRecordSize);
    // One proof for each file, in the order of the list on the question screen.
    EXPECT_EQ(proved_, (std::vector<std::string>{"TPC.CNF", "WASM.CNF"}));
    EXPECT_EQ(row(final_, 2), padded("  Set Up BRASK CNF Files for 2 Products. "));
    EXPECT_EQ(row(final_, 4),
              padded("  Be sure and add any Linkers and Debuggers you wish to use."));
    EXPECT_NE(row(final_, 6).find("TPC.CNF"), std::string::npos);
    EXPECT_NE(row(final_, 6).find("compile works, error line found (4)"), std::string::npos);
    ASSERT_GE(outcome.closingText.size(), 4u);
    // The closing text has the same message as the screen's row 2, but without its trailing blank.
    EXPECT_EQ(outcome.closingText[0], "  Set Up BRASK CNF Files for 2 Products.");
    EXPECT_EQ(outcome.closingText.back(), "");
}

TEST_F(InstallerSession, IntroAttributes) {
    HeadlessTerminal& t = terminal_;
    // Uses its own handler instead of run(), since attributes must be read from the frame during
    // the wait and waits_ keeps only text. The emptiness check limits the checks to the first
    // call.
    terminal_.setIdleHandler([&](HeadlessTerminal&) {
        if (waits_.empty()) {
            waits_.push_back(t.text());
            EXPECT_EQ(t.frame().at(1, 1).attr, 0x70);
            EXPECT_EQ(t.frame().at(9, 2).attr, 0x0F);
            EXPECT_EQ(t.frame().at(16, 28).attr, 0x07);
            // Row 16 has "<" in column 28, ENTER in 29 to 33 and ESC in 52 to 54. Just the key
            // names are 0xF0, which is 0x70 with the blink bit; the bracket before ENTER stays
            // 0x07.
            for (int c = 29; c < 34; ++c)
                EXPECT_EQ(t.frame().at(16, c).attr, 0xF0);
            for (int c = 52; c < 55; ++c)
                EXPECT_EQ(t.frame().at(16, c).attr, 0xF0);
            EXPECT_EQ(t.cursor().kind, CursorKind::Hidden);
        }
    });
    Screen screen(terminal_, time_);
    screen.detectScreen();
    InstallerSetup setup;
    setup.currentDir = work().string();
    setup.walkRoot = tree().string();
    runInstaller(screen, setup);
    // Proves that the handler ran, and with it the checks inside; without this the test could pass
    // having looked at nothing.
    EXPECT_EQ(waits_.size(), 1u);
}

TEST_F(InstallerSession, NoOrEscWritesNothing) {
    product("tp/TPC.EXE");
    // Both answers run over the same tree and work(), which works because neither leaves a file
    // behind for the next round.
    for (KeyWord answer : {kN, kEsc}) {
        SCOPED_TRACE(answer);
        InstallerOutcome outcome = run({kEnter, answer});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.created, 0);
        EXPECT_TRUE(cnfFiles().empty());
        EXPECT_EQ(row(final_, 2), padded("  Set Up BRASK CNF Files for 0 Products. "));
        // The advice about Linkers and Debuggers, on this row when files were created, is absent.
        EXPECT_EQ(row(final_, 4), padded(""));
    }
}

TEST_F(InstallerSession, EscAtTheIntroAborts) {
    product("tp/TPC.EXE");
    InstallerOutcome outcome = run({kEsc});
    // Esc at the intro gives exit code 1, unlike Esc at the question, which counts as a No and
    // gives 0.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(cnfFiles().empty());
    EXPECT_EQ(row(final_, 2), padded(" BRASK Auto-Configure Aborted. "));
    EXPECT_EQ(outcome.closingText,
              (std::vector<std::string>{" BRASK Auto-Configure Aborted.", "", "", ""}));
}

TEST_F(InstallerSession, NothingFound) {
    product("src/notes.txt");
    InstallerOutcome outcome = run({kEnter});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(waits_.size(), 1u); // no question
    EXPECT_EQ(row(final_, 2), padded("  Set Up BRASK CNF Files for 0 Products. "));
    // The not-found message stays on the user's screen with the final one.
    ASSERT_GE(outcome.closingText.size(), 3u);
    EXPECT_EQ(outcome.closingText[0],
              "  I could NOT find any Assemblers or Compilers on your system.");
    EXPECT_EQ(outcome.closingText[2],
              " Be sure and run INSTALL from the Drive that contains these programs.");
}

TEST_F(InstallerSession, UnwritableDirectoryCountsOnlyTheFilesWritten) {
    product("tp/TPC.EXE");
    product("asm/MASM.EXE");
    // The directory "gone" is never created, so each write fails. The second Enter takes the [Y]
    // offered by the question.
    InstallerOutcome outcome = run({kEnter, kEnter}, (dir_ / "gone").string());
    EXPECT_EQ(outcome.created, 0);
    EXPECT_EQ(row(final_, 2), padded("  Set Up BRASK CNF Files for 0 Products. "));
    // Searches the whole screen rather than one row, so the test does not depend on which of the
    // two products is listed first.
    EXPECT_NE(final_.find("TPC.CNF      NOT WRITTEN: Path not found (3)"), std::string::npos)
        << final_;
}

// A failed proof with a long reason keeps its file's name and verdict on the row; the reason
// is cut at the row's end.
TEST_F(InstallerSession, AFailedProofNamesItsFileWhateverItsReason) {
    product("tp/TPC.EXE");
    // tried stays true from passedProof(): the proof did run, and failed.
    proof_.compiled = proof_.errorLineFound = false;
    proof_.errorLine = 0;
    proof_.note = "took too long and was ended";
    run({kEnter, kY});
    const std::string text = row(final_, 6);
    EXPECT_EQ(text.substr(0, 32), "  TPC.CNF      compile FAILED, e") << text;
    // Offset 72 is column 73: " too" fills 73 to 76, the dots 77 to 79, and column 80 stays blank.
    EXPECT_EQ(text.substr(72), " too... ") << text; // to column 79
}

TEST_F(InstallerSession, ACurrentDirectoryTooLongForItsFieldIsLeftEmptyWithANote) {
    product("tp/TPC.EXE");
    // The 66 letters come on top of the scratch directory's own path. The directory does exist, so
    // the file can be written and just the field is affected.
    const fs::path deep = dir_ / std::string(66, 'w');
    fs::create_directories(deep);
    InstallerOutcome outcome = run({kEnter, kEnter}, deep.string());
    EXPECT_EQ(outcome.created, 1);
    // A missing file becomes an empty string and stops at the size check, before bytes[101] is
    // read.
    std::string bytes = readFileBytes(deep / "TPC.CNF").value_or("");
    ASSERT_EQ(bytes.size(), kConfigRecordSize);
    EXPECT_EQ(bytes[101], 0); // homeDir empty rather than cut
    EXPECT_NE(final_.find("The current directory is too long for a CNF File: BRASK Directory left "
                          "empty."),
              std::string::npos)
        << final_;
}

TEST_F(InstallerSession, PathsTooLongAreLeftOutWithANote) {
    // The long copy is met first (PATH is searched before the tree), left out, and the search
    // goes on to the copy that fits.
    const fs::path longDir = dir_ / "bin" / std::string(70, 'd');
    fs::create_directories(longDir);
    ASSERT_TRUE(writeFileBytes(longDir / "TASM.EXE", "MZ"));
    pathValue_ = longDir.string();
    product("short/TASM.EXE");
    // Answering N is enough, as the test looks only at the question screen.
    run({kEnter, kN});
    ASSERT_EQ(waits_.size(), 2u);
    const std::string& question = waits_[1];
    EXPECT_EQ(row(question, 6), padded(" " + (tree() / "short" / "TASM.EXE").string()));
    EXPECT_EQ(row(question, 12), padded("  Left out, the path is too long for a CNF File:"));
    EXPECT_EQ(row(question, 13).substr(0, 10), "    ...ddd");
    // Offset 65 is column 66: the 13 characters of "dddd/TASM.EXE" end in column 78, with two
    // blanks after them. The path is shortened at its front, so the file name stays readable.
    EXPECT_EQ(row(question, 13).substr(78 - 13), "dddd/TASM.EXE  "); // to column 78
}

// The messages left on the user's screen carry no control character of a directory name: an
// escape sequence there would act on the terminal after the installer ends.
TEST_F(InstallerSession, ClosingTextShowsControlCharactersOfNamesAsQuestionMarks) {
    // The 70 letters make the path too long, so it is left out and named in the closing text. With
    // no other product there is no question, and one Enter is enough.
    const fs::path longDir = tree() / std::string(70, 'd') / "a\x1b[?1049h\x1b[31m\x07";
    fs::create_directories(longDir);
    ASSERT_TRUE(writeFileBytes(longDir / "TASM.EXE", "MZ"));
    InstallerOutcome outcome = run({kEnter});
    bool shown = false;
    for (const std::string& line : outcome.closingText) {
        // Each control character turns into one question mark, so the two escapes and the bell
        // give three; the one before 1049h belongs to the name itself. Only the line's end is
        // compared, because the front of a long path may be cut.
        EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
        shown |= line.ends_with("/a?[?1049h?[31m?/TASM.EXE");
    }
    // Without this, a closing text that left the name out altogether would also pass.
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace brask
