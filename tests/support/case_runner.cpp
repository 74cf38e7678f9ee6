// Runs a case directory on the headless terminal, compares the screens, attributes and the
// resulting file with the expectations, and rewrites them in update mode.
#include "support/case_runner.h"

#include "support/key_script.h"
#include "support/scratch_dir.h"
#include "support/screen_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <unistd.h>

namespace brask {
namespace {

namespace fs = std::filesystem;

// Set through setUpdatingCases; either this or the environment variable is enough to turn update
// mode on.
bool updateSwitch = false;

std::optional<std::string> readFile(const fs::path& path) {
    return readFileBytes(path);
}

bool writeFile(const fs::path& path, const std::string& text) {
    return writeFileBytes(path, text);
}

// A fresh directory for the run, removed again when the case passes.
std::optional<fs::path> makeWorkDir(std::string& error) {
    std::error_code failure;
    fs::path base = fs::temp_directory_path(failure);
    if (failure) base = "/tmp";
    std::string pattern = (base / "brask-case-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here on the pattern holds the real
    // directory name, which is what gets returned.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a work directory in " + base.string();
        return std::nullopt;
    }
    return fs::path(pattern);
}

// Takes the first line of the name file, or all of it when there is no line end. A bad name is
// still returned, so the caller has to look at the error before using it. Slashes and the dot
// names are refused because the name is joined to the work directory and must stay directly inside
// it.
std::string startFileName(const fs::path& caseDir, std::string& error) {
    auto text = readFile(caseDir / "name");
    if (!text) return "test.txt";
    std::string name = text->substr(0, text->find_first_of("\r\n"));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        error = "the name file must hold one plain file name";
    return name;
}

// Where the runner stands in the script while the program runs.
class ScriptPlayer {
public:
    // Keeps references only, so the script and the options must outlive the player.
    ScriptPlayer(const KeyScript& script, const CaseOptions& options)
        : script_(script), options_(options) {}

    // The idle handler: take the screens due now, then queue the next input.
    void idle(HeadlessTerminal& terminal) {
        // Snapshots do not end the loop, as they need nothing from the program; a resize or a
        // batch of keys does, so that the program can react before the next step. With the steps
        // keys, snapshot A, snapshot B, keys, the second call takes A and B from the same frame
        // and then queues the last keys.
        while (next_ < script_.steps.size()) {
            const ScriptStep& step = script_.steps[next_++];
            if (step.kind == ScriptStep::Kind::Snapshot) {
                take(step.name, terminal.frame());
                continue;
            }
            if (step.kind == ScriptStep::Kind::Resize) {
                terminal.resize(step.size);
                return;
            }
            for (const InputEvent& event : step.events)
                terminal.push(event);
            return;
        }
        // The script is spent. Only the first such call stores the final screen, so what the
        // program draws while winding down does not replace it.
        if (!screens_.count("")) take("", terminal.frame());
    }

    // After the program has returned: the final screen when it ended without asking again.
    void finish(const HeadlessTerminal& terminal, std::string& problems) {
        // next_ is the first step not yet played, so a trailing snapshot that was never reached is
        // reported here too. Without this, it would go unnoticed, since checkAll sees only the
        // screens that were taken.
        if (next_ < script_.steps.size())
            problems += "the program ended before the script did (at keys line " +
                        std::to_string(script_.steps[next_].line) + ")\n";
        if (terminal.pending()) problems += "the program ended with input left unread\n";
        if (!screens_.count("")) take("", terminal.frame());
    }

    const std::map<std::string, CellBuffer>& screens() const { return screens_; }

private:
    // Works on a copy, so normalising leaves the terminal's own frame alone. If a script uses a
    // snapshot name twice, the later screen wins.
    void take(const std::string& name, const CellBuffer& frame) {
        CellBuffer copy = frame;
        if (options_.normalise) options_.normalise(copy);
        screens_.insert_or_assign(name, std::move(copy));
    }

