// The texts the main menu shows for its setting items and its three external programs: the
// current value put into the item's text each time the item is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brask {

// The current settings the main menu shows. The shell fills it from the active window, the
// options record and the settings block each time an item is drawn.
struct MainMenuValues {
    bool smartTabs = false;
    int tabSize = 8;
    bool wordWrap = false;
    int rightMargin = 70;
    bool tallScreen = false;
    bool makeBackups = true;
    bool mouseEnabled = true;
    std::array<std::string, 3> externalPrograms{"DIR", "FORMAT A:", "FORMAT B:"};
};

using MainMenuValuesProvider = std::function<MainMenuValues()>;

// Replaces the shown part of the text of item identifier (the text as prepared for drawing: in a
// pull-down the stored text with one blank in front); other items are left as they are.
void mainMenuItemText(std::uint32_t identifier, std::string& text, const MainMenuValues& values);

// The short name an external program command is shown under: its last 15 characters; when the
// command word holds a path, only the program's name, cut before its first "."; a blank in front.
std::string externalProgramLabel(std::string_view command);

} // namespace brask
