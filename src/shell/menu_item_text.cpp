// Shown values of the main menu's setting items and the labels of the external programs.
#include "shell/menu_item_text.h"

#include <algorithm>
#include <cstdio>

namespace brask {

namespace {

// Puts value into the characters just before the text's last one, keeping that last character.
void putBeforeLast(std::string& text, std::string_view value) {
    if (text.size() < value.size() + 1) return;
    text.replace(text.size() - 1 - value.size(), value.size(), value);
}

std::string threeDigits(int value) {
    if (value < 0) value = 0;
    if (value > 999) value = 999;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%3d", value);
    return buffer;
}

const char* yesNo(bool on) {
    return on ? "Yes" : " No";
}

} // namespace

std::string externalProgramLabel(std::string_view command) {
    std::string_view tail = command;
    if (tail.size() > 15) tail = tail.substr(tail.size() - 15);
    // The program's path is the command word, from the first character that is not a blank to
    // the next blank; "/" further on belongs to the arguments and is left alone.
    const std::size_t wordStart = std::min(tail.find_first_not_of(" \t"), tail.size());
    const std::size_t wordEnd = tail.find_first_of(" \t", wordStart);
    const std::string_view word = tail.substr(wordStart, wordEnd - wordStart);
    const std::size_t slash = word.rfind('/');
    if (slash != std::string_view::npos) {
        tail = tail.substr(wordStart + slash + 1);
        const std::size_t dot = tail.find('.');
        if (dot != std::string_view::npos) tail = tail.substr(0, dot);
    }
    return " " + std::string(tail);
}

void mainMenuItemText(std::uint32_t identifier, std::string& text, const MainMenuValues& values) {
    switch (identifier) {
    case 50:
        putBeforeLast(text, values.smartTabs ? "Smart" : "Fixed");
        break;
    case 51:
        putBeforeLast(text, threeDigits(values.tabSize));
        break;
    case 59:
        putBeforeLast(text, yesNo(values.wordWrap));
        break;
    case 58:
        putBeforeLast(text, threeDigits(values.rightMargin));
        break;
    case 52:
        putBeforeLast(text, values.tallScreen ? "43/50" : "   25");
        break;
    case 53:
        putBeforeLast(text, yesNo(values.makeBackups));
        break;
    case 61:
        putBeforeLast(text, yesNo(values.mouseEnabled));
        break;
    case 70:
    case 71:
    case 72:
        text = externalProgramLabel(values.externalPrograms[identifier - 70]);
        break;
    default:
        break;
    }
}

} // namespace brask
