// The menu loop, the item dispatch and the ways into the menu from the edit loop.
#include "shell/menu_loop.h"

#include "screen/screen.h"
#include "shell/menu_main.h"

#include <algorithm>
#include <array>

namespace brask {

namespace {

// Items that keep the user in the menu, and items that make the edit loop start afresh.
constexpr std::array<std::uint32_t, 18> kStayItems = {7,  13, 14, 25, 18, 31, 73,  210, 28,
                                                      50, 51, 59, 58, 53, 61, 211, 35,  36};
constexpr std::array<std::uint32_t, 4> kLeaveItems = {52, 55, 56, 57};

constexpr MenuShortcut kShortcuts[] = {
    {CmdCompileKey, kKeyAltC, 'C'},   {CmdLinkKey, kKeyAltL, 'L'},
    {CmdNextErrorKey, kKeyAltD, 'N'}, {CmdPrevErrorKey, kKeyAltD, 'P'},
    {CmdRunKey, kKeyAltR, 'R'},       {CmdShowErrorsKey, kKeyAltD, 'S'},
    {CmdFileInfoKey, kKeyAltC, 'I'},
};

// The switches that follow the settings: Tab Size is disabled while the active window has
// smart tabs, and the menu reads the mouse while it is enabled. Set on opening and again before
// every process, since Tabs and Mouse Enabled change them while the user stays in the menu.
void followSettings(MenuLoop& loop) {
    if (loop.activeSmartTabs && loop.activeSmartTabs())
        loop.menu.disableItem(kMenuIdTabSize);
    else
        loop.menu.enableItem(kMenuIdTabSize);
    bool mouse = loop.mouseEnabled && loop.mouseEnabled();
    loop.screen.setMouseReporting(mouse);
    if (mouse)
        loop.processor.SetCpOptions(cpMouse);
    else
        loop.processor.ClearCpOptions(cpMouse);
}

// What the loop does with the command one process ended with.
void afterProcess(MenuLoop& loop, Command command) {
    ShellState& state = loop.state;
    Screen& screen = loop.screen;
    if (command == CmdMenuEdit) screen.pushKey(kKeyEnter); // so that "Edit" is chosen
    if (command == CmdNewLine) {
        dispatchMenuItem(loop, loop.menu.chosenIdentifier());
    } else if (command == CmdExitProgram) {
        state.quitRequested = true;
    } else if (command >= CmdMenuFile && command <= CmdMenuEdit) {
        loop.menu.preselect(command);
        state.stayInMenu = true;
    } else if (command == CmdLoadFile || command == CmdPickFile) {
        loop.menu.preselect(command == CmdLoadFile ? kMenuIdLoad : kMenuIdPick);
        state.stayInMenu = true;
        screen.pushKey(kKeyEnter);
    } else if (command == CmdLastFile) {
        screen.pushKey(kKeyAltF6); // the menu closes; the edit loop then gets Last File
    }
}

} // namespace

MenuItemExit menuItemExit(std::uint32_t identifier) {
    if (std::find(kStayItems.begin(), kStayItems.end(), identifier) != kStayItems.end())
        return MenuItemExit::Stay;
    if (std::find(kLeaveItems.begin(), kLeaveItems.end(), identifier) != kLeaveItems.end())
        return MenuItemExit::Leave;
    return MenuItemExit::Close;
}

void addBasicMenuActions(MenuLoop& loop, std::uint8_t& extendedLines) {
    Screen& screen = loop.screen;
    ShellState& state = loop.state;
    loop.actions[kMenuIdSave] = [&screen] { screen.pushKey(kKeyF2); };
    loop.actions[62] = [&screen] { screen.pushKey(kKeyAltF6); };
    loop.actions[9] = [&state] { state.quitRequested = true; };
    loop.actions[kMenuIdEdit] = [] {};
    auto mouseEnabled = loop.mouseEnabled;
    loop.actions[kMenuIdScreenLines] = [&screen, &state, &extendedLines, mouseEnabled] {
        bool lines = extendedLines != 0;
        toggleScreenLines(screen, state.windowCount, lines, mouseEnabled && mouseEnabled());
        extendedLines = lines ? 1 : 0;
    };
}

void dispatchMenuItem(MenuLoop& loop, std::uint32_t identifier) {
    const MenuItemExit exit = menuItemExit(identifier);
    if (exit == MenuItemExit::Stay) loop.state.stayInMenu = true;
    auto found = loop.actions.find(identifier);
    if (found != loop.actions.end() && found->second) found->second();
    if (exit == MenuItemExit::Leave) loop.state.leaveEditLoop = true;
}

void runMenu(MenuLoop& loop, std::uint32_t preselect, bool pressEnter) {
    Screen& screen = loop.screen;
    ShellState& state = loop.state;
    screen.setCursorShape(CursorKind::Hidden);
    state.clockPaused = true;
    loop.menu.drawMenu();
    if (preselect > 0) loop.menu.preselect(preselect);
    if (pressEnter) screen.pushKey(kKeyEnter);
    // The two labels of the Run pull-down can never be chosen.
    loop.menu.disableItem(kMenuIdYourCode);
    loop.menu.disableItem(kMenuIdOtherPrograms);
    do {
        followSettings(loop);
        loop.menu.Process();
        state.stayInMenu = false;
        afterProcess(loop, loop.menu.lastCommand);
        // A terminal that went away reads as Esc; nothing may keep the menu open then.
    } while (state.stayInMenu && !screen.hungUp());
    loop.menu.closeMenu();
    state.clockPaused = false;
}

std::optional<MenuRequest> menuRequestFor(Command command) {
    if (command == CmdMenuBar) return MenuRequest{0, false};
    if (command >= CmdMenuFile && command <= CmdMenuEdit) return MenuRequest{command, false};
    if (command == CmdLoadFile) return MenuRequest{kMenuIdLoad, true};
    if (command == CmdPickFile) return MenuRequest{kMenuIdPick, true};
    if (command == CmdOsShell) return MenuRequest{kMenuIdOperSystem, true};
    return std::nullopt;
}

MenuRequest menuBarClick(int column) {
    // The word as the closed line shows it and the cell either side of it.
    for (const MenuBarEntry& entry : menuBarEntries()) {
        int first = entry.closedColumn - 1;
        int last = entry.closedColumn + static_cast<int>(entry.text.size());
        if (column >= first && column <= last) return MenuRequest{entry.opens, false};
    }
    return MenuRequest{0, false};
}

MenuRequest keyHelpLineClick(int column) {
    struct Spot {
        int first, last;
        std::uint32_t id;
    } constexpr spots[] = {{1, 7, 0}, {10, 16, 3}, {19, 24, 205}, {28, 36, 55}, {39, 45, 1}};
    for (const Spot& s : spots)
        if (column >= s.first && column <= s.last) return MenuRequest{s.id, true};
    return MenuRequest{0, true};
}

const MenuShortcut* findMenuShortcut(Command command) {
    for (const MenuShortcut& s : kShortcuts)
        if (s.command == command) return &s;
    return nullptr;
}

bool stuffMenuShortcut(Screen& screen, Command command) {
    const MenuShortcut* shortcut = findMenuShortcut(command);
    if (shortcut == nullptr) return false;
    screen.pushKey(shortcut->menuKey);
    screen.pushKey(shortcut->letter);
    return true;
}

} // namespace brask
