// The installer program on a pseudo-terminal, against a scratch tree of DOS-style product files
// and the real nasm, gcc, tcc and fpc in /usr/bin: its screens, what it found, the files it wrote
// and their bytes, the proof lines, and the ways out with their exit codes.
#include "support/pty_session.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {
namespace {

#ifdef BRASK_INSTALL_PATH

namespace fs = std::filesystem;

// Runs the installer in a scratch work directory, with its search pointed at a scratch tree and
// /usr/bin, and checks it from outside: screen cells, exit code and the files left behind. SetUp
// lays out the directories before a test calls start(), which returns once the intro screen is up.
// The test then sends keys, waits for the next prompt or the exit, and reads the written files
// through filesWritten() and field(). GoogleTest builds a new fixture object for each test, so no
// directory or session carries over between tests.
class InstallOnPty : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work());
        for (const char* name :
             {"dos/TPC.EXE", "dos/WASM.COM", "dos/OTHER.EXE", "dos/copy/TPC.EXE"}) {
            // The second TPC.EXE, one level deeper, is a duplicate that must not be listed, and
            // OTHER.EXE is a name that must not be taken for a product.
            fs::create_directories((tree() / name).parent_path());
            ASSERT_TRUE(writeFileBytes(tree() / name, "MZ"));
        }
    }
    fs::path work() const { return dir_ / "work"; }
    fs::path tree() const { return dir_ / "tree"; }

    // Starts the installer in the work directory and waits for its intro screen.
    testing::AssertionResult start() {
        PtyOptions options;
        options.argv = {BRASK_INSTALL_PATH};
        options.workDir = work();
        // The fixed PATH settles which program directories are searched and in what order, so the
        // expected paths do not depend on the caller's environment.
        options.env = {{"BRASK_INSTALL_ROOT", tree().string()}, {"PATH", "/usr/bin:/bin"}};
        options.deadline = std::chrono::milliseconds{60000};
        // A failed start is handed back as it is, so the caller's ASSERT_TRUE prints its reason.
        if (auto started = pty_->start(options); !started) return started;
        return pty_->waitForText("PRESS <ENTER> TO CONTINUE OR <ESC> TO ABORT.");
    }
    std::vector<std::string> filesWritten() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work()))
            names.push_back(e.path().filename().string());
        // directory_iterator gives its entries in no set order; sorting allows comparison with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads a length-prefixed string: for "TPC" at 563, byte 563 is 3 and the text is bytes 564 to
    // 566. The cast keeps a length above 127 from going negative and then becoming a huge count.
    // The offset must lie inside bytes.
    static std::string field(const std::string& bytes, std::size_t offset) {
        return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
    }

    ScratchDir dir_;
    // Held by pointer so that a test can swap in a new session for another run. Declared after
    // dir_, so it is destroyed first.
    std::unique_ptr<PtySession> pty_ = std::make_unique<PtySession>();
};

std::string trimmed(std::string text) {
    // On a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased. Leading blanks stay.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool compilersInstalled() {
    for (const char* p : {"/usr/bin/nasm", "/usr/bin/gcc", "/usr/bin/tcc", "/usr/bin/fpc"})
        if (::access(p, X_OK) != 0) return false;
    return true;
}

