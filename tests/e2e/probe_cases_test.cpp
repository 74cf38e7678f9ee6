// The probe's drawing run in-process as case directories (tests/e2e/cases/probe/...): the case
// runner's own proof on a real window with a frame, headers and a shadow.
#include "probe/probe_screen.h"
#include "support/case_runner.h"

namespace brask {
namespace {

int runProbeCase(CaseSession& session) {
    ManualTime time;
    Screen screen(session.terminal, time);
    screen.detectScreen();
    return runProbe(screen);
}

BRASK_CASE_GROUP(ProbeCases, "probe", runProbeCase);

} // namespace
} // namespace brask
