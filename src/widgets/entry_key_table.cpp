// The line editor's key table, written as readable rows. Second keys that are letters are stored
// as control codes, because the command processor folds a typed second letter that way.
#include "widgets/entry_key_table.h"

#include "screen/key_word.h"

#include <vector>

namespace brask {

namespace {

// Subtracting '@' (64) gives the control code of a capital letter: 'A' becomes 1 and 'Q' becomes
// 17. Pass capitals only, because 'a' would give 33, the code of '!'.
constexpr std::uint8_t ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - '@');
}

constexpr std::uint8_t scanF1 = 0x3B, scanHome = 0x47, scanUp = 0x48, scanLeft = 0x4B;
constexpr std::uint8_t scanRight = 0x4D, scanEnd = 0x4F, scanDown = 0x50, scanIns = 0x52;
constexpr std::uint8_t scanDel = 0x53, scanCtrlLeft = 0x73, scanCtrlRight = 0x74;
constexpr std::uint8_t scanCtrlEnd = 0x75, scanCtrlHome = 0x77;
constexpr std::uint8_t scanCtrlBreak = 0x00; // Ctrl-Break arrives as key word 0000
constexpr std::uint8_t keyBackspace = 0x08, keyEnter = 0x0D, keyEsc = 0x1B;

// Collects entries one behind another. Each starts with a length that counts the bytes after it,
// the command included: 2 for a single key, 3 for a key of two bytes.
struct Builder {
    std::vector<std::uint8_t> bytes;
    void key(std::uint8_t ch, Command command) {
        bytes.insert(bytes.end(), {2, ch, static_cast<std::uint8_t>(command)});
    }
    // The 0 in front sets a scan code apart from a character, so 0x47 stored here means Home and
    // not the letter 'G'.
    void ext(std::uint8_t scan, Command command) {
        bytes.insert(bytes.end(), {3, 0, scan, static_cast<std::uint8_t>(command)});
    }
    // Both letters are folded to control codes: Q and D are stored as 3, 17, 4 and the command.
    void two(char prefix, char second, Command command) {
        bytes.insert(bytes.end(),
                     {3, ctrl(prefix), ctrl(second), static_cast<std::uint8_t>(command)});
    }
};

} // namespace

KeyTable makeEntryKeyTable() {
    Builder b;
    b.ext(scanCtrlBreak, CmdQuit);
    b.ext(scanF1, CmdHelp);
    b.ext(scanHome, CmdLineStart);
    b.ext(scanUp, CmdUp);
    b.ext(scanLeft, CmdLeft);
    b.ext(scanRight, CmdRight);
    b.ext(scanEnd, CmdLineEnd);
    b.ext(scanDown, CmdDown);
    b.ext(scanIns, CmdToggleInsert);
    b.ext(scanDel, CmdDeleteChar);
    b.ext(scanCtrlLeft, CmdWordLeft);
    b.ext(scanCtrlRight, CmdWordRight);
    b.ext(scanCtrlEnd, CmdDeleteToLineEnd);
    b.ext(scanCtrlHome, CmdDeleteToLineStart);
    b.key(ctrl('A'), CmdWordLeft);
    b.key(keyBackspace, CmdBackspace); // also Ctrl-H
    // These three printable keys carry command codes that entryAction sorts under ignore, so code
    // that goes by entryAction alone types nothing for them.
    b.key('-', CmdEntryDecrement);
    b.key('+', CmdEntryIncrement);
    b.key(' ', CmdEntryIncrement);
    b.key(ctrl('D'), CmdRight);
    b.key(ctrl('E'), CmdUp);
    b.key(ctrl('F'), CmdWordRight);
    b.key(ctrl('G'), CmdDeleteChar);
    b.key(ctrl('J'), CmdEntryCtrlJ);
    b.key(keyEnter, CmdNewLine); // also Ctrl-M
    b.key(ctrl('P'), CmdLiteral);
    b.key(ctrl('R'), CmdRestoreLine);
    b.key(ctrl('S'), CmdLeft);
    b.key(ctrl('T'), CmdDeleteWord);
    b.key(ctrl('V'), CmdToggleInsert);
    b.key(ctrl('X'), CmdDown);
    b.key(ctrl('Y'), CmdDeleteLine);
    b.key(keyEsc, CmdQuit);
    b.two('Q', 'D', CmdLineEnd);
    b.two('Q', 'L', CmdRestoreLine);
    b.two('Q', 'S', CmdLineStart);
    b.two('Q', 'Y', CmdDeleteToLineEnd);
    // Mouse buttons are key words too, so their scan codes go in like those of the function keys.
    // The middle button shares its command with Enter and the right one with Esc.
    b.ext(scanCode(kMouseMiddle), CmdNewLine);
    b.ext(scanCode(kMouseRight), CmdQuit);
    b.ext(scanCode(kMouseLeftRight), CmdHelp);
    b.ext(scanCode(kMouseLeft), CmdMouse);
    // The rows above come to 145 bytes: 22 entries of 4 bytes and 19 of 3.
    return KeyTable(b.bytes, kEntryKeyTableCapacity);
}

} // namespace brask
