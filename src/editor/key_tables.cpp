// The editor and memo key tables, built at compile time from readable rows. Second keys that are
// letters are stored as their control codes (Ctrl-K B as 0B 02) because the command processor
// folds a typed second letter to its control code; digits stay digits. Enter is Ctrl-M, Tab
// Ctrl-I, Backspace Ctrl-H and Esc Ctrl-[ as the keyboard reports them.
#include "editor/key_tables.h"

#include <array>

namespace brask {

namespace {

// One row: up to four key bytes and the command.
struct Row {
    std::uint8_t keys[4];
    std::uint8_t keyLength;
    std::uint8_t command;
};

constexpr std::uint8_t ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - '@');
}
// A single ordinary key (its character byte).
constexpr Row key(std::uint8_t ch, Command command) {
    return {{ch, 0, 0, 0}, 1, static_cast<std::uint8_t>(command)};
}
// A single extended key (0 and its scan code).
constexpr Row ext(std::uint8_t scan, Command command) {
    return {{0, scan, 0, 0}, 2, static_cast<std::uint8_t>(command)};
}
// A control-letter prefix and a second key: letters as control codes, other keys as they are.
constexpr Row two(char prefix, char second, Command command) {
    std::uint8_t b =
        (second >= 'A' && second <= '_') ? ctrl(second) : static_cast<std::uint8_t>(second);
    return {{ctrl(prefix), b, 0, 0}, 2, static_cast<std::uint8_t>(command)};
}

// Scan codes of the extended keys the tables bind.
constexpr std::uint8_t scanF1 = 0x3B, scanF2 = 0x3C, scanF3 = 0x3D, scanF7 = 0x41, scanF8 = 0x42;
constexpr std::uint8_t scanHome = 0x47, scanUp = 0x48, scanPgUp = 0x49, scanLeft = 0x4B;
constexpr std::uint8_t scanRight = 0x4D, scanEnd = 0x4F, scanDown = 0x50, scanPgDn = 0x51;
constexpr std::uint8_t scanIns = 0x52, scanDel = 0x53, scanCtrlLeft = 0x73, scanCtrlRight = 0x74;
constexpr std::uint8_t scanCtrlEnd = 0x75, scanCtrlPgDn = 0x76, scanCtrlHome = 0x77;
constexpr std::uint8_t scanCtrlPgUp = 0x84;
constexpr std::uint8_t scanCtrlBreak = 0x00; // Ctrl-Break is reported as key word 0000
constexpr std::uint8_t scanMouseLeft = scanCode(kMouseLeft);
constexpr std::uint8_t scanMouseRight = scanCode(kMouseRight);
constexpr std::uint8_t scanMouseBoth = scanCode(kMouseLeftRight);
constexpr std::uint8_t keyCtrlBackspace = 0x7F;
constexpr std::uint8_t keyEsc = 0x1B;

// Rows shared by both tables, in the order of the command codes: the two before CmdQuit (which
// only the memo binds), then the rest.
constexpr Row commonHead[] = {key(ctrl('P'), CmdLiteral), key(ctrl('M'), CmdNewLine)};
constexpr Row commonBody[] = {ext(scanMouseLeft, CmdMouse),
                              two('Q', 'L', CmdRestoreLine),
                              ext(scanHome, CmdLineStart),
                              two('Q', 'S', CmdLineStart),
                              ext(scanEnd, CmdLineEnd),
                              two('Q', 'D', CmdLineEnd),
                              ext(scanLeft, CmdLeft),
                              key(ctrl('S'), CmdLeft),
                              ext(scanRight, CmdRight),
                              key(ctrl('D'), CmdRight),
                              ext(scanUp, CmdUp),
                              key(ctrl('E'), CmdUp),
                              ext(scanDown, CmdDown),
                              key(ctrl('X'), CmdDown),
                              key(ctrl('W'), CmdScrollUp),
                              key(ctrl('Z'), CmdScrollDown),
                              ext(scanCtrlLeft, CmdWordLeft),
                              key(ctrl('A'), CmdWordLeft),
                              ext(scanCtrlRight, CmdWordRight),
                              key(ctrl('F'), CmdWordRight),
                              ext(scanPgUp, CmdPageUp),
                              key(ctrl('R'), CmdPageUp),
                              ext(scanPgDn, CmdPageDown),
                              key(ctrl('C'), CmdPageDown),
                              ext(scanCtrlHome, CmdWindowTop),
                              two('Q', 'E', CmdWindowTop),
                              ext(scanCtrlEnd, CmdWindowBottom),
                              two('Q', 'X', CmdWindowBottom),
                              ext(scanCtrlPgUp, CmdTextStart),
                              two('Q', 'R', CmdTextStart),
                              ext(scanCtrlPgDn, CmdTextEnd),
                              two('Q', 'C', CmdTextEnd),
                              key(ctrl('H'), CmdBackspace),
                              key(keyCtrlBackspace, CmdBackspace),
                              ext(scanDel, CmdDeleteChar),
                              key(ctrl('G'), CmdDeleteChar),
                              two('Q', 'Y', CmdDeleteToLineEnd),
                              key(ctrl('Y'), CmdDeleteLine),
                              key(ctrl('T'), CmdDeleteWord),
                              ext(scanIns, CmdToggleInsert),
                              key(ctrl('V'), CmdToggleInsert),
                              ext(scanF1, CmdHelp),
                              ext(scanMouseBoth, CmdHelp),
                              key(ctrl('I'), CmdTab),
                              two('O', 'I', CmdToggleAutoIndent),
                              two('O', 'W', CmdToggleWordWrap),
                              key(ctrl('B'), CmdReformatParagraph),
                              two('K', 'G', CmdReformatAll)};

