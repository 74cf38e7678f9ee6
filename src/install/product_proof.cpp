// Compiling a correct and a faulty program under a product's options file.
#include "install/product_proof.h"

#include "platform/path.h"
#include "tools/child_run.h"
#include "tools/error_list.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace brask {

namespace {

// A compile that takes longer than this is ended and counts as failed.
constexpr std::chrono::milliseconds kCompileTimeLimit{30000};

struct ProofSources {
    std::string_view correct;
    std::string_view faulty;
    int faultyLine = 0; // the line of the faulty program's error
};

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The programs in the product's language, known by its default extension.
bool sourcesFor(std::string_view ext, ProofSources& sources) {
    std::string e = lowerCase(ext);
    if (e == "c") {
        sources = {"int main(void)\n{\n    return 0;\n}\n",
                   "int main(void)\n{\n    int a = 0;\n    return a + missing_name;\n}\n", 4};
    } else if (e == "pas") {
        sources = {"program proof;\nbegin\nend.\n",
                   "program proof;\nbegin\n  writeln(missing_name);\nend.\n", 3};
    } else if (e == "asm") {
        sources = {"section .text\nglobal _start\n_start:\n    mov eax, 60\n    xor edi, edi\n"
                   "    syscall\n",
                   "section .text\nglobal _start\n_start:\n    jmp missing_label\n"
                   "    mov eax, 60\n    syscall\n",
                   4};
    } else {
        return false;
    }
    return true;
}

bool writeSource(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// The scratch directory of one proof, made current for its lifetime and removed at its end.
class ProofDirectory {
public:
    ProofDirectory() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = joinPath(tmp && *tmp ? tmp : "/tmp", "brask-install-XXXXXX");
        if (!::mkdtemp(pattern.data())) return;
        previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (previous_ < 0 || ::chdir(pattern.c_str()) != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
            return;
        }
        path_ = pattern;
    }
    ~ProofDirectory() {
        if (previous_ >= 0) {
            if (::fchdir(previous_) != 0) { /* the directory stays where the proof left it */
            }
            ::close(previous_);
        }
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ProofDirectory(const ProofDirectory&) = delete;
    ProofDirectory& operator=(const ProofDirectory&) = delete;
    bool ready() const { return !path_.empty(); }

private:
    std::string path_;
    int previous_ = -1;
};

// Compiles one file as BRASK's Compile does and parses what the compiler left on its screen.
// Returns whether the compiler ran and ended with success; why it could not run goes to note.
bool compileAndParse(const ConfigRecord& record, const std::string& file, ErrorList& list,
                     std::string& note) {
    CapturedRun run = runCaptured(compileLine(toolSettings(record), file), 25, kCompileTimeLimit);
    for (std::size_t i = 0; i < run.rows.size(); ++i)
        storeCapturedRow(list, static_cast<int>(i) + 1, run.rows[i]);
    parseCapturedOutput(list, record);
    list.currentError = 1;
    if (run.result.startError != 0) note = "could not be started";
    if (run.result.timedOut) note = "took too long and was ended";
    return run.result.startError == 0 && !run.result.timedOut && run.result.exit.exited &&
           run.result.exit.code == 0;
}

} // namespace

ProofResult proveProduct(const ConfigRecord& record, const FoundProduct& found) {
    ProofResult result;
    ProofSources sources;
    if (::access(found.path.c_str(), X_OK) != 0) {
        result.note = "not a program of this system";
        return result;
    }
    if (!sourcesFor(record.defaultExt.view(), sources)) {
        result.note = "no test program for its language";
        return result;
    }
    ProofDirectory dir;
    std::string ext(record.defaultExt.view());
    std::string correct = "proof." + ext, faulty = "fault." + ext;
    if (!dir.ready() || !writeSource(correct, sources.correct) ||
        !writeSource(faulty, sources.faulty)) {
        result.note = "no scratch directory for the test programs";
        return result;
    }
    result.tried = true;
    result.expectedLine = sources.faultyLine;
    ErrorList good;
    result.compiled = compileAndParse(record, correct, good, result.note) && good.errorCount == 0;
    if (!result.compiled && result.note.empty() && good.errorCount > 0)
        result.note = std::string(errorEntry(good, 1));
    ErrorList bad;
    std::string faultyNote;
    bool faultyCompiled = compileAndParse(record, faulty, bad, faultyNote);
    result.errorLine = errorLineNumber(bad, record);
    result.errorLineFound = !faultyCompiled && result.errorLine == sources.faultyLine;
    if (result.note.empty()) result.note = faultyNote;
    return result;
}

} // namespace brask
