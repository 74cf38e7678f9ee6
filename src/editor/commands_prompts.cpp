// The number prompts: go to a line, and the right margin, tab size and indentation level. The
// answer is asked through the shell's line prompt with the current value as its default; an
// answer that is not a number in range reports "Invalid number" and is asked again.
#include "editor/commands_support.h"

#include <algorithm>
#include <string>

namespace brask {

namespace {

constexpr std::string_view kInvalidNumber = "Invalid number";
constexpr int kNumberLength = 10;

struct NumberPrompt {
    Command command;
    std::uint16_t id;
    std::string_view text;
};

constexpr NumberPrompt kPrompts[] = {
    {CmdGotoLine, 39000, "Line number: "},
    {CmdSetRightMargin, 39005, "Right margin: "},
    {CmdSetIndentLevel, 39006, "Indentation level: "},
    {CmdSetTabSize, 39007, "Tab size: "},
};

} // namespace

bool TextEditor::PromptNumber(std::uint16_t id, std::string_view prompt, long& value, long low,
                              long high) {
    std::string answer = std::to_string(value).substr(0, kNumberLength);
    for (;;) {
        if (!PromptString(id, prompt, false, true, kNumberLength, answer) || answer.empty())
            return false;
        std::optional<long> number = parseNumber(answer);
        if (number && *number >= low && *number <= high) {
            value = *number;
            return true;
        }
        GotError(kErrInvalidNumber, kInvalidNumber); // the rejected text is the next default
    }
}

bool doNumberCommand(TextEditor& e, Command command) {
    const NumberPrompt* p =
        std::find_if(std::begin(kPrompts), std::end(kPrompts),
                     [&](const NumberPrompt& q) { return q.command == command; });
    if (p == std::end(kPrompts)) return false;
    switch (command) {
    case CmdGotoLine: {
        long line = e.currentLine;
        if (e.PromptNumber(p->id, p->text, line, 1, 65535))
            e.GotoLine(static_cast<int>(std::min<long>(line, e.lineCount)), true);
        break;
    }
    case CmdSetRightMargin: {
        long margin = e.rightMargin;
        if (e.PromptNumber(p->id, p->text, margin, 1, e.maxLineLength))
            e.rightMargin = static_cast<std::uint8_t>(margin);
        break;
    }
    case CmdSetIndentLevel: {
        long level = e.indentLevel;
        if (e.PromptNumber(p->id, p->text, level, 1, 10)) e.SetIndentLevel(static_cast<int>(level));
        break;
    }
    default: {
        long size = e.tabSize;
        if (e.PromptNumber(p->id, p->text, size, 1, 10))
            e.tabSize = static_cast<std::uint8_t>(size);
        break;
    }
    }
    return true;
}

} // namespace brask
