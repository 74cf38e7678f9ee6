// Everything one run of the editor program owns: the screen, the options record and the settings
// block it works on, the shell state, the key tables and command processors, the menu and the
// two editor windows. Start-up builds it, the loops run on it, shutdown takes it apart.
#pragma once

#include "config/config_record.h"
#include "config/exe_config_block.h"
#include "config/file_masks.h"
#include "config/pick_list_record.h"
#include "editor/text_editor.h"
#include "macros/macro_table.h"
#include "screen/screen.h"
#include "shell/clock.h"
#include "shell/menu_engine.h"
#include "shell/menu_loop.h"
#include "shell/menu_main.h"
#include "shell/shell_state.h"
#include "tools/child_screen.h"
#include "tools/command_lines.h"
#include "tools/error_list.h"
#include "tools/swap_run.h"
#include "ui/command_processor.h"
#include "ui/key_table.h"
#include "widgets/entry_field.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brask {

class HelpViewer;
struct AppContext;

struct AppContext {
    AppContext(Screen& screen, ConfigRecord& config, ExeConfigBlock& block);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Screen& screen;
    ConfigRecord& config;
    ExeConfigBlock& block;
    ShellState state;

    // The program file (its path), for the settings block in it.
    std::string programFile;
    // The command-line parameters after the program name.
    std::vector<std::string> arguments;
    // The file of the active window as the shell keeps it (a whole path; the settings block
    // gets it at shutdown when it fits there).
    std::string lastFileName;
    // Pasted text the editor's key read took from the screen, for the active window's paste.
    std::vector<KeyWord> pastedKeys;
    // Whether the tall screen was in use when the shell last looked (the start is at 25 lines).
    bool tallScreenShown = false;
    // The recent files, read at start-up and written at shutdown.
    PickListRecord pickList;
    // The masks the file-name prompts offer.
    FileMasks masks;

    KeyTable editorKeys;
    KeyTable shellKeys;
    std::unique_ptr<CommandProcessor> editorCommands;
    bool editorKeysAdded = false;

    // The line editor every prompt shares (insert mode and key table outlive the prompts).
    std::unique_ptr<LineEditor> lineEditor;

    // The keystroke macros and the hook that plays them; the table lives for the whole run.
    MacroEngine macros;

    std::unique_ptr<MenuCommands> menuCommands;
    std::unique_ptr<MainMenu> mainMenu;
    std::unique_ptr<MenuLoop> menuLoop;

    // The help viewer, alive from start-up to the end with its file.
    std::unique_ptr<HelpViewer> help;

    // Window 1 lives from start-up to shutdown; window 2 only while windowCount is 2.
    std::unique_ptr<TextEditor> windows[2];
    bool zoomed = false;

    // The error rows of the last compile, the current error and the pending jump to its line
    // (consumed by the next edit-loop pass).
    ErrorList errors;
    // The clock on row 1 and the Alt and Ctrl lists on the last row.
    ClockState clock;
    // The screen rows the last compile left (at most 25, before the error markers kept any);
    // empty before the first compile. SET UP tests the markers on them.
    std::vector<std::string> lastCaptureRows;

    // The swap engine around every tool run (runSwapped); a failed swap-in ends the program.
    SwapContext swap;
    // The screen the last tool left, shown by Swap Screen; none before the first tool run.
    std::unique_ptr<ChildScreen> userScreen;

    // The terminal went away: modified texts were written to recovery files and the program
    // winds down without asking anything.
    bool hangupSaved = false;
    std::vector<std::string> recoveryFiles;

    TextEditor& window(int number) { return *windows[number - 1]; }
    bool hasWindow(int number) const { return windows[number - 1] != nullptr; }
    TextEditor& activeWindow() { return window(state.activeWindow); }
    int otherWindowNumber() const { return state.activeWindow == 1 ? 2 : 1; }

    // Element pair k of the editor's own colours, as the screen in use shows it.
    std::uint8_t elementAttr(int k) const;
    const ColourSet& widgetColours() const { return block.widgetColours; }
};

// Exit codes of a run besides 0.
constexpr int kExitHookFailed = 1;
constexpr int kExitTerminalTooSmall = 1;
constexpr int kExitSwapInFailed = 1;

} // namespace brask
