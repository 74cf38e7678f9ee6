// The editor program as a program under test for the case directories of tests/e2e/cases/brask:
// a whole run on the case's headless terminal, past its first start, opening the case's starting
// file, with its own options record and settings block so that cases do not meet each other.
#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "support/case_runner.h"
#include "support/scratch_home.h"

namespace brask {

// Usable by other case groups that run the whole editor program.
int runEditorCase(CaseSession& session) {
    ScratchHome home; // the options file written at shutdown goes here
    ManualTime time;
    ConfigRecord config{};
    ExeConfigBlock block = liveExeConfigBlock();
    block.firstStartState = kFirstStartDone;
    RunSetup setup;
    setup.terminal = &session.terminal;
    setup.time = &time;
    setup.config = &config;
    setup.block = &block;
    setup.programFile = "brask-case-program"; // no program file: nothing is stored in one
    setup.arguments = {session.startFile.filename().string()};
    return runBrask(setup).exitCode;
}

namespace {
BRASK_CASE_GROUP(BraskCases, "brask", runEditorCase);
} // namespace

} // namespace brask
