// The one-line prompts on the screen: drawing the prompt and the scrolled entry area, reading
// commands through the line editor's command processor, and the end of an edit with its check.
#include "widgets/entry_field.h"

#include "screen/screen_window.h"

#include <algorithm>

namespace brask {

namespace {

// Runs prompts for a text, a number or a single character. Each computes its area, saves the
// screen cursor, works on a copy of the caller's value while reading commands, writes the value
// back unless the ending command is CmdQuit, redraws unselected and restores the cursor. Text and
// number go through the loop in editLine; the choice prompt has its own loop around choiceCommand.
// Fields hold a reference to a line editor, so those given the same one share its insert mode, key
// table and help hook, and it must outlive them.
constexpr std::uint8_t kShiftInsertBit = kShiftInsert;

// The lambdas hold the screen by reference, so it must outlive the command processor that stores
// them.
KeyProcs keyboardProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyWord(); }, [&screen] { return screen.keyWaiting(); }};
}

KeyProcs mouseProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyOrClick(); },
            [&screen] { return screen.keyWaiting() || screen.clickPending(); }};
}

} // namespace

// ---- LineEditor ---------------------------------------------------------------------------

LineEditor::LineEditor(Screen& screen)
    : screen_(screen), table_(makeEntryKeyTable()),
      processor_(table_, keyboardProcs(screen), mouseProcs(screen)) {
    // Both procedure sets were handed over above; this option makes the processor switch from the
    // keyboard set to the mouse set.
    if (screen.mousePresent()) processor_.SetCpOptions(cpMouse);
}

void LineEditor::setInsertMode(bool on) {
    insert_ = on;
    showInsertMode();
}

// Puts the insert state on the cursor shape and on the keyboard's Insert flag together. The flags
// are read first so that the other shift bits keep their values.
void LineEditor::showInsertMode() {
    screen_.setCursorShape(insert_ ? CursorKind::Insert : CursorKind::Normal);
    std::uint8_t flags = screen_.shiftFlags();
    screen_.setShiftFlags(insert_ ? (flags | kShiftInsertBit)
                                  : static_cast<std::uint8_t>(flags & ~kShiftInsertBit));
}

void LineEditor::requestHelp() {
    if (helpHook_) helpHook_();
}

// ---- EntryField ---------------------------------------------------------------------------

EntryField::EntryField(LineEditor& editor, const ColourSet& colourSet)
    : colours(colourSet), editor_(editor) {
    // Installs the beep procedure, so errorProc_ is filled from the start and reportError can call
    // it without a test; calling an empty std::function throws.
    SetErrorProc(nullptr);
}

void EntryField::SetErrorProc(EntryErrorProc proc) {
    if (proc) {
        errorProc_ = std::move(proc);
        return;
    }
    // The default procedure only sounds the error beep.
    errorProc_ = [this](ErrorCode code, std::string_view) {
        if (code != 0) editor_.screen().bell();
    };
}

std::uint8_t EntryField::attr(int pair) const {
    return editor_.screen().pickAttr(colours[static_cast<std::size_t>(pair)]);
}

// Positions are 1-based, hence the -1 when a window origin is added: row 2 in a window whose
// interior starts at row 5 becomes 5 + 2 - 1 = 6. Without a current window the position counts
// from the screen.
EntryField::Area EntryField::place(std::string_view prompt, int row, int column, int width) const {
    Area a;
    a.row = row;
    a.promptColumn = column;
    if (windowRelative_) {
        if (const ScreenWindow* w = editor_.screen().currentWindow()) {
            a.row += w->interior().top - 1;
            a.promptColumn += w->interior().left - 1;
        }
    }
    a.column = a.promptColumn + static_cast<int>(prompt.size());
    // The area never reaches past the screen's last column.
    const int room = editor_.screen().columns() - a.column + 1;
    // With 80 columns and the area starting at 75, room is 6, so a width of 10 becomes 6. The
    // outer max keeps one cell even when the prompt leaves no room; drawLine casts the width to an
    // unsigned size, so it must not be negative.
    a.width = std::max(1, std::min(width, room));
    return a;
}

std::uint8_t EntryField::convertCase(std::uint8_t ch) const {
    if ((options_ & eoUpperCaseInput) && ch >= 'a' && ch <= 'z') return ch - 32;
    if ((options_ & eoLowerCaseInput) && ch >= 'A' && ch <= 'Z') return ch + 32;
    return ch;
}

