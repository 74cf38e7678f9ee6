// The field dialog loop.
#include "shell/field_dialog.h"

#include "shell/app_context.h"
#include "shell/prompts.h"
#include "widgets/entry_field.h"

#include <algorithm>

namespace brask {

namespace {

// Opens a framed box and steps through numbered one-line fields until the walk reports that it is
// done. Each turn edits the current field, passes the exit command to the dialog's afterEdit
// callback and lets stepFieldWalk turn that command into the next field number. Values are reached
// through the get and set callbacks, so an edit works on a copy that is stored on leaving. The
// cursor and the secondary key table belong to the caller and are put back before the return.
constexpr KeyWord kKeyDown = 0x5000;
constexpr int kPairDialogText = 6;

Command editField(AppContext& app, FieldDialog& dialog, int number) {
    DialogField& field = dialog.fields[static_cast<std::size_t>(number - 1)];
    EntryField entry(*app.lineEditor, app.widgetColours());
    field.upperCase ? entry.SetEntryOptions(eoUpperCaseInput)
                    : entry.ClearEntryOptions(eoUpperCaseInput);
    const std::string held = field.get ? field.get() : std::string();
    // A field that was only passed over keeps its value whole: a stored value longer than the
    // field takes (an options file written elsewhere) is not cut short by opening the dialog.
    bool changed = false;
    // The comparison is with the value read on entry, so typing a letter and deleting it again
    // counts as no change.
    entry.SetEditHook([&dialog, &changed, &held, number](const std::string& text) {
        changed = text != held;
        if (dialog.editing) dialog.editing(number, text);
    });
    std::string value = held;
    Command exit = entry.promptText(field.prompt, field.row, field.column, field.maxLength,
                                    field.width, value);
    if (exit != CmdQuit && changed && field.set) field.set(value);
    return exit;
}

} // namespace

// With 3 fields the extra place is 4: Enter on field 3 leads there, and the next call with the
// same Enter sets done. Down goes from 4 to 1, and Up from field 1 passes through 4 to field 3.
void stepFieldWalk(FieldWalk& walk, int fieldCount, Command exit) {
    const int past = fieldCount + 1; // the place after the last field
    switch (exit) {
    case CmdNewLine:
        if (walk.current == past)
            walk.done = true;
        else
            ++walk.current;
        break;
    case CmdDown:
        walk.current = walk.current >= past ? 1 : walk.current + 1;
        break;
    case CmdUp:
        walk.current = walk.current <= 1 ? past : walk.current - 1;
        break;
    case CmdQuit:
        walk.done = true;
        break;
    default:
        break; // the same field is edited again
    }
}

bool runFieldDialog(AppContext& app, FieldDialog& dialog) {
    Screen& screen = app.screen;
    const CursorState cursor = screen.saveCursor();
    std::unique_ptr<ScreenWindow> box = popupBox(app, dialog.interior, dialog.title);
    if (!box) return false;
    if (dialog.drawTexts) dialog.drawTexts();
    CommandProcessor& processor = app.lineEditor->commandProcessor();
    KeyTable* previousKeys = processor.secondaryTable();
    if (dialog.extraKeys) processor.SetSecondaryTable(dialog.extraKeys);
    const int count = static_cast<int>(dialog.fields.size());
    // Queued only once the box exists, so a failed opening leaves no stray keys behind. With 3
    // fields, three Downs lead from 1 to 4, and the turn without an edit repeats the last Down to
    // reach 1.
    for (int i = 0; i < count; ++i)
        screen.pushKey(kKeyDown);
    FieldWalk walk;
    Command exit = CmdNone;
    while (!walk.done) {
        // The place after the last field runs no edit: it passes on the command that led there.
        if (walk.current <= count) {
            exit = editField(app, dialog, walk.current);
            if (dialog.afterEdit) dialog.afterEdit(walk.current, exit);
        }
        stepFieldWalk(walk, count, exit);
    }
    processor.SetSecondaryTable(previousKeys);
    closePopupBox(box);
    screen.restoreCursor(cursor);
    return true;
}

void drawDialogField(AppContext& app, const DialogField& field) {
    Screen& screen = app.screen;
    const ColourSet& colours = app.widgetColours();
    screen.writeText(field.prompt, field.row, field.column, screen.pickAttr(colours[kPairPrompt]));
    const int column = field.column + static_cast<int>(field.prompt.size());
    // On an 80-column screen an entry area starting at column 70 gets at most 11 cells, columns 70
    // to 80. The resize below pads or cuts the value to this width.
    const int width = std::max(1, std::min(field.width, screen.columns() - column + 1));
    std::string shown = field.get ? field.get() : std::string();
    shown.resize(static_cast<std::size_t>(width), ' ');
    screen.writeText(shown, field.row, column, screen.pickAttr(colours[kPairField]));
}

void drawDialogText(AppContext& app, std::string_view text, int row, int column) {
    app.screen.writeText(text, row, column,
                         app.screen.pickAttr(app.widgetColours()[kPairDialogText]));
}

} // namespace brask
