// Options: Directories, Compiler/Assembler, Load and Write Options File, Tab Size, Right Margin;
// Run: Edit Programs; Code: Info on File.
#include "shell/setup_menu_actions.h"

#include "shell/file_info.h"
#include "shell/options_files.h"
#include "shell/setup_dialogs.h"

namespace brask {

namespace {

// These values index loop.actions and are menu item identifiers, separate from the command codes
// in shell_state.h: 210 here is Directories, while CmdMenuOptions is also 210.
constexpr std::uint32_t kItemInfoOnFile = 25;
constexpr std::uint32_t kItemCompilerAssembler = 28;
constexpr std::uint32_t kItemLoadOptionsFile = 29;
constexpr std::uint32_t kItemWriteOptionsFile = 30;
constexpr std::uint32_t kItemRightMargin = 58;
constexpr std::uint32_t kItemEditPrograms = 73;
constexpr std::uint32_t kItemDirectories = 210;

} // namespace

// Runs while the menu is built, before window 1 exists, so each lambda only captures app by
// reference and looks up its state when the item is chosen. The AppContext must therefore outlive
// the loop.
void addSetupMenuActions(AppContext& app, MenuLoop& loop) {
    MenuItemActions& a = loop.actions;
    a[kItemDirectories] = [&app] { SetDirectoriesDialog(app); };
    a[kItemCompilerAssembler] = [&app] { SetUpDialog(app); };
    a[kItemLoadOptionsFile] = [&app] { loadOptionsFile(app); };
    a[kItemWriteOptionsFile] = [&app] { writeOptionsFile(app); };
    // Changes the active window's tab size only; the options record keeps its own settings.
    a[kMenuIdTabSize] = [&app] { TabSizePrompt(app); };
    a[kItemRightMargin] = [&app] { RightMarginPrompt(app); };
    a[kItemEditPrograms] = [&app] { ExternalProgramsDialog(app); };
    a[kItemInfoOnFile] = [&app] { FileInfoScreen(app); };
}

} // namespace brask
