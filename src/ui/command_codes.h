// The one-byte command codes that every window reading keys shares (editor windows, menus, pick
// lists, entry fields, the help viewer) and the window error codes with their classes.
#pragma once

#include <cstdint>

namespace brask {

// ---- Command codes ------------------------------------------------------------------------
// 0..199 belong to the engine (shared with menus, lists, fields and help for common commands);
// 200..255 belong to the caller and end Process.

using Command = std::uint16_t;

constexpr Command CmdNone = 0;
constexpr Command CmdInsertChar = 1;
constexpr Command CmdLiteral = 2;
constexpr Command CmdNewLine = 3;
constexpr Command CmdQuit = 4;
constexpr Command CmdError = 5;
constexpr Command CmdMouse = 6;
constexpr Command CmdRestoreLine = 7;
constexpr Command CmdLineStart = 8;
constexpr Command CmdLineEnd = 9;
constexpr Command CmdLeft = 10;
constexpr Command CmdRight = 11;
constexpr Command CmdUp = 12;
constexpr Command CmdDown = 13;
constexpr Command CmdScrollUp = 14;
constexpr Command CmdScrollDown = 15;
constexpr Command CmdWordLeft = 16;
constexpr Command CmdWordRight = 17;
constexpr Command CmdPageUp = 18;
constexpr Command CmdPageDown = 19;
constexpr Command CmdWindowTop = 20;
constexpr Command CmdWindowBottom = 21;
constexpr Command CmdTextStart = 22;
constexpr Command CmdTextEnd = 23;
constexpr Command CmdBackspace = 24;
constexpr Command CmdDeleteChar = 25;
constexpr Command CmdDeleteToLineEnd = 26;
constexpr Command CmdDeleteLine = 28;
constexpr Command CmdDeleteWord = 29;
constexpr Command CmdToggleInsert = 30;
constexpr Command CmdHelp = 31;
constexpr Command CmdTab = 32;
constexpr Command CmdToggleAutoIndent = 34;
constexpr Command CmdToggleWordWrap = 35;
constexpr Command CmdReformatParagraph = 36;
constexpr Command CmdReformatAll = 37;
constexpr Command CmdSetMarker0 = 60; // ..69 for markers 0..9
constexpr Command CmdSetMarker9 = 69;
constexpr Command CmdJumpMarker0 = 70; // ..79 for markers 0..9
constexpr Command CmdJumpMarker9 = 79;
constexpr Command CmdToggleMarkers = 80;
constexpr Command CmdBlockBegin = 81;
constexpr Command CmdBlockEnd = 82;
constexpr Command CmdBlockHide = 84;
constexpr Command CmdBlockRead = 85;
constexpr Command CmdBlockWrite = 86;
constexpr Command CmdBlockCopy = 87;
constexpr Command CmdBlockMove = 88;
constexpr Command CmdBlockDelete = 89;
constexpr Command CmdMarkWord = 90;
constexpr Command CmdUpperCase = 91;
constexpr Command CmdLowerCase = 92;
constexpr Command CmdToggleCase = 93;
constexpr Command CmdBlockIndent = 94;
constexpr Command CmdBlockUnindent = 95;
constexpr Command CmdSetIndentLevel = 96;
constexpr Command CmdJumpLastPosition = 97;
constexpr Command CmdJumpBlockBegin = 98;
constexpr Command CmdJumpBlockEnd = 99;
constexpr Command CmdGotoLine = 100;
constexpr Command CmdInsertLine = 101;
constexpr Command CmdCenterLine = 102;
constexpr Command CmdFind = 103;
constexpr Command CmdReplace = 104;
constexpr Command CmdFindNext = 105;
constexpr Command CmdToggleTabMode = 108;
constexpr Command CmdSetTabSize = 109;
constexpr Command CmdSetRightMargin = 110;
constexpr Command CmdNewFile = 112;
constexpr Command CmdSaveFile = 113;
constexpr Command CmdSaveAs = 114;
constexpr Command CmdSaveExit = 115;
constexpr Command CmdSaveNew = 116;
constexpr Command CmdAbandon = 117;
constexpr Command CmdPrintBlock = 118;
constexpr Command CmdPasteText = 120; // pasted text goes into the text as it is
// Undo the last step of changes to the text, and redo the last one undone.
constexpr Command CmdUndo = 119;
constexpr Command CmdRedo = 121;
constexpr Command CmdUserFirst = 200;

constexpr Command cmdSetMarker(int n) {
    return static_cast<Command>(CmdSetMarker0 + n);
}
constexpr Command cmdJumpMarker(int n) {
    return static_cast<Command>(CmdJumpMarker0 + n);
}

// ---- Error codes --------------------------------------------------------------------------
// A code is class x 10000 + detail. Class 0 (1..9999) and codes of 40000 and up are fatal: they
// stay pending on the window. Classes 1 to 3 are reported and cleared. Codes whose remainder
// modulo 10000 is 0 are recorded but not reported.

using ErrorCode = std::uint16_t;

constexpr ErrorCode kErrNoMemory = 8;
constexpr ErrorCode kErrNoCommandProcessor = 8108;
constexpr ErrorCode kErrDosBase = 10000; // + a DOS error number
constexpr ErrorCode kErrFileEmpty = 11000;
constexpr ErrorCode kErrTableConflict = 12050;
constexpr ErrorCode kErrTableFull = 12051;
constexpr ErrorCode kErrCannotWriteScreen = 17101;
constexpr ErrorCode kErrWindowProblem = 18102;
constexpr ErrorCode kErrBadKeyCount = 18501;
constexpr ErrorCode kErrSearchNotFound = 27100;
constexpr ErrorCode kErrInvalidNumber = 27102;
constexpr ErrorCode kErrBufferFull = 27110;
constexpr ErrorCode kErrLineTooLong = 27111;
constexpr ErrorCode kErrLineLimitReached = 27112;
constexpr ErrorCode kErrLineLimitExceeded = 27113;
constexpr ErrorCode kErrFileTruncated = 27114;
constexpr ErrorCode kErrNoBlock = 27116;
constexpr ErrorCode kErrFileTooLarge = 7115; // + error base (0 or 10000)
constexpr ErrorCode kErrPathNotFound = 3;    // + error base

// Error source number of a TextEditor, passed to error and help procedures.
constexpr std::uint8_t kSourceTextEditor = 8;

constexpr int errorClass(ErrorCode code) {
    return code / 10000;
}
// Codes that stay pending after they were reported: 1..9999 and 40000 and up, except multiples
// of 10000.
constexpr bool isFatalError(ErrorCode code) {
    return code % 10000 != 0 && (code <= 9999 || code >= 40000);
}
// Codes that are recorded without telling anybody.
constexpr bool isSilentError(ErrorCode code) {
    return code % 10000 == 0;
}

} // namespace brask
