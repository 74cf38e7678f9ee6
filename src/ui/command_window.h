// The command window: the base of every window that reads commands (editor windows, menus, pick
// lists, the help viewer). A screen window with a command processor reference, the last command
// and key read, help index, the error hook and the pending error code.
#pragma once

#include "screen/screen_window.h"
#include "ui/command_codes.h"
#include "ui/command_processor.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace brask {

// The error hook: (error source number, code by reference, message). It may change the code; the
// code it leaves decides whether the error stays pending.
using ErrorProc = std::function<void(std::uint8_t source, ErrorCode& code, std::string_view)>;

class CommandWindow : public ScreenWindow {
public:
    CommandWindow(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                  std::uint32_t windowOptions, std::uint8_t errorSource);
    ~CommandWindow() override = default;

    // The window's main loop; the caller then reads lastCommand.
    virtual void Process() {}

    // lastCommand := GetCommand(lastKey); without a command processor reports 8108 instead.
    void GetNextCommand();
    // Asks the command processor for help with this window's source number and the index.
    void RequestHelp(std::uint16_t index);

    // Records the code as pending and, unless its remainder modulo 10000 is 0, tells errorProc;
    // the code errorProc leaves is cleared unless it is fatal (1..9999 or 40000 and up).
    void GotError(ErrorCode code, std::string_view message = {});
    // The pending code; when none, the window's own failure status is taken over and returned.
    ErrorCode GetLastError();
    // The same, and then the pending code is cleared.
    ErrorCode GetAndClearLastError();

    void SetCommandProcessor(CommandProcessor* processor) { commandProcessor = processor; }
    void SetErrorProc(ErrorProc proc);
    void SetHelpIndex(std::uint16_t index) { helpIndex = index; }
    void SetLastCommand(Command command) { lastCommand = command; }
    Command GetLastCommand() const { return lastCommand; }
    void SetUserData(void* data) { userData = data; }
    void* GetUserData() const { return userData; }

    // Fields read directly by the engine and its callers.
    std::uint16_t helpIndex = 0;
    Command lastCommand = CmdNone;
    KeyWord lastKey = 0;
    CommandProcessor* commandProcessor = nullptr;
    ErrorProc errorProc;
    ErrorCode pendingError = 0;
    std::uint8_t errorSource = 0;
    void* userData = nullptr;

protected:
    // The default error procedure: the error beep for every non-zero code, nothing shown.
    void defaultErrorProc(ErrorCode code);
    // Output goes to the screen: the window is drawn and is the current window.
    bool outputToScreen() const { return onScreen() && isCurrent(); }
};

} // namespace brask