TEST_F(InstallOnPty, FindsWritesAndProvesEveryProduct) {
    // The expected rows, the count of 6 and the proof lines below all need the four real
    // compilers.
    if (!compilersInstalled()) GTEST_SKIP() << "nasm, gcc, tcc and fpc are installed by the set-up";
    ASSERT_TRUE(start());
    EXPECT_TRUE(pty_->altScreen());
    EXPECT_EQ(pty_->rowText(1).substr(0, 48), " BRASK Auto-Configure Install Facility  [V.One] ");
    EXPECT_EQ(pty_->attrAt(1, 1), 0x70);
    EXPECT_EQ(pty_->attrAt(16, 29) & 0x80, 0x80); // ENTER blinks
    ASSERT_TRUE(pty_->sendKeys("<Enter>"));
    ASSERT_TRUE(pty_->waitForText("(Y/N) ? [Y]"));
    // PATH first, in the table's order inside /usr/bin; then the tree, where the first TPC wins.
    const std::vector<std::string> expected = {"/usr/bin/tcc",
                                               "/usr/bin/nasm",
                                               "/usr/bin/gcc",
                                               "/usr/bin/fpc",
                                               (tree() / "dos" / "TPC.EXE").string(),
                                               (tree() / "dos" / "WASM.COM").string()};
    // The six paths fill rows 6 to 11. A seventh product on row 12 would pass this loop, but not
    // the count of 6 checked after the exit.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(trimmed(pty_->rowText(6 + int(i))), " " + expected[i]);
    EXPECT_EQ(pty_->findRow("Do you want me to create BRASK CNF Files"), 15);
    ASSERT_TRUE(pty_->sendKeys("y"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    // The terminal is given back, and the final messages stay on the user's screen.
    EXPECT_FALSE(pty_->altScreen());
    EXPECT_TRUE(pty_->contains("  Set Up BRASK CNF Files for 6 Products.")) << pty_->report();
    EXPECT_TRUE(pty_->contains("  Be sure and add any Linkers and Debuggers you wish to use."));
    // These four are really run by the installer. The row is asserted before it is dereferenced,
    // since findRow gives an empty optional when the text is absent.
    for (const char* file : {"TCC.CNF", "NASM.CNF", "GCC.CNF", "FPC.CNF"}) {
        auto row = pty_->findRow(std::string("  ") + file);
        ASSERT_TRUE(row) << file << pty_->report();
        EXPECT_NE(pty_->rowText(*row).find("compile works, error line found"), std::string::npos)
            << pty_->rowText(*row);
    }
    auto tpcRow = pty_->findRow("  TPC.CNF");
    ASSERT_TRUE(tpcRow);
    EXPECT_NE(pty_->rowText(*tpcRow).find("not tested: not a program of this system"),
              std::string::npos);

    EXPECT_EQ(filesWritten(), (std::vector<std::string>{"FPC.CNF", "GCC.CNF", "NASM.CNF", "TCC.CNF",
                                                        "TPC.CNF", "WASM.CNF"}));
    std::string tpc = *readFileBytes(work() / "TPC.CNF");
    // The size is settled before field() reads at fixed offsets; the furthest text, 15 characters
    // at 602, ends at byte 617.
    ASSERT_EQ(tpc.size(), 683u);
    // The path is compared in canonical form, because the scratch directory may be reached through
    // a symbolic link.
    EXPECT_EQ(field(tpc, 101), fs::canonical(work()).string()); // homeDir
    EXPECT_EQ(field(tpc, 167), fs::canonical(tree() / "dos").string());
    EXPECT_EQ(field(tpc, 35), "TPC.CNF");
    // The program's name loses its directory and extension but keeps its case: TPC here, tcc
    // below, although that options file is TCC.CNF.
    EXPECT_EQ(field(tpc, 563), "TPC");
    EXPECT_EQ(field(tpc, 602), "/L /M /$V- /$R-");
    std::string tcc = *readFileBytes(work() / "TCC.CNF");
    EXPECT_EQ(field(tcc, 563), "tcc"); // Tiny C, with its own markers
    EXPECT_EQ(field(tcc, 5), "RROR:");
    EXPECT_EQ(field(tcc, 167), "/usr/bin");
}

// An options file already in the work directory is written anew beside the new ones, and a file
// of the user's there is left as it was.
TEST_F(InstallOnPty, AnOptionsFileOnDiskIsRewrittenAndTheUsersFilesKept) {
    // Five bytes of old content cannot pass the check for 683, so a file left unwritten is
    // noticed.
    ASSERT_TRUE(writeFileBytes(work() / "TPC.CNF", "stale"));
    ASSERT_TRUE(writeFileBytes(work() / "notes.txt", "mine\n"));
    ASSERT_TRUE(start());
    ASSERT_TRUE(pty_->sendKeys("<Enter>"));
    ASSERT_TRUE(pty_->waitForText("(Y/N) ? [Y]"));
    ASSERT_TRUE(pty_->sendKeys("y"));
    ASSERT_TRUE(pty_->waitForExit());
    EXPECT_EQ(pty_->exitCode(), 0);
    // A missing file becomes an empty string and fails at the size check, instead of an empty
    // optional being dereferenced.
    const std::string tpc = readFileBytes(work() / "TPC.CNF").value_or("");
    ASSERT_EQ(tpc.size(), 683u);
    EXPECT_EQ(field(tpc, 35), "TPC.CNF");
    EXPECT_EQ(field(*readFileBytes(work() / "WASM.CNF"), 35), "WASM.CNF");
    EXPECT_EQ(readFileBytes(work() / "notes.txt"), "mine\n");
}

TEST_F(InstallOnPty, NoWritesNothingAndEscAborts) {
    struct Case {
        const char* keys;
        int exitCode;
        const char* message;
    };
    // Declining at the question is a normal end with code 0; Esc on the intro screen is an abort
    // with code 1.
    const Case cases[] = {
        {"<Enter>n", 0, "  Set Up BRASK CNF Files for 0 Products."},
        {"<Enter><Esc>", 0, "  Set Up BRASK CNF Files for 0 Products."},
        {"<Esc>", 1, " BRASK Auto-Configure Aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case needs its own run, so that its screen and exit code are not those of the case
        // before. The work directory is shared, and stays empty throughout.
        pty_ = std::make_unique<PtySession>();
        ASSERT_TRUE(start());
        std::string keys = c.keys;
        if (keys.starts_with("<Enter>")) {
            ASSERT_TRUE(pty_->sendKeys("<Enter>"));
            ASSERT_TRUE(pty_->waitForText("(Y/N) ? [Y]"));
            // Drops the 7 characters of "<Enter>", so "<Enter>n" leaves "n". That key is sent only
            // after the question is on the screen.
            keys = keys.substr(7);
        }
        ASSERT_TRUE(pty_->sendKeys(keys));
        ASSERT_TRUE(pty_->waitForExit());
        EXPECT_EQ(pty_->exitCode(), c.exitCode);
        EXPECT_FALSE(pty_->altScreen());
        EXPECT_TRUE(pty_->contains(c.message)) << pty_->report();
        EXPECT_FALSE(pty_->contains("Be sure and add any Linkers"));
        EXPECT_TRUE(filesWritten().empty());
    }
}

#endif

} // namespace
} // namespace brask
