// The main menu object: its colours, options, markers, routines and command keys, and the
// Screen Lines switch.
#include "shell/menu_main.h"

#include "screen/screen.h"

namespace brask {

namespace {

constexpr KeyWord kAltX = 0x2D00;
constexpr Command kCmdExitProgram = 202;

} // namespace

AttrPair menuElementPair(std::span<const std::uint8_t> elementColours,
                         std::span<const std::uint8_t> elementMono, int k) {
    const std::size_t colourIndex = static_cast<std::size_t>(k);
    // From element 14 on, the mono index runs two ahead: k = 15 reads colour 15 and mono 17, while
    // k = 4 reads 4 in both.
    const std::size_t monoIndex = static_cast<std::size_t>(k >= 14 ? k + 2 : k);
    AttrPair pair;
    // An index past the end of either table leaves that half of the pair at its default.
    if (colourIndex < elementColours.size()) pair.colour = elementColours[colourIndex];
    if (monoIndex < elementMono.size()) pair.mono = elementMono[monoIndex];
    return pair;
}

MainMenuColours mainMenuColours(std::span<const std::uint8_t> elementColours,
                                std::span<const std::uint8_t> elementMono) {
    auto pair = [&](int k) { return menuElementPair(elementColours, elementMono, k); };
    return MainMenuColours{pair(2), pair(3), pair(4), pair(6), pair(7), pair(8)};
}

MainMenu::MainMenu(Screen& screen, const ColourSet& widgetColours)
    : Menu(screen, {1, 1, 80, 1}, widgetColours, MenuOrientation::Horizontal) {}

std::uint16_t MainMenu::build(const MainMenuSetup& setup) {
    optionsOn(0xEF);
    // runMenu may run Process again after a choice and calls closeMenu itself, so the choice is
    // not to close the menu.
    optionsOff(moCloseAfterChoice);
    addMainMenuItems(tree(), setup.colours);
    // The error routine sounds the bell for every failure and shows nothing.
    errorProc = [this](std::uint8_t, ErrorCode& code, std::string_view) {
        if (code != 0) screen().bell();
    };
    if (setup.values) {
        // Copied because setup is only borrowed for this call, while the routine runs at later
        // draws and asks for the current values each time.
        MainMenuValuesProvider values = setup.values;
        setItemTextRoutine([values](std::uint32_t id, std::string& text) {
            mainMenuItemText(id, text, values());
        });
    }
    if (setup.commands != nullptr) {
        CommandProcessor& processor = setup.commands->processor;
        processor.AddKey(kCmdExitProgram, 1, kAltX);
        processor.SetSecondaryTable(setup.shellKeys);
        processor.ClearCpOptions(cpSecondaryFirst);
        if (setup.showHelp) {
            auto help = setup.showHelp;
            processor.SetHelpProc(
                [help](std::uint8_t, CommandWindow&, std::uint16_t number) { help(number); });
        }
        // The menu is given a pointer into setup.commands, which therefore has to outlive its use
        // here.
        SetCommandProcessor(&processor);
    }
    return buildStatus();
}

// Refuses unless exactly one window is open, leaving extendedLines untouched. The incoming value
// of extendedLines is otherwise ignored, and true means the switch was tried, not that the mode
// changed.
bool toggleScreenLines(Screen& screen, int windowCount, bool& extendedLines, bool mouseEnabled) {
    if (windowCount != 1) return false;
    extendedLines = !screen.tallScreenActive();
    // The pointer stays hidden during the mode change and is shown again only when the mouse is
    // enabled.
    if (screen.mousePresent()) screen.hidePointer();
    screen.setTallScreen(extendedLines);
    // Read back so that the caller records the mode actually reached, not the one asked for.
    extendedLines = screen.tallScreenActive();
    if (screen.mousePresent() && mouseEnabled) screen.showPointer();
    return true;
}

} // namespace brask
