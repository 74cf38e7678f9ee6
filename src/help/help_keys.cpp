// The help viewer's key table, and the search for the help file: the current directory, the
// program's own directory, each directory of PATH, then the share/brask directory beside the
// bin directory of an installed program.
#include "help/help_viewer.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "screen/key_word.h"

#include <vector>

namespace brask {

namespace {

// Meant for '@' and the capital letters after it: 'D' is 44h, less 40h gives 04h, the code of
// Ctrl-D.
constexpr std::uint8_t ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - '@');
}

constexpr std::uint8_t scanShiftTab = 0x0F, scanF1 = 0x3B, scanF4 = 0x3E, scanF7 = 0x41;
constexpr std::uint8_t scanF8 = 0x42, scanHome = 0x47, scanUp = 0x48, scanPgUp = 0x49;
constexpr std::uint8_t scanLeft = 0x4B, scanRight = 0x4D, scanEnd = 0x4F, scanDown = 0x50;
constexpr std::uint8_t scanPgDn = 0x51, scanAltF1 = 0x68, scanCtrlLeft = 0x73;
constexpr std::uint8_t scanCtrlRight = 0x74, scanCtrlEnd = 0x75, scanCtrlPgDn = 0x76;
constexpr std::uint8_t scanCtrlHome = 0x77, scanCtrlPgUp = 0x84;
constexpr std::uint8_t keyTab = 0x09, keyEnter = 0x0D, keyEsc = 0x1B;

// Collects the key table as records: a count of the bytes that follow, the key's one or two bytes,
// then the command. The command is narrowed to one byte, so a number above 255 would be bound as a
// different command.
struct Builder {
    std::vector<std::uint8_t> bytes;
    void key(std::uint8_t ch, Command command) {
        bytes.insert(bytes.end(), {2, ch, static_cast<std::uint8_t>(command)});
    }
    // An extended key is a zero byte followed by its scan code, hence two key bytes and a count of
    // 3.
    void ext(std::uint8_t scan, Command command) {
        bytes.insert(bytes.end(), {3, 0, scan, static_cast<std::uint8_t>(command)});
    }
    // Both letters are turned into control codes: 'Q', 'S' with a command is stored as 3, 11h,
    // 13h, command.
    void two(char prefix, char second, Command command) {
        bytes.insert(bytes.end(),
                     {3, ctrl(prefix), ctrl(second), static_cast<std::uint8_t>(command)});
    }
};

// The callers use found only after a true result, as it is filled in by the second step.
bool isFile(const std::string& path, std::string& found) {
    if (!fileExists(path)) return false;
    return findExistingName(path, found);
}

} // namespace

KeyTable makeHelpKeyTable() {
    Builder b;
    b.key(keyTab, CmdHelpNextRef);
    b.ext(scanRight, CmdRight);
    b.key(ctrl('D'), CmdRight);
    b.ext(scanShiftTab, CmdHelpPrevRef);
    b.ext(scanLeft, CmdLeft);
    b.key(ctrl('S'), CmdLeft);
    b.ext(scanDown, CmdDown);
    b.key(ctrl('X'), CmdDown);
    // Scrolling has commands of its own, but topicCommand() in the viewer treats them like CmdDown
    // and CmdUp.
    b.key(ctrl('Z'), CmdScrollDown);
    b.ext(scanUp, CmdUp);
    b.key(ctrl('E'), CmdUp);
    b.key(ctrl('W'), CmdScrollUp);
    b.ext(scanPgUp, CmdPageUp);
    b.key(ctrl('R'), CmdPageUp);
    b.ext(scanPgDn, CmdPageDown);
    b.key(ctrl('C'), CmdPageDown);
    b.ext(scanHome, CmdLineStart);
    b.two('Q', 'S', CmdLineStart);
    b.ext(scanCtrlPgUp, CmdTextStart);
    b.two('Q', 'R', CmdTextStart);
    b.ext(scanEnd, CmdLineEnd);
    b.two('Q', 'D', CmdLineEnd);
    b.ext(scanCtrlPgDn, CmdTextEnd);
    b.two('Q', 'C', CmdTextEnd);
    b.key(keyEnter, CmdNewLine);
    b.ext(scanF1, CmdHelpIndex);
    b.ext(scanAltF1, CmdHelpBack);
    b.key(keyEsc, CmdQuit);
    // Bound so that they do nothing here instead of reaching anybody else.
    b.ext(scanCtrlHome, CmdWindowTop);
    b.ext(scanCtrlEnd, CmdWindowBottom);
    b.two('Q', 'E', CmdWindowTop);
    b.two('Q', 'X', CmdWindowBottom);
    b.ext(scanCtrlLeft, CmdWordLeft);
    b.ext(scanCtrlRight, CmdWordRight);
    b.key(ctrl('A'), CmdWordLeft);
    b.key(ctrl('F'), CmdWordRight);
    b.two('K', 'B', CmdBlockBegin);
    b.two('K', 'K', CmdBlockEnd);
    b.two('K', 'H', CmdBlockHide);
    b.two('K', 'C', CmdBlockCopy);
    b.ext(scanF7, CmdBlockBegin);
    b.ext(scanF8, CmdBlockEnd);
    b.ext(scanF4, CmdBlockCopy);
    // Mouse buttons are bound like extended keys, by the scan code part of their key words: left
    // acts where it is pressed, right closes the help, both together open the index.
    b.ext(scanCode(kMouseLeft), CmdMouse);
    b.ext(scanCode(kMouseRight), CmdQuit);
    b.ext(scanCode(kMouseLeftRight), CmdHelpIndex);
    return KeyTable(b.bytes, kHelpKeyTableCapacity);
}

// Gives the first file found, or an empty string when no place has one, on which HelpViewer::Setup
// turns to the built-in file.
std::string findHelpFile(const HelpSearchPlaces& places) {
    std::string found;
    // The name is relative to the current directory here, so it is made full to stay valid if that
    // directory changes later.
    if (isFile(kHelpFileName, found)) return fullPath(found);
    if (!places.programPath.empty()) {
        // Beside the program, then the install's own copy, before the PATH's directories.
        std::string programDir(directoryPart(places.programPath));
        if (isFile(joinPath(programDir, kHelpFileName), found)) return found;
        // For a program in /usr/bin this looks in /usr/bin/../share/brask, that is
        // /usr/share/brask.
        std::string share = joinPath(joinPath(programDir, "../share/brask"), kHelpFileName);
        if (isFile(share, found)) return found;
    }
    std::string_view path = places.pathVariable;
    // Takes one directory per turn. Empty entries are skipped, so "/a::/b" tries /a and then /b.
    while (!path.empty()) {
        std::size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        if (!dir.empty() && isFile(joinPath(dir, kHelpFileName), found)) return found;
        // The last entry has no colon after it. Without this stop npos + 1 would be 0, nothing
        // would be removed and the loop would not end.
        if (colon == std::string_view::npos) break;
        path.remove_prefix(colon + 1);
    }
    return {};
}

} // namespace brask
