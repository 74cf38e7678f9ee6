// A main menu built on a headless 80 x 25 screen for the menu tests: the delivered colours, the
// menus' command processor with the shell keys, recorded help requests, settings to show, and
// helpers to type keys, click and look at cells.
#pragma once

#include "config/exe_config_block.h"
#include "screen/headless_terminal.h"
#include "screen/screen.h"
#include "shell/menu_main.h"
#include "shell/shell_key_table.h"
#include "support/glyph_text.h"
#include "support/screen_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brask {

constexpr KeyWord kKeyUp = 0x4800, kKeyDown = 0x5000, kKeyLeft = 0x4B00, kKeyRight = 0x4D00;
constexpr KeyWord kKeyF1 = 0x3B00, kKeyEscape = 0x011B, kKeyReturn = 0x1C0D;
constexpr KeyWord kKeyAltF = 0x2100, kKeyAltE = 0x1200, kKeyAltXWord = 0x2D00;

inline KeyWord letterKey(char ch) {
    return static_cast<KeyWord>(static_cast<std::uint8_t>(ch));
}

class MenuFixture : public ::testing::Test {
protected:
    explicit MenuFixture(ScreenSize size = {})
        : block(liveExeConfigBlock()), terminal(size), screen(terminal, time), commands(screen),
          shellKeys(makeShellKeyTable()), menu(screen, block.widgetColours) {
        screen.detectScreen();
        // Something to cover, so that giving back the screen can be seen.
        screen.fillRect(1, 1, 80, screen.rows(), 'x', 0x02);
        MainMenuSetup setup;
        setup.colours = mainMenuColours(block.elementColours, block.elementMono);
        setup.commands = &commands;
        setup.shellKeys = &shellKeys;
        setup.showHelp = [this](std::uint16_t number) { helpNumbers.push_back(number); };
        setup.values = [this] { return values; };
        status = menu.build(setup);
        menu.disableItem(kMenuIdYourCode);
        menu.disableItem(kMenuIdOtherPrograms);
        commands.processor.SetCpOptions(cpMouse);
    }

    void type(std::initializer_list<KeyWord> keys) {
        for (KeyWord key : keys)
            terminal.pushKey(key);
    }
    void click(int column, int row) {
        terminal.push(MouseEvent{1, column, row});
        terminal.push(MouseEvent{0, column, row});
    }
    // Runs check the first time the script runs dry (the menu then waits for a key); what it
    // queues is read next.
    void onceIdle(std::function<void()> check) {
        idleCheck = std::move(check);
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (!idleCheck) return;
            auto run = std::move(idleCheck);
            idleCheck = nullptr;
            run();
        });
    }
    std::string row(int r) const { return rowGlyphs(screen.cells(), r); }
    // The glyphs of count cells from (r, c).
    std::string cells(int r, int c, int count) const {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += cellGlyphText(screen.cells().at(r, c + i).ch);
        return text;
    }
    std::uint8_t attrAt(int r, int c) const { return screen.cells().at(r, c).attr; }

    const ExeConfigBlock& block;
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen;
    MenuCommands commands;
    KeyTable shellKeys;
    MainMenu menu;
    MainMenuValues values;
    std::vector<std::uint16_t> helpNumbers;
    std::function<void()> idleCheck;
    std::uint16_t status = 0xFFFF;
};

} // namespace brask
