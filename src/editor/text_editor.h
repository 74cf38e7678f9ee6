// TextEditor: the editing object of an editor window. Adds to TextMemo a file name, the block,
// ten position markers, the last position, search settings, the prompt hooks of the shell and
// the Process loop that reads commands and carries out every one of its own.
//
// The class is defined in several files: the core (this header, text_editor.cpp: creation,
// positions following the text, prompts, the Process loop and the command dispatch) and the
// command groups, each defined in a file of its own (see the comments below).
#pragma once

#include "editor/editor_types.h"
#include "editor/text_memo.h"
#include "editor/undo_history.h"
#include "platform/file_ops.h"
#include "platform/text_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

class TextEditor;

// Asks for a line of text: (prompt id, prompt, upper-case input, second prompt flag, maximum
// length, text in and out) -> false when cancelled.
using PromptHook = std::function<bool(std::uint16_t id, std::string_view prompt, bool upperCase,
                                      bool secondFlag, int maxLength, std::string& text)>;
// Asks for a file name: (id, prompt, upper-case input, second prompt flag, confirm overwriting,
// must exist, maximum length, default extension, name in and out) -> false when cancelled.
using FileNamePromptHook =
    std::function<bool(std::uint16_t id, std::string_view prompt, bool upperCase, bool secondFlag,
                       bool confirmOverwrite, bool mustExist, int maxLength,
                       std::string_view defaultExtension, std::string& name)>;
// Asks a yes/no question: (id, prompt, default yes, offer All and Quit) -> YesNoAnswer.
using YesNoHook = std::function<int(std::uint16_t id, std::string_view prompt, bool defaultYes,
                                    bool allowAllAndQuit)>;

enum YesNoAnswer : int { kAnswerNo = 0, kAnswerYes = 1, kAnswerQuit = 2, kAnswerAll = 3 };

class TextEditor : public TextMemo {
public:
    TextEditor(Screen& screen, const WindowRect& interior, const ColourSet& colours,
               std::uint32_t windowOptions);
    ~TextEditor() override = default;

    // Creation as for TextMemo; the editor's initial options follow (0x0100468B, without
    // efOwnBuffer on the caller's buffer).
    ErrorCode Create(std::uint16_t size);
    ErrorCode CreateOnBuffer(std::uint8_t* buffer, std::uint16_t size);

    // n above 10 gives 10; 0 leaves the level unchanged.
    void SetIndentLevel(int n);

    // ---- Overrides of the memo ----
    void ResetText() override;
    void LoadLine(int n, bool split) override;
    void TrimLine() override;
    void DrawLine(std::string_view lineBytes, int n) override;
    void AdjustForInsert(int line, int column, int delta) override;
    void AdjustForLinesDeleted(int line, int count) override;
    void AdjustForSplit(int line, int column) override;
    void AdjustForJoin(int line) override;

    // ---- Prompts, forwarded to the shell's hooks (defaults when no hook: false / Quit) ----
    virtual bool PromptString(std::uint16_t id, std::string_view prompt, bool upperCase,
                              bool secondFlag, int maxLength, std::string& answer);
    // After a confirmed answer "." and defaultExtension are appended to a name without an
    // extension when defaultExtension is not empty.
    virtual bool PromptFileName(std::uint16_t id, std::string_view prompt, std::string& name,
                                bool confirmOverwrite, bool mustExist);
    virtual int PromptYesNo(std::uint16_t id, std::string_view prompt, bool defaultYes,
                            bool allowAllAndQuit);

    // ---- The command loop ----
    void Process() override;
    // Carries out one command of the engine; false when the code has no action here.
    bool ExecuteCommand(Command command);
    // Sets the cursor shape and the keyboard's Insert state from efInsert.
    void ShowInsertState();

    // ---- Block and positions: helpers shared by the command groups ----
    // Valid: blockBegin set and strictly before blockEnd.
    bool BlockIsValid() const;
    // Cursor inside the valid block; endIncluded also accepts the cursor at blockEnd.
    bool CursorInBlock(bool endIncluded) const;
    // True when the block is valid and (shown or allowHidden); else reports 27116.
    bool RequireBlock(bool allowHidden);
    // Jump to a stored position: line 0 reports 27116 unless a valid block is shown, and moves
    // nothing; otherwise column := min(column, 255) and go to min(line, lineCount).
    void JumpToPosition(TextPos pos);
    TextPos CursorPos() const { return {currentLine, column}; }

