// The shell's side of the help: creating and setting up the viewer, and showing a topic with the
// mouse switch of the moment; the viewer gives back the screen under it when it closes.
#include "shell/shell_help.h"

#include "help/help_builtin.h"
#include "help/help_viewer.h"
#include "shell/app_context.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace brask {

namespace {

// The running program's own file, where the help file is looked for after the current directory.
std::string runningProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

int setUpHelp(AppContext& app) {
    if (!app.help) app.help = std::make_unique<HelpViewer>(app.screen, app.block.widgetColours);
    const char* path = std::getenv("PATH");
    HelpSearchPlaces places{runningProgramPath(), path ? path : ""};
    return app.help->Setup(places, builtInHelpFile(), storedOn(app.block.mouseEnabled));
}

std::string failedHelpMessage(int status) {
    return "Failed to initialize help, status = " + std::to_string(status) + "\n";
}

void showHelp(AppContext& app, std::uint16_t topic) {
    if (!app.help || topic == 0) return;
    CommandProcessor& keys = app.help->processor();
    if (storedOn(app.block.mouseEnabled))
        keys.SetCpOptions(cpMouse);
    else
        keys.ClearCpOptions(cpMouse);
    app.help->showHelpTopic(topic);
}

} // namespace brask