void EntryField::drawLine(std::string_view prompt, const Area& area, const EntryText& line,
                          int first, bool selected) {
    Screen& screen = editor_.screen();
    screen.writeText(prompt, area.row, area.promptColumn,
                     attr(selected ? kPairSelectedPrompt : kPairPrompt));
    // Starting from a full row of pad characters wipes what a longer text left on the screen.
    std::string cells(static_cast<std::size_t>(area.width), padChar_);
    // first is 1-based: "abcdefgh" with first 3 and width 4 shows "cdef". An empty line has length
    // 0 and first 1, so the copy is skipped and only padding is written.
    if (first <= line.length()) {
        std::string_view shown =
            std::string_view(line.text).substr(static_cast<std::size_t>(first - 1));
        shown = shown.substr(0, cells.size());
        std::copy(shown.begin(), shown.end(), cells.begin());
    }
    screen.writeText(cells, area.row, area.column,
                     attr(selected ? kPairSelectedField : kPairField));
    if (selected) {
        // Area column 10, cursor 5 and first 3 give column 12. The cursor may stand one past the
        // last character, so the result is held to the last screen column.
        int cursorColumn = area.column + line.cursor - first;
        screen.moveCursor(std::min(cursorColumn, screen.columns()), area.row);
    }
}

// Bypasses the command processor, so a key bound to a command can be typed as a character. The
// block cursor shows while waiting; showInsertMode then brings back the shape for the current
// mode.
KeyWord EntryField::readLiteral() {
    Screen& screen = editor_.screen();
    screen.setCursorShape(CursorKind::Block);
    KeyWord key = screen.readKeyWord(); // read as it is, not looked up in the table
    editor_.showInsertMode();
    return key;
}

// An extended key bound to increment or decrement has character code 0 and so keeps its command.
Command EntryField::readCommand(KeyWord& key) {
    Command command = editor_.commandProcessor().GetCommand(key);
    // Space, "+" and "-" are typed like every other character.
    if ((command == CmdEntryIncrement || command == CmdEntryDecrement) && charCode(key) != 0)
        command = CmdInsertChar;
    return command;
}

// The class offset is added only to the code passed to the procedure; the message is looked up
// with the plain code.
void EntryField::reportError(ErrorCode code) {
    ErrorCode reported = static_cast<ErrorCode>(code + kEntryErrorClass);
    errorProc_(reported, entryErrorMessage(code));
}

// Case is converted first, so the check sees the character as it will be stored. A character that
// is not allowed never reaches typeEntryChar; either refusal beeps.
void EntryField::typeKey(EntryKind kind, EntryText& line, std::uint8_t ch) {
    ch = convertCase(ch);
    if (!entryCharAllowed(kind, ch) || !typeEntryChar(line, ch, editor_.insertMode()))
        editor_.screen().bell();
}

// False keeps editLine in its loop with the typed text intact, after the error has been reported.
// Text lines always pass and leave number alone.
bool EntryField::finishLine(EntryKind kind, const EntryText& line, const NumberRange& range,
                            std::int16_t& number) {
    if (kind != EntryKind::number) return true;
    ErrorCode error = checkEntryNumber(line.text, range.low, range.high, number);
    if (error != 0) reportError(error);
    return error == 0;
}

Command EntryField::editLine(std::string_view prompt, const Area& area, EntryKind kind,
                             EntryText& line, const NumberRange& range, std::int16_t& number) {
    // The copy includes the cursor, so restore and cancel bring back both the text and the
    // starting position.
    const EntryText start = line;
    int first = 1;
    editor_.showInsertMode();
    for (;;) {
        // The cursor must be in range before the scroll position is worked out from it, and the
        // drawing needs both. Passing the previous first carries the scroll position from one pass
        // to the next.
        line.clampCursor();
        first = entryFirstVisible(line, area.width, first);
        drawLine(prompt, area, line, first, true);
        KeyWord key = 0;
        Command command = readCommand(key);
        switch (entryAction(command)) {
        case EntryAction::type:
            typeKey(kind, line, charCode(key));
            break;
        case EntryAction::literal:
            key = readLiteral();
            // An extended key has no character to insert and is dropped without a beep.
            if (charCode(key) != 0) typeKey(kind, line, charCode(key));
            break;
        case EntryAction::restore:
            line = start;
            break;
        case EntryAction::edit:
            applyEntryEdit(line, command);
            break;
        case EntryAction::toggleInsert:
            editor_.setInsertMode(!editor_.insertMode());
            break;
        case EntryAction::help:
            editor_.requestHelp();
            break;
        case EntryAction::ignore:
            break;
        case EntryAction::cancel:
            line = start;
            return command;
        case EntryAction::finish:
            if (finishLine(kind, line, range, number)) return command;
            break;
        }
        // Runs after each command that leaves the edit open, including ignored ones and a finish
        // whose number was refused, but not after the command that ends it.
        if (editHook_) editHook_(line.text);
    }
}

Command EntryField::promptText(std::string_view prompt, int row, int column, int maxLength,
                               int width, std::string& value) {
    maxLength = std::clamp(maxLength, 1, 255);
    // A width of 0 or less means the full length: maxLength 40 with width 0 asks for 40 cells,
    // which place may still cut.
    if (width <= 0 || width > maxLength) width = maxLength;
    const Area area = place(prompt, row, column, width);
    const CursorState cursor = editor_.screen().saveCursor();
    EntryText line{value, 1, maxLength};
    if (options_ & eoCursorAtEnd) line.cursor = line.length() + 1;
    std::int16_t unused = 0;
    lastCommand_ = editLine(prompt, area, EntryKind::text, line, {}, unused);
    // The starting value may be longer than maxLength, so the result is cut here.
    if (lastCommand_ != CmdQuit) value = line.text.substr(0, static_cast<std::size_t>(maxLength));
    EntryText shown{lastCommand_ == CmdQuit ? value : line.text, 1, maxLength};
    drawLine(prompt, area, shown, 1, false);
    editor_.screen().restoreCursor(cursor);
    return lastCommand_;
}

