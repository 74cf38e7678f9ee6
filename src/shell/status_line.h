// The status line of the editor windows: the line built from a window's state, and the routine
// the editor engine calls to show it on the status row of the active window.
#pragma once

#include "shell/app_context.h"

#include <string>
#include <string_view>

namespace brask {

constexpr int kStatusLineWidth = 78;
// Element pair of the status line's colour.
constexpr int kStatusLineElement = 17;

// What the status line shows of one window.
struct StatusFields {
    std::string_view fileName; // the whole name; the line shows its file-name part
    int line = 1;
    int column = 1;
    bool insert = true;
    bool smartTabs = false;
    bool autoIndent = true;
    bool modified = false;
    bool wordWrap = false;
};

// The 78 characters: "Line:" at 4, the line number at 10, "Col:" at 16, the column at 21, the
// mode words at 27, 35 and 42, the name (at most 18 characters) at 52, "W" at 68, "*" at 70.
std::string statusLineText(const StatusFields& fields);

StatusFields statusFieldsOf(TextEditor& window);

// The row above the active window's interior.
int promptRow(AppContext& app);

// Shows window W's status on the status row of the active window.
void statusRoutine(AppContext& app, TextEditor& window);

} // namespace brask
