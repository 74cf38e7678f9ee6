// The main menu's command processor key by key: every entry of the menu key table, the added
// Alt-X, the shell keys found after the menu's own (F1 stays the menu's help key), the mouse
// buttons, and plain characters delivered for the hot letters.
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace brask {
namespace {

class MainMenuKeys : public MenuFixture {};

TEST_F(MainMenuKeys, EveryKeyGivesItsCommand) {
    constexpr KeyWord kHome = 0x4700, kEnd = 0x4F00;
    constexpr KeyWord kCtrlE = 0x1205, kCtrlW = 0x1117, kCtrlX = 0x2D18, kCtrlZ = 0x2C1A;
    constexpr KeyWord kCtrlS = 0x1F13, kCtrlD = 0x2004, kCtrlQ = 0x1011;
    constexpr KeyWord kCtrlR = 0x1312, kCtrlC = 0x2E03;
    struct Case {
        std::vector<KeyWord> keys;
        Command command;
    } const cases[] = {
        {{kKeyUp}, 12},        {{kKeyDown}, 13},      {{kKeyLeft}, 10},  {{kKeyRight}, 11},
        {{kKeyF1}, 31},        {{kHome}, 8},          {{kEnd}, 9},       {{kCtrlE}, 12},
        {{kCtrlW}, 12},        {{kCtrlX}, 13},        {{kCtrlZ}, 13},    {{kCtrlS}, 10},
        {{kCtrlD}, 11},        {{kKeyEscape}, 4},     {{kKeyReturn}, 3}, {{kCtrlQ, kCtrlR}, 8},
        {{kCtrlQ, kCtrlC}, 9}, {{kKeyAltXWord}, 202}, {{kKeyAltF}, 205}, {{kKeyAltE}, 212},
        {{0x3D00}, 213},                                               // F3
        {{0x7000}, 242},       {{0x6D00}, 249},       {{0x4000}, 235}, // Alt-F9, Alt-F6, F6
        {{letterKey('w')}, 1}, {{letterKey(' ')}, 1},
    };
    for (const Case& c : cases) {
        for (KeyWord key : c.keys)
            terminal.pushKey(key);
        KeyWord key = 0;
        EXPECT_EQ(commands.processor.GetCommand(key), c.command) << std::hex << c.keys.front();
    }
}

TEST_F(MainMenuKeys, MouseButtonsChooseCloseAndAskForHelp) {
    const std::pair<std::uint8_t, Command> cases[] = {
        {kButtonLeft, 6}, {kButtonRight, 4}, {kButtonLeft | kButtonRight, 31}};
    for (auto [buttons, command] : cases) {
        terminal.push(MouseEvent{buttons, 40, 20});
        terminal.push(MouseEvent{0, 40, 20});
        KeyWord key = 0;
        EXPECT_EQ(commands.processor.GetCommand(key), command) << int(buttons);
    }
}

} // namespace
} // namespace brask