// The editor table's own rows after the shared ones.
constexpr Row editorTail[] = {
    two('K', '0', cmdSetMarker(0)),
    two('K', '1', cmdSetMarker(1)),
    two('K', '2', cmdSetMarker(2)),
    two('K', '3', cmdSetMarker(3)),
    two('Q', '0', cmdJumpMarker(0)),
    two('Q', '1', cmdJumpMarker(1)),
    two('Q', '2', cmdJumpMarker(2)),
    two('Q', '3', cmdJumpMarker(3)),
    two('K', 'M', CmdToggleMarkers),
    ext(scanF7, CmdBlockBegin),
    two('K', 'B', CmdBlockBegin),
    ext(scanF8, CmdBlockEnd),
    two('K', 'K', CmdBlockEnd),
    two('K', 'H', CmdBlockHide),
    two('K', 'R', CmdBlockRead),
    two('K', 'W', CmdBlockWrite),
    two('K', 'C', CmdBlockCopy),
    two('K', 'V', CmdBlockMove),
    two('K', 'Y', CmdBlockDelete),
    two('K', 'T', CmdMarkWord),
    two('O', 'U', CmdUpperCase),
    two('O', 'V', CmdLowerCase),
    two('O', 'O', CmdToggleCase),
    two('K', 'I', CmdBlockIndent),
    two('K', 'U', CmdBlockUnindent),
    two('O', 'B', CmdSetIndentLevel),
    two('Q', 'P', CmdJumpLastPosition),
    two('Q', 'B', CmdJumpBlockBegin),
    two('Q', 'K', CmdJumpBlockEnd),
    two('J', 'L', CmdGotoLine),
    key(ctrl('N'), CmdInsertLine),
    two('O', 'C', CmdCenterLine),
    two('Q', 'F', CmdFind),
    two('Q', 'A', CmdReplace),
    key(ctrl('L'), CmdFindNext),
    two('O', 'F', CmdToggleTabMode),
    two('O', 'T', CmdSetTabSize),
    two('O', 'R', CmdSetRightMargin),
    ext(scanF3, CmdNewFile),
    ext(scanF2, CmdSaveFile),
    two('K', 'S', CmdSaveFile),
    two('K', 'N', CmdSaveAs),
    two('K', 'X', CmdSaveExit),
    two('K', 'D', CmdSaveNew),
    two('K', 'Q', CmdAbandon),
    two('K', 'P', CmdPrintBlock),
};

// The memo table's ways out of a plain memo (Esc, Ctrl-Break, right button), and its last row.
constexpr Row memoQuit[] = {key(keyEsc, CmdQuit), ext(scanCtrlBreak, CmdQuit),
                            ext(scanMouseRight, CmdQuit)};
constexpr Row memoTail[] = {key(ctrl('N'), CmdInsertLine)};

using RowGroup = std::span<const Row>;
using RowGroups = std::span<const RowGroup>;

constexpr RowGroup editorGroups[] = {commonHead, commonBody, editorTail};
constexpr RowGroup memoGroups[] = {commonHead, memoQuit, commonBody, memoTail};

constexpr std::size_t rowCount(RowGroups groups) {
    std::size_t count = 0;
    for (auto group : groups)
        count += group.size();
    return count;
}

constexpr std::size_t imageSize(RowGroups groups) {
    std::size_t size = 0;
    for (auto group : groups)
        for (const Row& row : group)
            size += 2u + row.keyLength;
    return size;
}

template <std::size_t Size>
constexpr std::array<std::uint8_t, Size> buildImage(RowGroups groups) {
    std::array<std::uint8_t, Size> image{};
    std::size_t at = 0;
    for (auto group : groups) {
        for (const Row& row : group) {
            image[at++] = static_cast<std::uint8_t>(row.keyLength + 1);
            for (int i = 0; i < row.keyLength; ++i)
                image[at++] = row.keys[i];
            image[at++] = row.command;
        }
    }
    return image;
}

constexpr auto editorImage = buildImage<imageSize(editorGroups)>(editorGroups);
constexpr auto memoImage = buildImage<imageSize(memoGroups)>(memoGroups);
static_assert(rowCount(editorGroups) == 96 && editorImage.size() == 362);
static_assert(rowCount(memoGroups) == 54 && memoImage.size() < kMemoKeyTableCapacity);

} // namespace

std::span<const std::uint8_t> editorKeyTableImage() {
    return editorImage;
}
std::span<const std::uint8_t> memoKeyTableImage() {
    return memoImage;
}

KeyTable makeEditorKeyTable() {
    return KeyTable(editorImage, kEditorKeyTableCapacity);
}
KeyTable makeMemoKeyTable() {
    return KeyTable(memoImage, kMemoKeyTableCapacity);
}

} // namespace brask
