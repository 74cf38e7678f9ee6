// The interactive shell's start-up file and command line.
#include "tools/interactive_shell.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "tools/command_lines.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace brask {

namespace {

bool isBash(const std::string& program) {
    std::string_view name = program;
    if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return name == "bash" || name.starts_with("bash");
}

// The prompt goes on its own line above the shell's own prompt (the user's from their rc file
// when they have one, else the shell's default).
std::string startupText(bool bash) {
    std::string text =
        "# BRASK's interactive shell: the prompt says how to return to the editor.\n";
    if (bash) {
        text += "[ -f \"$HOME/.bashrc\" ] && . \"$HOME/.bashrc\"\n";
    } else if (const char* env = std::getenv("ENV"); env && *env) {
        text += "[ -f " + shellQuote(env) + " ] && . " + shellQuote(env) + "\n";
    }
    text += "PS1='" + std::string(kShellPromptText) + "\n'\"${PS1:-\\$ }\"\n";
    text += "alias EXIT=exit\n";
    return text;
}

} // namespace

std::string interactiveShellProgram() {
    for (const char* name : {"COMSPEC", "SHELL"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "/bin/sh";
}

InteractiveShell::~InteractiveShell() {
    if (!file_.empty()) ::unlink(file_.c_str());
}

bool InteractiveShell::prepare(ChildOptions& options) {
    std::string program = interactiveShellProgram();
    bool bash = isBash(program);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brask-shell-XXXXXX";
    // mkstemp makes the file 0600 under a fresh name: no other user can change what it runs.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    file_ = pattern;
    bool written = writeAll(fd, startupText(bash)) == dosOk;
    ::close(fd);
    if (!written) return false;
    options.argv = {program};
    if (bash) {
        options.argv.insert(options.argv.end(), {"--rcfile", file_, "-i"});
    } else {
        options.argv.push_back("-i");
        options.env.emplace_back("ENV", file_);
    }
    return true;
}

} // namespace brask