Command EntryField::promptNumber(std::string_view prompt, int row, int column, int width, int low,
                                 int high, std::int16_t& value) {
    width = std::clamp(width, 1, 255);
    const Area area = place(prompt, row, column, width);
    const CursorState cursor = editor_.screen().saveCursor();
    // The width is also the maximum length of the typed number.
    EntryText line{std::to_string(value), 1, width};
    if (options_ & eoCursorAtEnd) line.cursor = line.length() + 1;
    std::int16_t number = value;
    lastCommand_ = editLine(prompt, area, EntryKind::number, line, {low, high}, number);
    if (lastCommand_ != CmdQuit) value = number;
    // Printed from the number and not from the typed text, so 7 appears as "7" however it was
    // entered; after CmdQuit the old number reappears.
    EntryText shown{std::to_string(value), 1, width};
    drawLine(prompt, area, shown, 1, false);
    editor_.screen().restoreCursor(cursor);
    return lastCommand_;
}

void EntryField::drawChoice(std::string_view prompt, const Area& area, char value, bool selected) {
    Screen& screen = editor_.screen();
    const std::uint8_t promptAttr = attr(selected ? kPairSelectedPrompt : kPairPrompt);
    const std::uint8_t fieldAttr = attr(selected ? kPairSelectedField : kPairField);
    screen.writeText(prompt, area.row, area.promptColumn, promptAttr);
    int at = area.column;
    if (options_ & eoShowDefaultChoice) {
        // The choice stands between the brackets: " [Y] ".
        screen.writeText(" [", area.row, area.column, promptAttr);
        screen.writeText("] ", area.row, area.column + 3, promptAttr);
        // With the area at column 20, " [" fills 20 and 21, the choice stands at 22 and "] " fills
        // 23 and 24.
        at = area.column + 2;
    }
    screen.writeCell(area.row, at, Cell{static_cast<std::uint8_t>(value), fieldAttr});
    if (selected) screen.moveCursor(std::min(at, screen.columns()), area.row);
}

// Returns true when the edit is over. command is changed in place when a valid key counts as
// Enter, and shown carries the choice between passes.
bool EntryField::choiceCommand(Command& command, KeyWord key, std::string_view allowed, char& shown,
                               char original) {
    EntryAction action = entryAction(command);
    if (action == EntryAction::literal) {
        key = readLiteral();
        // A literal key becomes a typed one here, so it passes the same case conversion and check
        // against allowed.
        action = charCode(key) != 0 ? EntryAction::type : EntryAction::ignore;
    }
    switch (action) {
    case EntryAction::type: {
        std::uint8_t ch = convertCase(charCode(key));
        // allowed is compared after case conversion: with eoUpperCaseInput, "y" matches "YN"; with
        // no case option it beeps and shown stays as it was.
        if (allowed.find(static_cast<char>(ch)) == std::string_view::npos) {
            editor_.screen().bell();
            return false;
        }
        shown = static_cast<char>(ch);
        if (!(switches_ & fsEndOnValidChoice)) return false;
        command = CmdNewLine; // the first valid key ends the edit as Enter
        return true;
    }
    case EntryAction::toggleInsert:
        editor_.setInsertMode(!editor_.insertMode());
        return false;
    case EntryAction::help:
        editor_.requestHelp();
        return false;
    case EntryAction::restore:
        shown = original;
        return false;
    case EntryAction::cancel:
    case EntryAction::finish:
        return true;
    default:
        return false; // cursor and delete commands have nothing to act on
    }
}

Command EntryField::promptChoice(std::string_view prompt, int row, int column,
                                 std::string_view allowed, char& value) {
    const Area area = place(prompt, row, column, 1);
    const CursorState cursor = editor_.screen().saveCursor();
    // value stays untouched during the loop because it also serves as the original for restore.
    char shown = value;
    editor_.showInsertMode();
    Command command = CmdNone;
    for (bool done = false; !done;) {
        drawChoice(prompt, area, shown, true);
        KeyWord key = 0;
        command = readCommand(key);
        done = choiceCommand(command, key, allowed, shown, value);
    }
    lastCommand_ = command;
    // Must come before the last drawing, which shows value: the new choice, or the old one after
    // CmdQuit.
    if (lastCommand_ != CmdQuit) value = shown;
    drawChoice(prompt, area, value, false);
    editor_.screen().restoreCursor(cursor);
    return lastCommand_;
}

} // namespace brask
