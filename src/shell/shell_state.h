// The shell's global state for one run of the editor program, and the command codes from 200 up
// that the shell defines for the editor windows and the menu.
#pragma once

#include "editor/editor_types.h"

#include <cstdint>

namespace brask {

struct ShellState {
    bool quitRequested = false;
    bool leaveEditLoop = false;
    bool stayInMenu = false;
    bool clockPaused = false;
    bool loadPending = false;
    std::uint8_t activeWindow = 1;
    std::uint8_t windowCount = 1;
};

constexpr Command CmdExitProgram = 202;
constexpr Command CmdMenuBar = 204;
constexpr Command CmdMenuFile = 205;
constexpr Command CmdMenuCode = 206;
constexpr Command CmdMenuLink = 207;
constexpr Command CmdMenuRun = 208;
constexpr Command CmdMenuDebug = 209;
constexpr Command CmdMenuOptions = 210;
constexpr Command CmdMenuMacros = 211;
constexpr Command CmdMenuEdit = 212;
constexpr Command CmdLoadFile = 213;
constexpr Command CmdSwapScreen = 214;
constexpr Command CmdPickFile = 215;
constexpr Command CmdOpenOrSwitchWindow = 235;
constexpr Command CmdZoomWindow = 236;
constexpr Command CmdCloseWindow = 237;
constexpr Command CmdOsShell = 238;
constexpr Command CmdShowErrorMessage = 239;
constexpr Command CmdEditorHelp = 240;
constexpr Command CmdCompileKey = 242;
constexpr Command CmdLinkKey = 243;
constexpr Command CmdNextErrorKey = 244;
constexpr Command CmdPrevErrorKey = 245;
constexpr Command CmdRunKey = 246;
constexpr Command CmdShowErrorsKey = 247;
constexpr Command CmdFileInfoKey = 248;
constexpr Command CmdLastFile = 249;

// Key words the shell stuffs into the keyboard buffer.
constexpr std::uint16_t kKeyEnter = 13;
constexpr std::uint16_t kKeyEsc = 27;
constexpr std::uint16_t kKeyF2 = 0x3C00;
constexpr std::uint16_t kKeyF3 = 0x3D00;
constexpr std::uint16_t kKeyF10 = 0x4400;
constexpr std::uint16_t kKeyAltX = 0x2D00;
constexpr std::uint16_t kKeyAltBackspace = 0x0E00; // undo
constexpr std::uint16_t kKeyAltMinus = 0x8200;     // redo
constexpr std::uint16_t kKeyAltF6 = 0x6D00;
constexpr std::uint16_t kKeyAltEquals = 0x8300;
constexpr std::uint16_t kKeyAltC = 0x2E00;
constexpr std::uint16_t kKeyAltL = 0x2600;
constexpr std::uint16_t kKeyAltD = 0x2000;
constexpr std::uint16_t kKeyAltR = 0x1300;

} // namespace brask
