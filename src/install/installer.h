// The installer program's run: the intro screen, the search for the language products, the
// question whether to write their options files, the files themselves with a proof that each
// compiler works under them, and the final screen. Drawn with the screen services; keys come
// from the screen's keyboard, so whole runs are tested on a headless terminal.
#pragma once

#include "config/config_record.h"
#include "install/product_table.h"
#include "screen/screen.h"

#include <functional>
#include <string>
#include <vector>

namespace brask {

// What the proof of one product found: a tiny correct program compiled under the product's
// options file, and a faulty one whose error line BRASK's error list read back.
struct ProofResult {
    bool tried = false;          // false: the product cannot run here (note says why)
    bool compiled = false;       // the correct program compiled without an error row
    bool errorLineFound = false; // the faulty program's error row named the expected line
    int expectedLine = 0;
    int errorLine = 0; // the line the error list read (0: none)
    std::string note;
};

using ProofRunner = std::function<ProofResult(const ConfigRecord&, const FoundProduct&)>;

struct InstallerSetup {
    std::string currentDir; // where the options files go; homeDir of every file
    std::string pathValue;  // PATH, searched first
    std::string walkRoot;   // empty: the mount point of currentDir's file system
    ProofRunner proof;      // none: the files are written without a proof
};

inline constexpr int kInstallExitDone = 0;
inline constexpr int kInstallExitAborted = 1;

struct InstallerOutcome {
    int exitCode = kInstallExitDone;
    int created = 0; // options files written
    // What stays on the user's screen once the terminal is given back: the messages of the last
    // screens as text, then the empty lines that put the shell's prompt below them.
    std::vector<std::string> closingText;
};

InstallerOutcome runInstaller(Screen& screen, const InstallerSetup& setup);

// The texts of the screens (shared with the tests).
std::string installerBanner();
inline constexpr std::string_view kFinalPrefix = " Set Up BRASK CNF Files for ";

} // namespace brask
