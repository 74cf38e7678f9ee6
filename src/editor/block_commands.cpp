// The block commands that work on the block's marks and lines: marking the bounds and a word,
// hide and show, the jumps to the bounds, indenting and unindenting, case changes over the block,
// and the dispatch of every block command. Copy, move and delete are in block_edit.cpp, the block
// files in block_files.cpp.
#include "editor/block_support.h"
#include "editor/commands_support.h"

#include <algorithm>

namespace brask {

// Makes the cursor column a real place in the buffer before a block is put there. With 3
// characters and the cursor in column 8, 4 blanks are added and the cursor stands just behind the
// text. Returns false, with the line unpadded and unflushed, when there is no room for the blanks.
bool PrepareCursorLine(TextEditor& editor) {
    int length = editor.LineTextLength();
    if (editor.column > length + 1) {
        if (!editor.RoomFor(editor.column - 1 - length)) return false;
        editor.lineText.resize(static_cast<std::size_t>(editor.column - 1), ' ');
    }
    editor.FlushLine(false); // untrimmed: the blanks up to the cursor stay
    return true;
}

// The 1-based buffer offset of the cursor; column 1 gives the start of the line. It matches the
// text only once PrepareCursorLine has padded and flushed the line.
long CursorOffset(const TextEditor& editor) {
    return static_cast<long>(editor.currentLineStart) + editor.column - 1;
}

// The last step of a copy, move or file read. The caller has already changed the buffer and set
// blockBegin, because the cursor ends up there.
void FinishBlockInsert(TextEditor& editor) {
    editor.textChanged = true;
    editor.options |= efModified;
    editor.redrawAll = true;
    editor.ResetLineCache();
    editor.LoadLine(editor.currentLine, true);
    if (editor.blockBegin.isSet() && editor.blockBegin.line != editor.currentLine) {
        // The column is a single byte, so it is limited first: 300 becomes 255 instead of wrapping
        // to 44.
        editor.column =
            static_cast<std::uint8_t>(std::clamp<int>(editor.blockBegin.column, 1, 255));
        editor.LoadLine(editor.blockBegin.line, true);
    }
    // Needed also when the block begins on the current line, where the branch above is skipped.
    if (editor.blockBegin.isSet())
        editor.column =
            static_cast<std::uint8_t>(std::clamp<int>(editor.blockBegin.column, 1, 255));
    editor.CheckLineLimit();
}

namespace {

// The bound just marked is `mine`; the other one decides whether the block shows.
void markBound(TextEditor& e, TextPos& mine, TextPos& other) {
    // A cursor beyond the text marks the place just behind the last character: column 20 on a line
    // of 5 characters gives column 6.
    mine = TextPos{e.currentLine,
                   static_cast<std::int16_t>(std::min<int>(e.column, e.LineTextLength() + 1))};
    if (!other.isSet()) {
        e.options &= ~efBlockShown;
    } else if (!e.BlockIsValid()) {
        e.options &= ~efBlockShown;
        // The new mark wins: when the two do not make a valid block, the older one is dropped and
        // has to be set again.
        other = TextPos{};
    } else {
        e.options |= efBlockShown;
    }
    e.redrawAll = true;
}

// Start of the last word of the line that begins at or before column c; 0 when there is none.
int wordStartLeftOf(const TextEditor& e, int c) {
    for (; c >= 1; --c) {
        // Blanks and signs are passed over first, then the word is followed to its start: from
        // column 9 of "abc def  " the result is 5.
        if (!isWordChar(charAt(e, c))) continue;
        while (c > 1 && isWordChar(charAt(e, c - 1)))
            --c;
        return c;
    }
    return 0;
}

// Decides what DoBlockCommand refuses in a read-only text. Marking, jumping, writing and printing
// are absent and so stay possible there; a new command that alters the text must be added here.
bool changesText(Command command) {
    switch (command) {
    case CmdBlockRead:
    case CmdBlockCopy:
    case CmdBlockMove:
    case CmdBlockDelete:
    case CmdUpperCase:
    case CmdLowerCase:
    case CmdToggleCase:
    case CmdBlockIndent:
    case CmdBlockUnindent:
        return true;
    default:
        return false;
    }
}

bool isCaseCommand(Command command) {
    return command == CmdUpperCase || command == CmdLowerCase || command == CmdToggleCase;
}

std::uint8_t caseOf(std::uint8_t c, Command mode) {
    // Blanks and control codes pass unchanged, which keeps the CR and LF bytes intact when
    // ChangeCase runs over several lines of the buffer.
    if (c < 33) return c;
    if (mode == CmdUpperCase) return upperCase437(c);
    if (mode == CmdLowerCase) return lowerCase437(c);
    return toggleCase437(c);
}

} // namespace

void TextEditor::MarkBlockBegin() {
    markBound(*this, blockBegin, blockEnd);
}

void TextEditor::MarkBlockEnd() {
    markBound(*this, blockEnd, blockBegin);
}

// Takes the word under the cursor, else the next one to the right, else the last one on the line.
// In "ab  cd" with the cursor in column 3, the block runs from column 5 to 7; the end column is
// the one behind the word. A line without a word leaves the old block alone.
void TextEditor::MarkWord() {
    int length = LineTextLength();
    if (length == 0) return;
    int b = std::min<int>(column, length);
    int start = 0;
    if (isWordChar(charAt(*this, b))) {
        start = wordStartLeftOf(*this, b);
    } else if (b < length) {
        int c = b + 1;
        while (c <= length && !isWordChar(charAt(*this, c)))
            ++c;
        start = c <= length ? c : wordStartLeftOf(*this, length);
    } else {
        start = wordStartLeftOf(*this, length);
    }
    if (start == 0) return;
    int end = start;
    while (end <= length && isWordChar(charAt(*this, end)))
        ++end;
    blockBegin = TextPos{currentLine, static_cast<std::int16_t>(start)};
    blockEnd = TextPos{currentLine, static_cast<std::int16_t>(end)};
    options |= efBlockShown;
    redrawAll = true;
}

void TextEditor::ToggleBlock() {
    if (!BlockIsValid())
        options &= ~efBlockShown;
    else
        options ^= efBlockShown;
    redrawAll = true;
}

void TextEditor::IndentBlock(int delta) {
    if (delta == 0 || !RequireBlock(false) || !CursorInBlock(true)) return;
    FlushLine(false);
    // The cursor is kept in lastPosition during the loop and read back from it afterwards, so it
    // follows any adjustment made to that position. The earlier last position is lost, even when
    // no line changes.
    lastPosition = CursorPos();
    int last = blockEnd.column == 1 ? blockEnd.line - 1 : blockEnd.line;
    last = std::min<int>(last, lineCount);
    bool changed = false;
    for (int n = blockBegin.line; n <= last; ++n) {
        int length = LineLength(n);
        if (length == 0) continue; // empty lines are never indented
        std::uint16_t start = LineStart(n);
        if (delta > 0) {
            // When room runs out, the lines already indented stay so, and `changed` still makes
            // the code below record them.
            if (!RoomFor(delta)) break;
            AdjustForInsert(n, 1, delta);
            ShiftText(start, delta);
            std::fill_n(text + start - 1, delta, static_cast<std::uint8_t>(' '));
            changed = true;
            continue;
        }
        int blanks = 0;
        // Takes away only blanks that are there: unindenting by 4 a line with 2 leading blanks
        // removes 2, and a line starting with a tab is left alone.
        while (blanks < -delta && blanks < length && At(start + blanks) == ' ')
            ++blanks;
        if (blanks == 0) continue;
        AdjustForInsert(n, 1, -blanks);
        ShiftText(start, -blanks);
        changed = true;
    }
    if (!changed) return;
    textChanged = true;
    options |= efModified;
    redrawAll = true;
    ResetLineCache();
    // Lines shifted above the top line move its offset, so it is looked up again.
    topLineStart = LineStart(topLine);
    TextPos back = lastPosition.isSet() ? lastPosition : CursorPos();
    column = static_cast<std::uint8_t>(std::clamp<int>(back.column, 1, 255));
    LoadLine(back.line, true);
}

// Relies on DoBlockCommand having checked that the cursor is in the block: a block within one line
// is then on the current line and is changed in lineText, not in the buffer.
void TextEditor::ChangeCase(Command mode) {
    if (blockBegin.line == blockEnd.line) {
        // The end column is exclusive and may lie past the text: columns 3 to 7 on a line of 5
        // characters change 3 to 5.
        int to = std::min<int>(blockEnd.column - 1, LineTextLength());
        for (int c = blockBegin.column; c <= to; ++c) {
            auto& ch = lineText[static_cast<std::size_t>(c - 1)];
            ch = static_cast<char>(caseOf(static_cast<std::uint8_t>(ch), mode));
        }
        return;
    }
    // Typing still held in the line copy must reach the buffer first, or the reload after the loop
    // would lose it.
    FlushLine(false);
    BlockOffsets block = BlockToOffsets(*this);
    // The end offset is inclusive. The counter is a long because a 16-bit one would wrap at 65535
    // and never pass an end there.
    for (long p = block.begin; p <= block.end; ++p) {
        std::uint8_t& b = At(static_cast<std::uint16_t>(p));
        b = caseOf(b, mode);
    }
    LoadLine(currentLine, false);
    redrawAll = true;
    textChanged = true;
    options |= efModified;
}

// Returns whether the command was taken, not whether it changed something. A change refused in a
// read-only text counts as taken; a case command without a shown block around the cursor returns
// false, as an unknown command does.
bool TextEditor::DoBlockCommand(Command command) {
    if (isCaseCommand(command)) {
        if ((options & efReadOnly)) return true; // a read-only text keeps its case
        if (!(options & efBlockShown) || !CursorInBlock(true)) return false;
    } else if (changesText(command) && (options & efReadOnly)) {
        return true;
    }
    switch (command) {
    case CmdBlockBegin:
        MarkBlockBegin();
        break;
    case CmdBlockEnd:
        MarkBlockEnd();
        break;
    case CmdMarkWord:
        MarkWord();
        break;
    case CmdBlockHide:
        ToggleBlock();
        break;
    case CmdBlockCopy:
        CopyBlock();
        break;
    case CmdBlockMove:
        MoveBlock();
        break;
    case CmdBlockDelete:
        DeleteBlock();
        break;
    case CmdBlockRead:
        ReadBlock();
        break;
    case CmdBlockWrite:
        WriteBlock(false);
        break;
    case CmdPrintBlock:
        WriteBlock(true);
        break;
    case CmdBlockIndent:
        IndentBlock(indentLevel);
        break;
    case CmdBlockUnindent:
        IndentBlock(-indentLevel);
        break;
    case CmdUpperCase:
    case CmdLowerCase:
    case CmdToggleCase:
        ChangeCase(command);
        break;
    case CmdJumpBlockBegin:
        JumpToPosition(blockBegin);
        break;
    case CmdJumpBlockEnd:
        JumpToPosition(blockEnd);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
