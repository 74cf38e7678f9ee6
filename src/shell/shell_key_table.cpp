// The shell key table, in its stored order: the menu keys Alt-F .. Alt-E, then the window, tool
// and error keys. Every key is an extended key (0 then the scan code).
#include "shell/shell_key_table.h"

#include "shell/shell_state.h"

#include <cstdint>
#include <vector>

namespace brask {
namespace {

struct ShellKey {
    std::uint8_t scan;
    Command command;
};

constexpr ShellKey kShellKeys[] = {
    {0x21, CmdMenuFile},           // Alt-F
    {0x2E, CmdMenuCode},           // Alt-C
    {0x26, CmdMenuLink},           // Alt-L
    {0x13, CmdMenuRun},            // Alt-R
    {0x20, CmdMenuDebug},          // Alt-D
    {0x18, CmdMenuOptions},        // Alt-O
    {0x32, CmdMenuMacros},         // Alt-M
    {0x12, CmdMenuEdit},           // Alt-E
    {0x3D, CmdLoadFile},           // F3
    {0x6C, CmdSwapScreen},         // Alt-F5
    {0x6A, CmdPickFile},           // Alt-F3
    {0x40, CmdOpenOrSwitchWindow}, // F6
    {0x43, CmdZoomWindow},         // F9
    {0x3F, CmdCloseWindow},        // F5
    {0x2C, CmdOsShell},            // Alt-Z
    {0x83, CmdShowErrorMessage},   // Alt-=
    {0x3B, CmdEditorHelp},         // F1
    {0x6D, CmdLastFile},           // Alt-F6
    {0x70, CmdCompileKey},         // Alt-F9
    {0x69, CmdLinkKey},            // Alt-F2
    {0x6E, CmdNextErrorKey},       // Alt-F7
    {0x6F, CmdPrevErrorKey},       // Alt-F8
    {0x6B, CmdRunKey},             // Alt-F4
    {0x10, CmdShowErrorsKey},      // Alt-Q
    {0x17, CmdFileInfoKey},        // Alt-I
};

} // namespace

KeyTable makeShellKeyTable() {
    std::vector<std::uint8_t> image;
    for (const ShellKey& key : kShellKeys) {
        image.push_back(3);
        image.push_back(0);
        image.push_back(key.scan);
        image.push_back(static_cast<std::uint8_t>(key.command));
    }
    image.push_back(0);
    return KeyTable(image, kShellKeyTableSize);
}

void addShellKeysToEditorTable(CommandProcessor& processor) {
    processor.AddKey(CmdExitProgram, 1, kKeyAltX);
    processor.AddKey(CmdMenuBar, 1, kKeyF10);
    processor.AddKey(CmdPasteText, 1, kPastePseudoKey);
    processor.AddKey(CmdUndo, 1, kKeyAltBackspace);
    processor.AddKey(CmdRedo, 1, kKeyAltMinus);
}

} // namespace brask