    // ---- Command groups, defined in commands_*.cpp. Each returns false when the command is
    // not one of its group. ----
    // Cursor and scrolling, word moves, pages, markers (set, jump, toggle), last position, goto.
    bool DoCursorCommand(Command command);
    // Typing, Enter, insert line, Tab.
    bool DoTypingCommand(Command command);
    // Backspace, delete char / to line end / line / word, restore line.
    bool DoDeleteCommand(Command command);
    // Toggles, indent level, tab size, right margin.
    bool DoSettingCommand(Command command);
    // Reformat paragraph / all, center line, case of one character (91..93).
    bool DoFormatCommand(Command command);
    // Pasted text (CmdPasteText): put in at the cursor as it is, see commands_paste.cpp.
    void PasteText(const std::vector<KeyWord>& keys);
    // The mouse command; sets exitProcess when the click asks to leave Process.
    bool DoMouseCommand();
    // Places the cursor (used by the shell after loading a file).
    void GotoPosition(int line, int column);
    void GotoOffset(std::uint16_t offset);
    // The number prompt of the setting commands.
    bool PromptNumber(std::uint16_t id, std::string_view prompt, long& value, long low, long high);

    // ---- File reading and writing, defined in editor_files.cpp ----
    // File commands 112..116; sets exitProcess for CmdSaveExit.
    bool DoFileCommand(Command command);
    void ReadFile(std::string_view name, long& size, ErrorCode errorBase);
    void LoadFile(std::string_view name) {
        long size = 0;
        ReadFile(name, size, 0);
    }
    void WriteFile();
    // Asks before a save that would lose part of the file or another program's change to it;
    // false when the user said no (the text then stays modified).
    bool ConfirmOverwrite();

    // ---- Blocks (block_*.cpp) ----
    // Marking, hide/show, copy, move, delete, read, write, print, indent, the block jumps, and
    // the case commands while the cursor is in the shown block (else they are left to the
    // single-character form). False when the command is not one of the group.
    bool DoBlockCommand(Command command);
    void MarkBlockBegin();
    void MarkBlockEnd();
    void MarkWord();
    void ToggleBlock();
    void CopyBlock();
    void MoveBlock();
    void DeleteBlock();
    void ReadBlock();
    // The block to a file (asking for its name) or to the printer.
    virtual void WriteBlock(bool toPrinter);
    // Indents (delta > 0) or unindents the lines of the block by delta blanks.
    void IndentBlock(int delta);
    // CmdUpperCase, CmdLowerCase or CmdToggleCase over the whole block.
    void ChangeCase(Command mode);

    // ---- Undo and redo (editor_undo.cpp). After every command the text is compared with the
    // copy taken after the one before, and the span that differs becomes a step of the history
    // (typed characters that follow each other, and every change of one playback, make one
    // step). ----
    // False, changing nothing, when there is no step (or, for a step that does not fit the
    // buffer, after reporting "Edit buffer is full").
    bool Undo();
    bool Redo();
    // Forgets every step; the current text is where the history starts.
    void ClearUndoHistory();
    const UndoHistory& undoHistory() const { return undo_; }
    // Records a change the caller made outside Process (or a command run by ExecuteCommand) as
    // a step of its own.
    void NoteUndoChanges();
    // The playback the keys of the command just read come from (a keystroke macro), 0 for
    // none; every change of one playback is one step.
    std::function<std::uint32_t()> undoGroupHook;
    // Off, no change is recorded: only for measuring what keeping the history costs (a user's
    // editor always keeps it).
    bool undoRecording = true;
    // For the tests: every change found is checked against the one the whole texts give (an
    // assertion fails when they differ).
    bool checkUndoChanges = false;

    // ---- Search and replace (search_*.cpp) ----
    // Find, replace and repeat; false when the command is not one of them.
    bool DoSearchCommand(Command command);
    // mode 1 find, 2 replace, 0 nothing; ask prompts for the string, replacement and options.
    void Search(bool ask, int mode);

    // ---- Fields ----
    std::string fileName; // at most 79 characters in the stored form; holds the whole path
    std::uint8_t blockColor = 0, blockMono = 0;
    std::uint8_t markerColor = 0, markerMono = 0;
    std::uint8_t foundColor = 0, foundMono = 0;
    std::string searchText;    // at most 30 characters
    std::string replaceText;   // at most 30 characters
    std::string searchOptions; // at most 5 characters
    std::uint8_t lastSearch = 0;
    std::uint16_t replaceCount = 0;
    TextPos blockBegin, blockEnd;
    TextPos savedBlockBegin, savedBlockEnd;
    std::array<TextPos, 10> markers{};
    std::uint16_t markersSet = 0;
    std::uint16_t savedMarkersSet = 0;
    TextPos lastPosition;
    std::uint8_t indentLevel = 2;
    std::uint8_t printerNumber = 1;
    std::string defaultExtension;
    PromptHook promptHook;
    FileNamePromptHook fileNamePromptHook;
    YesNoHook yesNoHook;
    // Gives the text of the paste that CmdPasteText puts in, as the key words that would type
    // it (the shell takes them from the screen); empty when none waits.
    std::function<std::vector<KeyWord>()> pasteHook;