    const KeyScript& script_;
    const CaseOptions& options_;
    std::size_t next_ = 0;
    std::map<std::string, CellBuffer> screens_; // "" is the final screen
};

// Compares (or, updating, writes) one expectation file; adds what differs to the report.
void checkGrid(const fs::path& file, const CellBuffer& screen, bool attrs, std::string& report) {
    bool exists = fs::exists(file);
    // Update mode creates a missing screen file but only rewrites an attribute file that exists. A
    // new case therefore gets its screens at once, and attribute checks stay a choice made per
    // case.
    if (updatingCases() && (exists || !attrs)) {
        writeFile(file, attrs ? attrText(screen) : screenText(screen));
        return;
    }
    // The same split applies when comparing: a missing screen file fails the case, a missing
    // attribute file means there is nothing to check.
    if (!exists) {
        if (!attrs)
            report += file.filename().string() +
                      " is missing; run with BRASK_UPDATE_CASES=1 to write it. The screen:\n" +
                      screenText(screen);
        return;
    }
    std::string error;
    auto text = readFile(file);
    auto expected = attrs ? parseAttrText(*text, screen.columns(), error)
                          : parseScreenText(*text, screen.columns(), error);
    if (!expected) {
        report += file.filename().string() + ": " + error + "\n";
        return;
    }
    std::string diff = attrs ? diffAttrText(*expected, screen) : diffScreenText(*expected, screen);
    if (!diff.empty()) {
        report += file.filename().string() + " differs:\n" + diff;
        if (attrs) report += "the attributes:\n" + attrText(screen);
    }
}

// The first line where the starting file differs from `out`.
std::string fileDifference(const std::string& expected, const std::string& actual) {
    // getline splits at the newline and drops it, so a carriage return still counts as part of the
    // line, but a missing final newline does not show in the loop. For "a\nb" against "a\nb\n"
    // both sides give a, then b, then end together, and the message after the loop reports 3 bytes
    // against 4.
    std::istringstream want(expected), got(actual);
    std::string wantLine, gotLine;
    for (int line = 1;; ++line) {
        bool moreWant = static_cast<bool>(std::getline(want, wantLine));
        bool moreGot = static_cast<bool>(std::getline(got, gotLine));
        if (!moreWant && !moreGot) break;
        if (moreWant != moreGot || wantLine != gotLine)
            return "line " + std::to_string(line) + ": expected \"" +
                   (moreWant ? wantLine : "<end>") + "\", got \"" + (moreGot ? gotLine : "<end>") +
                   "\"\n";
    }
    return "the line ends or the final bytes differ (" + std::to_string(expected.size()) +
           " bytes expected, " + std::to_string(actual.size()) + " written)\n";
}

// The presence of an out file turns this check on. A starting file that has disappeared is
// reported even in update mode, and the old expectation is then left as it was.
void checkOut(const fs::path& caseDir, const fs::path& startFile, std::string& report) {
    fs::path file = caseDir / "out";
    if (!fs::exists(file)) return;
    auto actual = readFile(startFile);
    if (!actual) {
        report += "out: the starting file " + startFile.filename().string() + " is not there\n";
        return;
    }
    if (updatingCases()) {
        writeFile(file, *actual);
        return;
    }
    auto expected = readFile(file);
    if (*expected != *actual) report += "out differs: " + fileDifference(*expected, *actual);
}

// Without an exit file the exit code is not judged. The text is compared as a number, so the
// newline written in update mode does not matter, and an empty file counts as 0.
void checkExit(const fs::path& caseDir, int exitCode, std::string& report) {
    auto text = readFile(caseDir / "exit");
    if (!text) return;
    if (updatingCases()) {
        writeFile(caseDir / "exit", std::to_string(exitCode) + "\n");
        return;
    }
    if (std::atoi(text->c_str()) != exitCode)
        report += "exit code " + std::to_string(exitCode) + ", expected " + *text + "\n";
}

// Makes the work directory: files/ first, then the starting file from `in`.
bool prepareWorkDir(const fs::path& caseDir, const fs::path& workDir, const fs::path& startFile,
                    std::string& report) {
    std::error_code failure;
    // The work directory already exists, so the contents of files/ land directly in it. The order
    // matters: a file of the starting name in files/ is overwritten by the case's own input. A
    // failed first copy skips the second, which would otherwise reset the error.
    if (fs::is_directory(caseDir / "files"))
        fs::copy(caseDir / "files", workDir, fs::copy_options::recursive, failure);
    if (!failure && fs::exists(caseDir / "in"))
        fs::copy_file(caseDir / "in", startFile, fs::copy_options::overwrite_existing, failure);
    if (failure) report += "cannot fill the work directory: " + failure.message() + "\n";
    return !failure;
}

// The final screen has an empty name and goes to plain screen and attrs; a snapshot called menu
// goes to screen.menu and attrs.menu.
void checkAll(const fs::path& caseDir, const ScriptPlayer& player, std::string& report) {
    for (const auto& [name, screen] : player.screens()) {
        std::string suffix = name.empty() ? "" : "." + name;
        checkGrid(caseDir / ("screen" + suffix), screen, false, report);
        checkGrid(caseDir / ("attrs" + suffix), screen, true, report);
    }
}

} // namespace

// Unset, empty and exactly "0" leave update mode off; any other value, even "no", turns it on.
bool updatingCases() {
    const char* env = std::getenv("BRASK_UPDATE_CASES");
    return updateSwitch || (env && *env && std::string(env) != "0");
}

void setUpdatingCases(bool on) {
    updateSwitch = on;
}

// Returns early with a report when the case cannot be read. Otherwise it fills the work directory,
// runs the program with the player feeding it, and gathers every complaint in one report, whose
// emptiness decides the result.
CaseOutcome runCase(const fs::path& caseDir, const CaseProgram& program,
                    const CaseOptions& options) {
    CaseOutcome outcome;
    std::string error;
    auto keys = readFile(caseDir / "keys");
    auto script = keys ? parseKeyScript(*keys, error) : std::nullopt;
    std::string name = startFileName(caseDir, error);
    // No directory is made for a case with a bad script or name, so nothing is left behind to
    // clean up. Getting past the check below also means that the script was parsed, which the
    // later use of *script relies on.
    auto workDir = error.empty() && keys ? makeWorkDir(error) : std::nullopt;
    if (!keys) error = "the case has no keys file";
    if (!workDir) {
        outcome.report = caseDir.string() + ": " + error + "\n";
        return outcome;
    }
    fs::path startFile = *workDir / name;
    std::string& report = outcome.report;
    if (prepareWorkDir(caseDir, *workDir, startFile, report)) {
        HeadlessTerminal terminal(options.size);
        terminal.setColour(options.colour);
        ScriptPlayer player(*script, options);
        // The handler holds the player by reference, so the player has to exist for as long as the
        // program may ask for input.
        terminal.setIdleHandler([&](HeadlessTerminal& t) { player.idle(t); });
        CaseSession session{terminal, *workDir, startFile,
                            caseDir.parent_path().filename().string() + "/" +
                                caseDir.filename().string()};
        // This object lives to the end of the block, so the checks also run inside the work
        // directory. The case directory should therefore be an absolute path.
        CurrentDirectory current(*workDir);
        if (!current.entered()) report += "cannot enter " + workDir->string() + "\n";
        outcome.exitCode = program(session);
        // Has to come before checkAll: a program that returns without asking for input again has
        // its final screen stored only here.
        player.finish(terminal, report);
        checkAll(caseDir, player, report);
        checkOut(caseDir, startFile, report);
        checkExit(caseDir, outcome.exitCode, report);
    }
    // Any line added to the report fails the case, including a failure to prepare or enter the
    // work directory. The note about the kept directory is added only after this point.
    outcome.passed = report.empty();
    std::error_code ignored;
    if (outcome.passed) {
        fs::remove_all(*workDir, ignored);
    } else {
        outcome.keptWorkDir = *workDir;
        report += "(the work directory is kept: " + workDir->string() + ")\n";
    }
    return outcome;
}

namespace {

// Holds its own copies, because the test runs long after the registering call has returned.
class CaseTest : public testing::Test {
public:
    CaseTest(fs::path dir, CaseProgram program, CaseOptions options)
        : dir_(std::move(dir)), program_(std::move(program)), options_(std::move(options)) {}
    void TestBody() override {
        CaseOutcome outcome = runCase(dir_, program_, options_);
        if (!outcome.passed) ADD_FAILURE() << "case " << dir_.string() << "\n" << outcome.report;
    }

private:
    fs::path dir_;
    CaseProgram program_;
    CaseOptions options_;
};

class MissingGroup : public testing::Test {
public:
    explicit MissingGroup(std::string dir) : dir_(std::move(dir)) {}
    void TestBody() override {
        ADD_FAILURE() << "no case directories (with a keys file) in " << dir_;
    }

private:
    std::string dir_;
};

} // namespace

int registerCaseGroup(const std::string& suite, const fs::path& groupDir, CaseProgram program,
                      CaseOptions options) {
    std::vector<fs::path> cases;
    std::error_code failure;
    // With the error code given, a missing group directory yields an empty listing instead of an
    // exception during static initialisation, and so ends in the NoCases test below.
    for (const auto& entry : fs::directory_iterator(groupDir, failure))
        if (entry.is_directory() && fs::exists(entry.path() / "keys"))
            cases.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(cases.begin(), cases.end());
    if (cases.empty()) {
        // A misspelt group must not pass by running nothing.
        std::string missing = groupDir.string();
        // The factory runs later, under RUN_ALL_TESTS, so it captures by value. It returns a plain
        // testing::Test pointer, the same fixture type as TEST() uses, since GoogleTest rejects a
        // suite that mixes fixture types.
        testing::RegisterTest(suite.c_str(), "NoCases", nullptr, nullptr, __FILE__, __LINE__,
                              [missing]() -> testing::Test* { return new MissingGroup(missing); });
    }
    for (const fs::path& dir : cases) {
        std::string file = (dir / "keys").string();
        // Gives the keys file as the test's source location, so tools that jump to a test open the
        // case's script.
        testing::RegisterTest(suite.c_str(), dir.filename().string().c_str(), nullptr, nullptr,
                              file.c_str(), 1, [dir, program, options]() -> testing::Test* {
                                  return new CaseTest(dir, program, options);
                              });
    }
    return static_cast<int>(cases.size());
}

} // namespace brask
