// The key doctor's texts: what each command code does, in a few words.
#include "shell/key_doctor.h"

#include "shell/shell_state.h"

#include <array>
#include <utility>

namespace brask {

namespace {

// Turns a command code into the short phrase the key doctor shows for it. The phrases stand in a
// flat table of code and text pairs; the two ranges of marker commands have no rows here, because
// their text is built from the marker's digit. commandText tries those ranges first, then the
// table, and falls back to the bare number. The constant table is the only data used, so calls may
// come in any order.
constexpr std::pair<Command, const char*> kCommandTexts[] = {
    {CmdInsertChar, "types the character"},
    {CmdLiteral, "enters the next key as it is"},
    {CmdNewLine, "new line / Enter"},
    {CmdQuit, "cancels (Esc)"},
    {CmdMouse, "mouse click"},
    {CmdRestoreLine, "restores the line"},
    {CmdUndo, "undoes the last change"},
    {CmdRedo, "redoes what was undone"},
    {CmdLineStart, "cursor to line start"},
    {CmdLineEnd, "cursor to line end"},
    {CmdLeft, "cursor left"},
    {CmdRight, "cursor right"},
    {CmdUp, "cursor up"},
    {CmdDown, "cursor down"},
    {CmdScrollUp, "scrolls up"},
    {CmdScrollDown, "scrolls down"},
    {CmdWordLeft, "word left"},
    {CmdWordRight, "word right"},
    {CmdPageUp, "page up"},
    {CmdPageDown, "page down"},
    {CmdWindowTop, "cursor to window top"},
    {CmdWindowBottom, "cursor to window bottom"},
    {CmdTextStart, "cursor to text start"},
    {CmdTextEnd, "cursor to text end"},
    {CmdBackspace, "deletes left"},
    {CmdDeleteChar, "deletes the character"},
    {CmdDeleteToLineEnd, "deletes to line end"},
    {CmdDeleteLine, "deletes the line"},
    {CmdDeleteWord, "deletes the word"},
    {CmdToggleInsert, "insert / overtype"},
    {CmdHelp, "help"},
    {CmdTab, "tab"},
    {CmdToggleAutoIndent, "auto-indent on/off"},
    {CmdToggleWordWrap, "word wrap on/off"},
    {CmdReformatParagraph, "reformats the paragraph"},
    {CmdReformatAll, "reformats the text"},
    {CmdToggleMarkers, "shows/hides markers"},
    {CmdBlockBegin, "marks block begin"},
    {CmdBlockEnd, "marks block end"},
    {CmdBlockHide, "hides/shows the block"},
    {CmdBlockRead, "reads a block file"},
    {CmdBlockWrite, "writes the block"},
    {CmdBlockCopy, "copies the block"},
    {CmdBlockMove, "moves the block"},
    {CmdBlockDelete, "deletes the block"},
    {CmdMarkWord, "marks the word"},
    {CmdUpperCase, "block to upper case"},
    {CmdLowerCase, "block to lower case"},
    {CmdToggleCase, "toggles block case"},
    {CmdBlockIndent, "indents the block"},
    {CmdBlockUnindent, "unindents the block"},
    {CmdSetIndentLevel, "sets the indent level"},
    {CmdJumpLastPosition, "jumps to the last place"},
    {CmdJumpBlockBegin, "jumps to block begin"},
    {CmdJumpBlockEnd, "jumps to block end"},
    {CmdGotoLine, "goes to a line"},
    {CmdInsertLine, "inserts a line"},
    {CmdCenterLine, "centres the line"},
    {CmdFind, "find"},
    {CmdReplace, "find and replace"},
    {CmdFindNext, "find next"},
    {CmdToggleTabMode, "tab mode"},
    {CmdSetTabSize, "sets the tab size"},
    {CmdSetRightMargin, "sets the right margin"},
    {CmdNewFile, "new file"},
    {CmdSaveFile, "saves the file"},
    {CmdSaveAs, "saves under a name"},
    {CmdSaveExit, "saves and leaves"},
    {CmdSaveNew, "saves, new file"},
    {CmdAbandon, "abandons the file"},
    {CmdPrintBlock, "prints the block"},
    {CmdExitProgram, "quits BRASK"},
    {CmdMenuBar, "opens the menu bar"},
    {CmdMenuFile, "menu: File"},
    {CmdMenuCode, "menu: Code"},
    {CmdMenuLink, "menu: Link"},
    {CmdMenuRun, "menu: Run"},
    {CmdMenuDebug, "menu: Debug"},
    {CmdMenuOptions, "menu: Options"},
    {CmdMenuMacros, "menu: Macros"},
    {CmdMenuEdit, "menu: Edit"},
    {CmdLoadFile, "File, Load"},
    {CmdSwapScreen, "Code, Swap Screen"},
    {CmdPickFile, "File, Pick"},
    {CmdOpenOrSwitchWindow, "opens/switches window"},
    {CmdZoomWindow, "zooms the window"},
    {CmdCloseWindow, "closes window 2"},
    {CmdOsShell, "File, Oper. System"},
    {CmdShowErrorMessage, "shows the error"},
    {CmdEditorHelp, "help"},
    {CmdCompileKey, "Code, Compile"},
    {CmdLinkKey, "Link, Link"},
    {CmdNextErrorKey, "Debug, Next Error"},
    {CmdPrevErrorKey, "Debug, Prev. Error"},
    {CmdRunKey, "Run, Run"},
    {CmdShowErrorsKey, "Debug, Show Errors"},
    {CmdFileInfoKey, "Code, Info on File"},
    {CmdLastFile, "File, Last File"},
};

} // namespace

// Every path returns a text, so the caller needs no check for an unknown code. The result is a new
// string; a phrase from the table is copied into it.
std::string commandText(Command command) {
    // The range test and the subtraction both rely on the set-marker codes being consecutive and
    // in digit order: CmdSetMarker0 + 3 gives "sets marker 3". A code inserted among them would
    // shift the digits shown.
    if (command >= CmdSetMarker0 && command <= CmdSetMarker9)
        return "sets marker " + std::to_string(command - CmdSetMarker0);
    // The jump codes need the same consecutive order in a range of their own, so CmdJumpMarker0 +
    // 7 gives "jumps to marker 7".
    if (command >= CmdJumpMarker0 && command <= CmdJumpMarker9)
        return "jumps to marker " + std::to_string(command - CmdJumpMarker0);
    // A linear scan that stops at the first match: the table needs no sorting, a new row can go
    // anywhere, and if a code were listed twice the earlier row would win.
    for (const auto& [code, text] : kCommandTexts)
        if (code == command) return text;
    // Reached by a code with neither a marker range nor a row, such as CmdNone. A command added
    // without a phrase still shows up this way: code 300 would read "command 300".
    return "command " + std::to_string(command);
}

} // namespace brask
