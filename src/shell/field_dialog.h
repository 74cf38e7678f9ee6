// The field dialogs of the Options and Run menus (SET DIRECTORIES, SET UP, EXTERNAL PROGRAMS): a
// framed box with fixed help texts and a numbered list of one-line fields that the user walks
// with Enter, Down and Up. On opening, one Down key per field is put into the keyboard buffer,
// so the first passes show every field with its value and bring the cursor back to field 1
// before the user types anything.
#pragma once

#include "screen/screen.h"
#include "ui/command_codes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

struct AppContext;
class KeyTable;

struct DialogField {
    std::string_view prompt;
    int row = 1;
    int column = 1; // of the prompt; the entry area follows it
    int maxLength = 1;
    int width = 1;
    bool upperCase = false; // typed letters become capitals
    // The variable the field edits: read when the field is entered, written when it is left
    // with anything but Esc.
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

struct FieldDialog {
    WindowRect interior;
    std::string_view title;
    std::vector<DialogField> fields;
    // Draws the fixed texts once the box is open.
    std::function<void()> drawTexts;
    // Further keys of the dialog, looked up after the line editor's own (nullptr: none).
    KeyTable* extraKeys = nullptr;
    // Called after every edit of field `number` (1-based) with its exit command; a command the
    // walk does not know makes the field be edited again.
    std::function<void(int number, Command exit)> afterEdit;
    // Called while field `number` is edited, after every key, with the text as it stands.
    std::function<void(int number, const std::string& text)> editing;
};

// The walk of the fields, from the current field and the exit command of its edit, to the next
// current field: Enter and Down go on, Up goes back, both wrapping through the place after the
// last field (count + 1), where Enter ends the dialog; Esc ends it; other commands stay.
struct FieldWalk {
    int current = 1;
    bool done = false;
};
void stepFieldWalk(FieldWalk& walk, int fieldCount, Command exit);

// Opens the box, walks the fields until done and closes the box. Nothing is written to disk.
// False when the box could not be made (nothing was changed).
bool runFieldDialog(AppContext& app, FieldDialog& dialog);

// Draws a field that is not being edited: its prompt and its value in the entry area.
void drawDialogField(AppContext& app, const DialogField& field);

// The fixed help texts of the dialogs use widget colour pair 6.
void drawDialogText(AppContext& app, std::string_view text, int row, int column);

} // namespace brask
