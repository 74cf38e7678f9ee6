// The interactive shell of "Oper. System": $COMSPEC, else $SHELL, else /bin/sh, started so that
// its prompt tells the user how to come back ("Type EXIT For BRASK" above the shell's own
// prompt) and so that EXIT, as well as exit, ends it. Only the shell's environment changes: a
// private start-up file (removed after the run) sets the prompt and the EXIT alias; bash reads it
// as its rc file after the user's ~/.bashrc, sh and dash through ENV after the user's own ENV.
#pragma once

#include "tools/child_process.h"

#include <string>

namespace brask {

inline constexpr const char* kShellPromptText = "Type EXIT For BRASK";

class InteractiveShell {
public:
    InteractiveShell() = default;
    ~InteractiveShell();
    InteractiveShell(const InteractiveShell&) = delete;
    InteractiveShell& operator=(const InteractiveShell&) = delete;

    // Writes the start-up file and fills options; false when the file cannot be written (the
    // shell is then not started).
    bool prepare(ChildOptions& options);
    const std::string& startupFile() const { return file_; }

private:
    std::string file_;
};

// The program of the interactive shell.
std::string interactiveShellProgram();

} // namespace brask
