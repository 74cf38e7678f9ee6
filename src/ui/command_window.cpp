// The command window: reading commands through the window's command processor, asking for help,
// and the error path (pending code, the error hook, which codes stay pending).
#include "ui/command_window.h"

namespace brask {

CommandWindow::CommandWindow(Screen& screen, const WindowRect& interior, const ColourSet& colours,
                             std::uint32_t windowOptions, std::uint8_t source)
    : ScreenWindow(screen, interior, colours, windowOptions), errorSource(source) {}

void CommandWindow::GetNextCommand() {
    if (commandProcessor == nullptr) {
        GotError(kErrNoCommandProcessor);
        // Without keys there is nothing to wait for: the loop must end.
        lastCommand = CmdError;
        return;
    }
    lastCommand = commandProcessor->GetCommand(lastKey);
}

void CommandWindow::RequestHelp(std::uint16_t index) {
    if (commandProcessor == nullptr) {
        GotError(kErrNoCommandProcessor);
        return;
    }
    commandProcessor->GetHelp(errorSource, *this, index);
}

void CommandWindow::SetErrorProc(ErrorProc proc) {
    errorProc = std::move(proc);
}

void CommandWindow::defaultErrorProc(ErrorCode code) {
    if (code != 0) screen().bell(); // the error beep; nothing is shown
}

void CommandWindow::GotError(ErrorCode code, std::string_view message) {
    pendingError = code;
    if (isSilentError(code)) return;
    ErrorCode left = code;
    if (errorProc)
        errorProc(errorSource, left, message);
    else
        defaultErrorProc(left);
    pendingError = isFatalError(left) ? left : 0;
}

ErrorCode CommandWindow::GetLastError() {
    if (pendingError == 0) pendingError = createError() != 0 ? createError() : GetStatus();
    return pendingError;
}

ErrorCode CommandWindow::GetAndClearLastError() {
    ErrorCode code = GetLastError();
    pendingError = 0;
    return code;
}

} // namespace brask
