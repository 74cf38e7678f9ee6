// SET DIRECTORIES, EXTERNAL PROGRAMS and the number prompts.
#include "shell/setup_dialogs.h"

#include "shell/app_context.h"
#include "shell/prompts.h"
#include "widgets/entry_field.h"

#include <algorithm>

namespace brask {

namespace {

// One number field in a box of one row; the value is taken on Enter when above 0.
struct NumberPrompt {
    WindowRect interior;
    std::string_view prompt;
    int column;
    int width;
    int high;
};

bool runNumberPrompt(AppContext& app, const NumberPrompt& p, int& value) {
    Screen& screen = app.screen;
    const CursorState cursor = screen.saveCursor();
    std::unique_ptr<ScreenWindow> box = popupBox(app, p.interior, "");
    if (!box) return false;
    EntryField field(*app.lineEditor, app.widgetColours());
    std::int16_t number = static_cast<std::int16_t>(value);
    Command exit =
        field.promptNumber(p.prompt, p.interior.top, p.column, p.width, 0, p.high, number);
    closePopupBox(box);
    screen.restoreCursor(cursor);
    if (exit != CmdNewLine || number <= 0) return false;
    value = number;
    return true;
}

} // namespace

void SetDirectoriesDialog(AppContext& app) {
    ConfigRecord& c = app.config;
    FieldDialog dialog;
    dialog.interior = {10, 11, 70, 16};
    dialog.title = " SET DIRECTORIES \xB3 <ESC> To Exit ";
    dialog.fields = {
        storedField(" BRASK Directory     : ", 12, 11, 65, 35, c.homeDir),
        storedField(" Assembler Directory : ", 13, 11, 65, 35, c.assemblerDir),
        storedField(" Linker Directory    : ", 14, 11, 65, 35, c.linkerDir),
        storedField(" Debugger Directory  : ", 15, 11, 65, 35, c.debuggerDir),
        // Every field keeps its case, the extension too: it becomes part of the names of new
        // files, and on Linux "prog.C" is not "prog.c" (a compiler takes it for C++).
        storedField(" Default File Ext.   : ", 16, 11, 3, 3, c.defaultExt),
    };
    runFieldDialog(app, dialog);
}

void ExternalProgramsDialog(AppContext& app) {
    ExeConfigBlock& b = app.block;
    FieldDialog dialog;
    dialog.interior = {10, 11, 70, 16};
    dialog.title = " EXTERNAL PROGRAMS \xB3 <ESC> To Exit ";
    dialog.drawTexts = [&app] {
        drawDialogText(app, "Enter the full PATH & NAME of each program you wish to run", 16, 11);
    };
    dialog.fields = {
        storedField(" External Program 1 : ", 12, 11, 85, 35, b.externalProgram1),
        storedField(" External Program 2 : ", 13, 11, 85, 35, b.externalProgram2),
        storedField(" External Program 3 : ", 14, 11, 85, 35, b.externalProgram3),
    };
    runFieldDialog(app, dialog);
}

void TabSizePrompt(AppContext& app) {
    TextEditor& window = app.activeWindow();
    int value = window.tabSize;
    if (runNumberPrompt(app, {{60, 13, 74, 13}, " Tab Size: ", 61, 2, 99}, value)) {
        window.tabSize = static_cast<std::uint8_t>(value);
        window.UpdateStatus();
    }
}

void RightMarginPrompt(AppContext& app) {
    TextEditor& window = app.activeWindow();
    int value = window.rightMargin;
    if (runNumberPrompt(app, {{50, 13, 74, 13}, " Right Margin Size: ", 51, 3, 999}, value)) {
        window.SetRightMargin(value); // at most the longest line
        window.UpdateStatus();
    }
}

} // namespace brask
