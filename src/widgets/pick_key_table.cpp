// The pick list's key table, written as readable rows: the cursor keys and their WordStar forms,
// Enter and Esc, F1, the keys handed to the letter handler, and the mouse buttons. Second keys
// that are letters are stored as control codes, because the command processor folds a typed
// second letter that way.
#include "widgets/pick_list.h"

#include "screen/key_word.h"

#include <vector>

namespace brask {

namespace {

constexpr std::uint8_t ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - '@');
}

constexpr std::uint8_t scanF1 = 0x3B, scanF7 = 0x41, scanF8 = 0x42, scanHome = 0x47;
constexpr std::uint8_t scanUp = 0x48, scanPgUp = 0x49, scanLeft = 0x4B, scanRight = 0x4D;
constexpr std::uint8_t scanEnd = 0x4F, scanDown = 0x50, scanPgDn = 0x51, scanIns = 0x52;
constexpr std::uint8_t scanDel = 0x53;
constexpr std::uint8_t keyEnter = 0x0D, keyEsc = 0x1B;

struct Builder {
    std::vector<std::uint8_t> bytes;
    void key(std::uint8_t ch, Command command) {
        bytes.insert(bytes.end(), {2, ch, static_cast<std::uint8_t>(command)});
    }
    void ext(std::uint8_t scan, Command command) {
        bytes.insert(bytes.end(), {3, 0, scan, static_cast<std::uint8_t>(command)});
    }
    void two(char prefix, char second, Command command) {
        bytes.insert(bytes.end(),
                     {3, ctrl(prefix), ctrl(second), static_cast<std::uint8_t>(command)});
    }
};

} // namespace

KeyTable makePickKeyTable() {
    Builder b;
    b.ext(scanUp, CmdUp);
    b.ext(scanDown, CmdDown);
    b.ext(scanPgUp, CmdPageUp);
    b.ext(scanPgDn, CmdPageDown);
    b.ext(scanLeft, CmdLeft);
    b.ext(scanRight, CmdRight);
    b.ext(scanF1, CmdHelp);
    b.ext(scanHome, CmdLineStart);
    b.ext(scanEnd, CmdLineEnd);
    b.ext(scanIns, CmdToggleInsert);
    b.ext(scanDel, CmdDeleteChar);
    b.ext(scanF7, CmdBlockBegin);
    b.ext(scanF8, CmdBlockEnd);
    b.key(ctrl('E'), CmdUp);
    b.key(ctrl('W'), CmdUp);
    b.key(ctrl('X'), CmdDown);
    b.key(ctrl('Z'), CmdDown);
    b.key(ctrl('R'), CmdPageUp);
    b.key(ctrl('C'), CmdPageDown);
    b.key(ctrl('S'), CmdLeft);
    b.key(ctrl('D'), CmdRight);
    b.key(keyEnter, CmdNewLine);
    b.key(keyEsc, CmdQuit);
    b.key(' ', CmdPickMark);
    b.key('+', CmdPickMark);
    b.key('-', CmdDeleteChar);
    b.key(ctrl('J'), CmdBlockHide);
    b.two('Q', 'R', CmdLineStart);
    b.two('Q', 'C', CmdLineEnd);
    b.two('K', 'B', CmdBlockBegin);
    b.two('K', 'K', CmdBlockEnd);
    b.two('K', 'H', CmdRestoreLine);
    b.ext(scanCode(kMouseLeft), CmdMouse);
    b.ext(scanCode(kMouseRight), CmdQuit);
    b.ext(scanCode(kMouseLeftRight), CmdHelp);
    return KeyTable(b.bytes, kPickKeyTableCapacity);
}

} // namespace brask
