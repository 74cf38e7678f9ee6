// The case runner on a tiny program that echoes typed characters on row 1 and writes them to the
// starting file: update mode writes the expectations, a rerun passes, a changed cell fails with
// its row and column, and a bad script names its line.
#include "support/case_runner.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace brask {
namespace {

namespace fs = std::filesystem;

// Each run of the case goes through this loop: a key event appends to the typed text, the screen
// is presented again, and the text goes to the start file once input ends. The tests write a case
// into a scratch directory, pass this function to runCase and compare the files and report it
// leaves. Update mode is shared state outside the fixture, so it has to be off before a run that
// should compare.
int echoProgram(CaseSession& session) {
    CellBuffer screen(session.terminal.size().rows);
    std::string typed;
    for (;;) {
        auto event = session.terminal.waitInput(std::chrono::milliseconds(55));
        if (!event || std::holds_alternative<HangupEvent>(*event)) break;
        if (auto* key = std::get_if<KeyEvent>(&*event)) {
            typed += static_cast<char>(charCode(key->key));
            // Columns count from 1, so the size after the append is the new character's own
            // column: the first key lands in column 1.
            screen.at(1, static_cast<int>(typed.size())) = Cell{charCode(key->key), 0x1E};
        }
        session.terminal.present(screen, {});
    }
    std::ofstream(session.startFile) << typed << "\n";
    return 3;
}

class CaseRunnerTest : public testing::Test {
protected:
    void TearDown() override { setUpdatingCases(false); }
    void write(const std::string& name, const std::string& text) {
        writeFileBytes(scratch_ / name, text);
    }
    std::string read(const std::string& name) {
        return readFileBytes(scratch_ / name).value_or("<missing>");
    }
    ScratchDir scratch_;
    // Bound to scratch_, so it must stay declared after it.
    const fs::path& dir_ = scratch_.path();
};

TEST_F(CaseRunnerTest, UpdateWritesExpectationsThatThenPassAndCatchChanges) {
    // The snapshot falls between b and c, so screen.first holds "ab" and the final screen "abc".
    write("keys", "# two keys, a screen, one more\nab\n!snapshot first\nc\n");
    write("attrs", "");
    write("out", "");
    write("exit", "");
    setUpdatingCases(true);
    EXPECT_TRUE(runCase(dir_, echoProgram).passed);
    setUpdatingCases(false);
    EXPECT_EQ(read("screen.first").substr(0, 3), "ab ");
    EXPECT_EQ(read("screen").substr(0, 4), "abc ");
    // Three typed cells in 1E give "aaa"; the untouched cells after them are 07, hence "b".
    EXPECT_EQ(read("attrs").substr(0, 22), "legend: a=1E b=07\naaab");
    EXPECT_EQ(read("out"), "abc\n");
    EXPECT_EQ(read("exit"), "3\n");
    CaseOutcome again = runCase(dir_, echoProgram);
    EXPECT_TRUE(again.passed) << again.report;

    std::string screen = read("screen");
    // Index 1 is row 1, column 2; the report gives the expected character first, then the actual
    // one.
    screen[1] = 'x';
    write("screen", screen);
    CaseOutcome changed = runCase(dir_, echoProgram);
    EXPECT_FALSE(changed.passed);
    EXPECT_NE(changed.report.find("row 1: col 2 'x'->'b'"), std::string::npos) << changed.report;
    EXPECT_TRUE(fs::is_directory(changed.keptWorkDir));
    // A failed run leaves its work directory behind, so the test removes it.
    fs::remove_all(changed.keptWorkDir);
}

TEST_F(CaseRunnerTest, ABadScriptNamesItsLine) {
    write("keys", "ab\n!frobnicate\n");
    CaseOutcome outcome = runCase(dir_, echoProgram);
    EXPECT_FALSE(outcome.passed);
    EXPECT_NE(outcome.report.find("keys line 2: unknown directive"), std::string::npos)
        << outcome.report;
}

} // namespace
} // namespace brask
