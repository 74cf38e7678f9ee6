// The dialogs of the Options and Run menus that edit the options record and the external program
// commands of the settings block (SET DIRECTORIES, SET UP, EXTERNAL PROGRAMS), and the two number
// prompts of the Editor Options pull-down (Tab Size, Right Margin). They change the record and
// the block in memory; the options file and the program file take the values at shutdown or by
// Write Options File.
#pragma once

#include "config/stored_string.h"
#include "shell/field_dialog.h"

#include <string>

namespace brask {

struct AppContext;

// A field that edits a stored string of the records in place.
template <std::size_t N>
DialogField storedField(std::string_view prompt, int row, int column, int maxLength, int width,
                        StoredString<N>& stored, bool upperCase = false) {
    DialogField field;
    field.prompt = prompt;
    field.row = row;
    field.column = column;
    field.maxLength = maxLength;
    field.width = width;
    field.upperCase = upperCase;
    field.get = [&stored] { return std::string(stored.view()); };
    field.set = [&stored](const std::string& text) { stored.set(text); };
    return field;
}

// Options, Directories: the four directories and the default extension (in capitals).
void SetDirectoriesDialog(AppContext& app);

// Run, Edit Programs: the command lines of the three external programs.
void ExternalProgramsDialog(AppContext& app);

// Options, Compiler/Assembler: the tool names, the four error markers and the permanent
// parameters, with the marker presets and the live marker test (set_up_dialog.cpp).
void SetUpDialog(AppContext& app);

// Editor Options, Tab Size and Right Margin: a number for the active window, taken when the field
// ends with Enter and the number is above 0. A right margin above 255 is taken as 255, the widest
// a window keeps.
void TabSizePrompt(AppContext& app);
void RightMarginPrompt(AppContext& app);

} // namespace brask
