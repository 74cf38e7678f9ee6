// One-line prompts: the line editor that every prompt of the program shares (its key table,
// command processor and insert mode, which outlive the prompts) and the entry field that a caller
// creates for one or more prompts, with text, whole-number and single-choice fields.
//
// Case conversion (upperCaseInput) turns typed letters into capitals. File names, directories,
// masks and command lines keep their case on this system, so the prompts that edit them leave
// the switch off; answers to questions and other short codes may use it.
#pragma once

#include "screen/attributes.h"
#include "screen/screen.h"
#include "ui/command_codes.h"
#include "ui/command_processor.h"
#include "ui/key_table.h"
#include "widgets/entry_key_table.h"
#include "widgets/entry_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brask {

// entryOptions: the upper 16 bits are the upper option word, the lower 16 bits the lower one.
using EntryOptions = std::uint32_t;
constexpr EntryOptions eoUpperCaseInput = 0x0200u << 16;
constexpr EntryOptions eoLowerCaseInput = 0x0400u << 16;
constexpr EntryOptions eoShowDefaultChoice = 0x4000u << 16;
// Lower word 0x2000: an edit begins with the cursor behind the text (off: on its first
// character).
constexpr EntryOptions eoCursorAtEnd = 0x2000;
constexpr EntryOptions kEntryDefaultOptions = eoCursorAtEnd;

constexpr EntryOptions entryOptionWords(std::uint16_t upper, std::uint16_t lower) {
    return static_cast<EntryOptions>(upper) << 16 | lower;
}

// Field switches.
using EntryFieldSwitches = std::uint16_t;
constexpr EntryFieldSwitches fsEndOnValidChoice = 0x0001; // a valid choice key ends as Enter

// Pairs of the widget colour set that prompts draw with.
constexpr int kPairPrompt = 6;         // the prompt of a field not being edited
constexpr int kPairSelectedPrompt = 7; // the prompt of the field being edited
constexpr int kPairField = 9;          // the entry area of a field not being edited
constexpr int kPairSelectedField = 10; // the entry area being edited

// The state all prompts share.
class LineEditor {
public:
    explicit LineEditor(Screen& screen);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    Screen& screen() { return screen_; }
    CommandProcessor& commandProcessor() { return processor_; }
    KeyTable& keyTable() { return table_; }

    bool insertMode() const { return insert_; }
    // Switches the mode and shows it: the cursor shape and the Insert bit of the shift flags.
    void setInsertMode(bool on);
    // Shows the mode without changing it (at the start of every edit).
    void showInsertMode();

    // Called for the help command (F1, both buttons).
    void setHelpHook(std::function<void()> hook) { helpHook_ = std::move(hook); }
    void requestHelp();

private:
    Screen& screen_;
    KeyTable table_;
    CommandProcessor processor_;
    bool insert_ = true;
    std::function<void()> helpHook_;
};

// Called with the reported code (the check's code plus 20000) and its message.
using EntryErrorProc = std::function<void(ErrorCode code, std::string_view message)>;

class EntryField {
public:
    // createEntryField: the defaults, a copy of the colour set, the beeping error procedure.
    EntryField(LineEditor& editor, const ColourSet& colours);

    void SetEntryOptions(EntryOptions options) { options_ |= options; }
    void ClearEntryOptions(EntryOptions options) { options_ &= ~options; }
    EntryOptions entryOptions() const { return options_; }
    void SetFieldSwitches(EntryFieldSwitches s) { switches_ |= s; }
    void ClearFieldSwitches(EntryFieldSwitches s) { switches_ &= static_cast<std::uint16_t>(~s); }
    EntryFieldSwitches fieldSwitches() const { return switches_; }
    void SetErrorProc(EntryErrorProc proc);
    // Positions given to the prompts count from the top left cell of the current window.
    void SetWindowRelative(bool on) { windowRelative_ = on; }
    void SetPadChar(char pad) { padChar_ = pad; }
    // Called with the text after every key that may have changed it while a text or number
    // field is edited (a dialog that shows what the text means follows the typing).
    void SetEditHook(std::function<void(const std::string& text)> hook) {
        editHook_ = std::move(hook);
    }

    // Draws the prompt at (row, column) and edits `value` in the area that follows it: at most
    // maxLength (1..255) characters, width cells shown (maxLength when 0 or larger). Esc leaves
    // `value` as it was; every other exit command stores the text. Returns the exit command.
    Command promptText(std::string_view prompt, int row, int column, int maxLength, int width,
                       std::string& value);
    // As promptText for a whole number shown in width cells; the text must be a number within
    // low..high (the whole 16-bit range when low equals high), else the error procedure is told
    // and editing goes on.
    Command promptNumber(std::string_view prompt, int row, int column, int width, int low, int high,
                         std::int16_t& value);
    // One character from `allowed`; Enter keeps the value shown, Esc stores nothing.
    Command promptChoice(std::string_view prompt, int row, int column, std::string_view allowed,
                         char& value);

    Command lastCommand() const { return lastCommand_; }
    ColourSet colours;

private:
    struct Area {
        int row = 1;
        int promptColumn = 1;
        int column = 1; // first cell of the entry area
        int width = 1;
    };
    struct NumberRange {
        int low = 0;
        int high = 0;
    };
    Area place(std::string_view prompt, int row, int column, int width) const;
    Command editLine(std::string_view prompt, const Area& area, EntryKind kind, EntryText& line,
                     const NumberRange& range, std::int16_t& number);
    bool finishLine(EntryKind kind, const EntryText& line, const NumberRange& range,
                    std::int16_t& number);
    void typeKey(EntryKind kind, EntryText& line, std::uint8_t ch);
    std::uint8_t convertCase(std::uint8_t ch) const;
    void drawLine(std::string_view prompt, const Area& area, const EntryText& line, int first,
                  bool selected);
    // Carries out one command of a choice field; true when it ends the edit (with `command`).
    bool choiceCommand(Command& command, KeyWord key, std::string_view allowed, char& shown,
                       char original);
    void drawChoice(std::string_view prompt, const Area& area, char value, bool selected);
    std::uint8_t attr(int pair) const;
    KeyWord readLiteral();
    Command readCommand(KeyWord& key);
    void reportError(ErrorCode code);

    LineEditor& editor_;
    EntryOptions options_ = kEntryDefaultOptions;
    EntryFieldSwitches switches_ = 0;
    Command lastCommand_ = CmdNone;
    EntryErrorProc errorProc_;
    std::function<void(const std::string&)> editHook_;
    bool windowRelative_ = false;
    char padChar_ = ' ';
};

} // namespace brask
