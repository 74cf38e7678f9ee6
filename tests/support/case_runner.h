// The runner of end-to-end cases kept as data: one directory per case under
// tests/e2e/cases/<group>/<case>/ with
//   keys          the script (see key_script.h)
//   in            optional: the starting file, copied into a fresh work directory
//   name          optional: one line, the starting file's name there (default "test.txt")
//   files/        optional: more files copied into the work directory first (BRASK.CNF, ...)
//   screen        the expected screen when the script has run out and the program waits again
//   screen.NAME   the expected screen at "!snapshot NAME"
//   attrs, attrs.NAME   optional: the expected attribute grids at the same points
//   out           optional: the expected starting file after the session
// The program under test runs on a HeadlessTerminal in the work directory (made current for the
// run). Whenever it asks for input and none is queued, the runner takes the screen it has shown
// and queues the next keys; when the script is spent it queues nothing, so the terminal hangs up
// and the program winds down. No sleeps, no timeouts.
//
// With BRASK_UPDATE_CASES=1 in the environment (or --update given to the test program) the
// runner rewrites the expectations from what the program did: every screen file, and attrs and
// out files that the case already has (create an empty one to start keeping it). Review the
// changes with git diff before committing them.
#pragma once

#include "screen/headless_terminal.h"

#include <filesystem>
#include <functional>
#include <string>

namespace brask {

struct CaseSession {
    HeadlessTerminal& terminal;
    std::filesystem::path workDir;   // the current directory during the run
    std::filesystem::path startFile; // workDir / name; holds `in` when the case has one
    std::string caseName;            // "<group>/<case>"
};

// The program under test: runs the session on the terminal, returns its exit code.
using CaseProgram = std::function<int(CaseSession&)>;

struct CaseOptions {
    ScreenSize size{80, 25};
    bool colour = true;
    // Applied to every screen before it is compared or written (to blank a clock, say).
    std::function<void(CellBuffer&)> normalise;
};

struct CaseOutcome {
    bool passed = false;
    std::string report; // what differed, empty when passed
    int exitCode = 0;
    std::filesystem::path keptWorkDir; // a failed case keeps its work directory for a look
};

bool updatingCases();
void setUpdatingCases(bool on);

// Runs one case directory.
CaseOutcome runCase(const std::filesystem::path& caseDir, const CaseProgram& program,
                    const CaseOptions& options = {});

// Registers one GoogleTest test per case directory below groupDir, in suite `suite`, each named
// after its directory. Call it before RUN_ALL_TESTS (a static registrar object is the usual way,
// see BRASK_CASE_GROUP). Returns the number of cases found.
int registerCaseGroup(const std::string& suite, const std::filesystem::path& groupDir,
                      CaseProgram program, CaseOptions options = {});

} // namespace brask

// Registers the cases of tests/e2e/cases/<group> for a program, at static initialisation:
//   BRASK_CASE_GROUP(ProbeCases, "probe", runProbeCase)
#define BRASK_CASE_GROUP(suite, group, ...)                                                        \
    static const int brask_case_group_##suite = ::brask::registerCaseGroup(                        \
        #suite, std::filesystem::path(BRASK_SOURCE_DIR) / "tests/e2e/cases" / (group),             \
        __VA_ARGS__)