    // State of one Process call: the command asked to leave the loop; the editor had a file
    // name when Process started (the file commands act only then).
    bool exitProcess = false;
    bool hadFileName = false;

    // Line ends of the file being edited: a Linux text file is read with LF turned into CR LF
    // and written back with LF and no final Ctrl-Z; a new file counts as one (editor_files.cpp).
    LineEndStyle lineEnds = LineEndStyle::linuxText;

    // What a save would overwrite. cutAtLoad: the text holds less than the file it was loaded
    // from (cut to fit, or ended early by a Ctrl-Z with more of the file after it), so saving it
    // under that name loses the rest. disk: the file as it was when loaded or last saved, to see
    // whether another program changed it since.
    std::string cutAtLoad;
    std::string_view cutWhy;
    FileStamp disk;

protected:
    EditorOptions internalOptions() const override { return kEditorInternalOptions; }

private:
    void followInsert(TextPos& pos, int line, int column, int delta, bool sticky) const;
    void hideInvalidBlock();
    bool blockBoundSet() const;
    // Calls f on every set marker (while marker adjustment is on) and on the last position;
    // f returns false to unset the position.
    template <typename F>
    void forEachSticky(F&& f);
    // Calls f on the markers, the last position and the block bounds alike.
    template <typename F>
    void followEverywhere(F&& f);
    bool adjustMarkers_ = true; // cleared while TrimLine removes trailing blanks

    // The history (editor_undo.cpp).
    UndoPlace undoPlace() const;
    void restorePlace(const UndoPlace& place);
    // The offset (0-based) of the cursor in the text, or of the line end when it is beyond it.
    std::size_t cursorOffset() const;
    // The text as the user sees it: the buffer without its Ctrl-Z and with the line copy in
    // place of the current line.
    void logicalText(std::string& out);
    // editorsOwn: the change is the editor's own (loading the current line split it), and goes
    // with the step before.
    void recordUndo(Command command, const UndoPlace& before, std::size_t offsetBefore,
                    std::uint32_t group, bool editorsOwn = false);
    // Called before a command is carried out: a run of typed characters that the command does
    // not go on with is recorded now, apart from what the command does.
    void endTypingRun(Command next, std::uint32_t group);
    // The change since the last one recorded, with the place after it (nullptr: the place now).
    void recordChange(Command command, const UndoPlace& before, const UndoPlace* after,
                      std::size_t offsetBefore, std::uint32_t group, bool editorsOwn);
    // Nothing but the line copy can have changed since the last change recorded.
    bool onlyLineCopyChanged() const;
    // The run of typed characters not yet compared: the places before its first and after its
    // last character, and the cursor's offset before the first.
    struct PendingTyping {
        bool active = false;
        UndoPlace before, after;
        std::size_t offset = 0;
    } pendingTyping_;
    void noteLoadChanges();
    // The change of a command that left the buffer as it was, from the line copy alone; false
    // when it cannot be told that way. `found` is false when nothing changed.
    bool lineCopyChange(std::size_t headLimit, UndoChange& change, bool& found,
                        bool& atLineEnd) const;
    // The change found by comparing the text with the shadow; `around` when the memo's own
    // changes of the buffer are all the command made, so that only the part they touched and the
    // line copies need be compared.
    bool wholeTextChange(std::size_t headLimit, bool around, UndoChange& change, bool& atLineEnd);
    // The shadow as one string again, and the line copy's place in it taken anew.
    void settleShadow();
    void followLineCopy();
    // The shadow taken from the text as it is (after loading, undo and redo).
    void shadowFromText();
    void checkChange(std::size_t headLimit, bool found, const UndoChange& change, bool atLineEnd);
    bool applyStep(const UndoStep& step, bool forward);
    UndoHistory undo_;
    // The text after the last recorded change: undoShadow_, in which, while `line.active`, the
    // bytes [line.at, line.at + line.span) stand for line.bytes. Typing changes only that line,
    // so the shadow follows it without touching the rest of the text.
    std::string undoShadow_;
    std::string undoScratch_; // the whole text being compared with it
    struct ShadowLine {
        bool active = false;
        std::string bytes;
        std::size_t at = 0, span = 0;
        // The buffer the shadow matched: the line copy's start, the bytes of the buffer it stood
        // for and the text's length. What the memo's changes touched is counted from then on.
        std::uint16_t lineStart = 0;
        std::size_t original = 0, textBytes = 0;
    } shadowLine_;
    std::string checkShadow_; // the whole shadow, to check the changes found against

    // The command loop (editor_process.cpp).
    bool processStart();
    void processCommand(Command command);
    Command readLiteral();
    void noteLastPosition(Command command, TextPos before);
};

} // namespace brask
