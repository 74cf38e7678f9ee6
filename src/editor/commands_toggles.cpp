// The setting commands: insert or overtype (with the cursor shape and the keyboard's own Insert
// state kept in step), auto-indent, word wrap, smart or fixed tabs, and the settings asked for
// by number (right margin, tab size, indentation level).
#include "editor/commands_support.h"

namespace brask {

bool TextEditor::DoSettingCommand(Command command) {
    switch (command) {
    case CmdToggleInsert:
        options ^= efInsert;
        ShowInsertState();
        break;
    case CmdToggleAutoIndent:
        options ^= efAutoIndent;
        break;
    case CmdToggleWordWrap:
        options ^= efWordWrap;
        break;
    case CmdToggleTabMode:
        options ^= efSmartTabs;
        break;
    case CmdSetRightMargin:
    case CmdSetTabSize:
    case CmdSetIndentLevel:
        doNumberCommand(*this, command);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace brask
