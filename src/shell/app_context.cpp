// The run's objects: the key tables are fresh copies per run, everything else is made by
// start-up in its order.
#include "shell/app_context.h"

#include "help/help_viewer.h"

#include "editor/key_tables.h"
#include "shell/shell_key_table.h"

namespace brask {

AppContext::AppContext(Screen& s, ConfigRecord& c, ExeConfigBlock& b)
    : screen(s), config(c), block(b), editorKeys(makeEditorKeyTable()),
      shellKeys(makeShellKeyTable()) {}

AppContext::~AppContext() {
    help.reset();
    // Windows go before the menu and the command processors they read through.
    windows[1].reset();
    windows[0].reset();
    mainMenu.reset();
}

std::uint8_t AppContext::elementAttr(int k) const {
    return screen.pickAttr(menuElementPair(block.elementColours, block.elementMono, k));
}

} // namespace brask
