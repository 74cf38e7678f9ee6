// The recent-files list at work: the pick-list menu, Last File, the switch of a window to
// another file, and BRASK.PIK read at start-up and written at shutdown.
#include "shell/file_commands.h"

#include "config/home_directory.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "shell/menu_engine.h"
#include "shell/menu_main.h"
#include "shell/prompts.h"

#include <algorithm>

namespace brask {

namespace {

constexpr MenuFrameChars kPickMenuFrame = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};
constexpr MenuOptions kPickMenuOn = 0x29;
constexpr MenuOptions kPickMenuOff = 0xD6;
constexpr int kPickMenuLeft = 6;
constexpr int kPickMenuTop = 7;
constexpr int kPickMenuMinWidth = 17;
constexpr int kPickMenuMaxRight = 77; // the frame and the shadow still fit on the screen

// An entry as the menu shows it: its bare name when it lies in the current directory.
std::string shownEntry(std::string_view name, std::string_view currentDir) {
    std::string dir = std::string(directoryPart(name));
    std::string here = std::string(currentDir);
    if (here.empty() || here.back() != '/') here += '/';
    return dir == here ? std::string(fileNamePart(name)) : std::string(name);
}

// Blanks and control characters taken off both ends.
std::string trimmed(std::string_view text) {
    auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    auto first = std::find_if(text.begin(), text.end(), keep);
    auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
}

void setPickMenuColours(AppContext& app, Menu& menu) {
    auto pair = [&app](int k) {
        return menuElementPair(app.block.elementColours, app.block.elementMono, k);
    };
    menu.setNormalAttr(pair(6));
    menu.setHighlightAttr(pair(7));
    menu.setHotLetterAttr(pair(8));
    menu.setFrameAttr(pair(6));
}

// The full name a file is listed under: the name it is found by, as the window that reads it
// shows it (prog.asm typed for PROG.ASM), so that the window's line is kept with its entry and
// one file never stands in the list twice.
std::string listedName(const std::string& name) {
    std::string full = fullPath(name);
    std::string found;
    return findExistingName(full, found) ? found : full;
}

} // namespace

PickMenuChoice pickMenu(AppContext& app) {
    const PickListRecord& list = app.pickList;
    std::string here;
    if (currentDirectory(here) != 0) here.clear();
    std::vector<std::string> texts;
    for (int k = 1; k <= list.pickCount; ++k)
        texts.push_back(shownEntry(list.name(k), here));
    texts.push_back("Load a File");
    int longest = 0;
    for (const std::string& t : texts)
        longest = std::max(longest, static_cast<int>(t.size()));
    const int width = std::max(kPickMenuMinWidth, longest + 2);
    const int right = std::min(kPickMenuLeft + width - 1, kPickMenuMaxRight);
    const int count = list.pickCount;
    Menu menu(app.screen, {kPickMenuLeft, kPickMenuTop, right, kPickMenuTop + count},
              app.widgetColours(), MenuOrientation::Vertical, kPickMenuFrame);
    menu.optionsOn(kPickMenuOn);
    menu.optionsOff(kPickMenuOff);
    setPickMenuColours(app, menu);
    for (int k = 1; k <= count + 1; ++k)
        menu.addItem(texts[static_cast<std::size_t>(k - 1)], k, 1, static_cast<std::uint32_t>(k));
    menu.errorProc = [&app](std::uint8_t, ErrorCode& code, std::string_view) {
        if (code != 0) app.screen.bell();
    };
    MenuCommands commands(app.screen);
    storedOn(app.block.mouseEnabled) ? commands.processor.SetCpOptions(cpMouse)
                                     : commands.processor.ClearCpOptions(cpMouse);
    menu.SetCommandProcessor(&commands.processor);
    menu.preselect(count >= 2 ? 2 : 1); // the file edited before this one
    menu.Process();
    const Command command = menu.lastCommand;
    const std::uint32_t chosen = menu.chosenIdentifier();
    menu.closeMenu();
    if (command != CmdMenuChoose || chosen < 1 || chosen > static_cast<std::uint32_t>(count + 1))
        return {};
    if (chosen == static_cast<std::uint32_t>(count + 1)) return {kPickLoadAFile, 0};
    return {std::string(list.name(static_cast<int>(chosen))), static_cast<int>(chosen)};
}

ErrorCode switchWindowToFile(AppContext& app, TextEditor& window, const std::string& name) {
    if (!window.fileName.empty())
        rememberLine(app.pickList, fullPath(window.fileName), window.currentLine);
    noteFile(app.pickList, listedName(name));
    long size = 0;
    window.ReadFile(name, size, kErrDosBase);
    ErrorCode error = window.GetLastError();
    if (error == 0) window.LoadLine(window.currentLine, true);
    return error;
}

void lastFileCommand(AppContext& app) {
    if (app.pickList.pickCount < 2) return;
    std::string name = trimmed(app.pickList.name(2));
    if (name.empty()) return;
    TextEditor& window = app.activeWindow();
    // Esc at the save question keeps the text and the file.
    if (!askSaveIfModified(app, window)) return;
    const int line = app.pickList.line(2);
    if (!window.fileName.empty())
        rememberLine(app.pickList, fullPath(window.fileName), window.currentLine);
    const std::string before = window.fileName;
    long size = 0;
    window.ReadFile(name, size, kErrDosBase);
    // A file that cannot be read leaves the window's text and name as they were (its message
    // has been shown): the cursor, the list and the last file stay with that text.
    if (window.fileName == before && fullPath(name) != fullPath(before)) return;
    if (window.GetLastError() == 0) {
        window.LoadLine(window.currentLine, true);
        window.GotoPosition(line, 1);
    }
    noteFile(app.pickList, listedName(name));
    app.lastFileName = name;
    app.state.leaveEditLoop = true;
}

void loadPickListAtStart(AppContext& app) {
    loadPickList(homeFileFor(app.config, kPickFileName), app.pickList);
    noteFile(app.pickList, listedName(app.lastFileName));
}

void savePickListAtShutdown(AppContext& app) {
    // The active window last: when both show one file, its line is the one kept.
    for (int number : {app.otherWindowNumber(), static_cast<int>(app.state.activeWindow)}) {
        if (!app.hasWindow(number) || app.window(number).fileName.empty()) continue;
        TextEditor& window = app.window(number);
        rememberLine(app.pickList, fullPath(window.fileName), window.currentLine);
    }
    // The directory is made only for a first list; an unchanged list is not written again.
    const std::string file = homeFileFor(app.config, kPickFileName);
    if (!fileExists(file)) prepareHomeDirectoryFor(app.config);
    savePickList(file, app.pickList);
}

} // namespace brask
