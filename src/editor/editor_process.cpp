// The editor's command loop: Process reads commands through the window's command processor and
// carries out every command of the engine until one hands control back to the caller (quit,
// abandon, save and exit, a mouse click that leaves, or any caller code from 200 up).
#include "editor/text_editor.h"

#include <algorithm>

namespace brask {

namespace {

// Commands that change the text or its settings; a read-only editor ignores them.
bool changesText(Command c) {
    switch (c) {
    case CmdInsertChar:
    case CmdLiteral:
    case CmdNewLine:
    case CmdRestoreLine:
    case CmdBackspace:
    case CmdDeleteChar:
    case CmdDeleteToLineEnd:
    case CmdDeleteLine:
    case CmdDeleteWord:
    case CmdToggleInsert:
    case CmdTab:
    case CmdToggleAutoIndent:
    case CmdToggleWordWrap:
    case CmdReformatParagraph:
    case CmdReformatAll:
    case CmdInsertLine:
    case CmdUndo:
    case CmdRedo:
        return true;
    default:
        return false;
    }
}

bool isFileCommand(Command c) {
    return c >= CmdNewFile && c <= CmdSaveNew;
}

// Block commands that set the last position themselves, or must leave it alone.
bool keepsLastPosition(Command c) {
    return c == CmdBlockCopy || c == CmdBlockMove || c == CmdBlockDelete || c == CmdBlockRead;
}

} // namespace

bool TextEditor::ExecuteCommand(Command command) {
    if (isFileCommand(command)) {
        // The file commands act only for an editor that had a file name when Process began.
        return !hadFileName || DoFileCommand(command);
    }
    if (command == CmdMouse) return DoMouseCommand();
    if (command == CmdPasteText) {
        // The text is taken whatever happens to it, so that no paste is left waiting.
        PasteText(pasteHook ? pasteHook() : std::vector<KeyWord>{});
        return true;
    }
    if (command == CmdUndo || command == CmdRedo) {
        if (command == CmdUndo ? Undo() : Redo()) KeepCursorInView();
        return true;
    }
    // The block group comes before the formatting group: it takes the case commands while the
    // cursor is in the shown block and leaves them to the single-character form otherwise.
    return DoBlockCommand(command) || DoSearchCommand(command) || DoCursorCommand(command) ||
           DoTypingCommand(command) || DoDeleteCommand(command) || DoSettingCommand(command) ||
           DoFormatCommand(command);
}

Command TextEditor::readLiteral() {
    // Without a distinct control colour a typed control character could not be seen.
    if (controlAttr() == textAttr() || commandProcessor == nullptr) return CmdNone;
    screen().setCursorShape(CursorKind::Block);
    KeyWord key = commandProcessor->ReadKey();
    ShowInsertState();
    std::uint8_t c = charCode(key);
    if (isMousePseudoKey(key)) return CmdNone;
    if (c == kCR) return CmdNewLine;
    if (c == kLF || c == kCtrlZ) return CmdNone; // they would end a line or the text
    lastKey = key;
    return CmdInsertChar;
}

void TextEditor::noteLastPosition(Command command, TextPos before) {
    if (!lastPosition.isSet()) {
        lastPosition = CursorPos();
        return;
    }
    if (keepsLastPosition(command)) return;
    if (currentLine != before.line) lastPosition = before;
}

// Steps before the loop; false when Process must end at once.
bool TextEditor::processStart() {
    ErrorCode pending = GetLastError();
    if (isFatalError(pending)) {
        lastCommand = CmdError;
        return false;
    }
    // A failure the window recorded for itself (a frame operation, say) is reported below
    // and does not end the program as a fatal error would.
    pendingError = 0;
    ShowInsertState();
    ResetLineCache();
    textChanged = (options & efModified) != 0;
    bool drawn = Select();
    if (!drawn || pending != 0 || GetStatus() != 0) {
        GotError(kErrWindowProblem);
        lastCommand = CmdNone; // a stale caller code must not be handed back again
        return false;
    }
    ShowInsertState(); // now that output goes to the screen
    // What the caller changed since the last Process is a step of its own.
    NoteUndoChanges();
    FlushLine(false);
    LoadLine(currentLine, true);
    CheckLineLimit();
    noteLoadChanges(); // a line too long split as it was loaded again
    hadFileName = !fileName.empty();
    lastPosition = CursorPos();
    exitProcess = false;
    return true;
}

void TextEditor::processCommand(Command command) {
    if (command == CmdQuit || command == CmdAbandon || command >= CmdUserFirst) {
        FlushLine(true);
        exitProcess = true;
    } else if (command == CmdHelp) {
        RequestHelp(helpIndex);
    } else if (command != CmdNone && command != CmdError) {
        ExecuteCommand(command);
        if (exitProcess) FlushLine(true);
    }
}

void TextEditor::Process() {
    if (!processStart()) return;
    Command command = CmdNone;
    do {
        lastEditOk = true;
        lineTooLongShown = false;
        UpdateScreen();
        GetNextCommand();
        command = lastCommand;
        if ((options & efReadOnly) && changesText(command)) command = CmdNone;
        if (command == CmdLiteral) command = readLiteral();
        lastCommand = command;
        TextPos before = CursorPos();
        bool record = undoRecording && command != CmdUndo && command != CmdRedo;
        std::uint32_t group = record && undoGroupHook ? undoGroupHook() : 0;
        UndoPlace place = record ? undoPlace() : UndoPlace{};
        std::size_t offset = record ? cursorOffset() : 0;
        if (record) endTypingRun(command, group);
        processCommand(command);
        if (record) recordUndo(command, place, offset, group);
        noteLastPosition(command, before);
    } while (!exitProcess && command != CmdError);
    // Pending typing is never left only in the line copy when control goes back.
    FlushLine(true);
    NoteUndoChanges();
    RedrawAll();
    PlaceCursor();
}

void TextEditor::ShowInsertState() {
    bool insert = (options & efInsert) != 0;
    screen().setCursorShape(OutputToScreen() ? (insert ? CursorKind::Insert : CursorKind::Normal)
                                             : CursorKind::Hidden);
    std::uint8_t flags = screen().shiftFlags();
    screen().setShiftFlags(insert ? flags | kShiftInsert : flags & ~kShiftInsert);
}

} // namespace brask
