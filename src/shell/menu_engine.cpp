// The menu engine: the menu key table, the command loop of an open menu, and the drawing of its
// levels (the bar or list as the menu's own window, each open pull-down as a framed window with a
// shadow and its separators, saving the screen under it).
#include "shell/menu_engine.h"

#include <algorithm>

namespace brask {

namespace {

// Up, Down, Left, Right, F1, Home, End; Ctrl-E, Ctrl-W, Ctrl-X, Ctrl-Z, Ctrl-S, Ctrl-D; Esc,
// Enter; Ctrl-Q Ctrl-R, Ctrl-Q Ctrl-C; the left, right and both mouse buttons.
constexpr std::uint8_t kMenuKeyImage[] = {
    3,  0, 0x48, 12,   3,  0,    0x50, 13,   3,    0,    0x4B, 10,   3,    0,    0x4D,
    11, 3, 0,    0x3B, 31, 3,    0,    0x47, 8,    3,    0,    0x4F, 9,    2,    0x05,
    12, 2, 0x17, 12,   2,  0x18, 13,   2,    0x1A, 13,   2,    0x13, 10,   2,    0x04,
    11, 2, 0x1B, 4,    2,  0x0D, 3,    3,    0x11, 0x12, 8,    3,    0x11, 0x03, 9,
    3,  0, 0xEF, 6,    3,  0,    0xEE, 4,    3,    0,    0xED, 31,   0,
};

std::uint8_t attrOf(const Screen& screen, AttrPair pair) {
    return screen.pickAttr(pair);
}

WindowRect toWindowRect(const MenuRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

KeyTable makeMenuKeyTable() {
    return KeyTable(std::span<const std::uint8_t>(kMenuKeyImage), kMenuKeyTableCapacity);
}

KeyProcs screenKeyboardProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyWord(); }, [&screen] { return screen.keyWaiting(); }};
}

KeyProcs screenMouseProcs(Screen& screen) {
    return {[&screen] { return screen.readKeyOrClick(); },
            [&screen] { return screen.keyWaiting() || screen.mouse().clickReady(); }};
}

MenuCommands::MenuCommands(Screen& screen)
    : table(makeMenuKeyTable()),
      processor(table, screenKeyboardProcs(screen), screenMouseProcs(screen)) {}

// --- Building ---------------------------------------------------------------------------------

namespace {

// A menu's own window is framed (one cell around its interior) when its top level has a frame.
std::uint32_t rootOptions(const MenuFrameChars& frame) {
    const bool framed =
        std::any_of(frame.begin(), frame.end(), [](std::uint8_t c) { return c != 255; });
    return kWinClear | (framed ? kWinFramed : 0);
}

// A new level's colours: widget pairs 0, 20, 22 and 21 and the frame colour of its window.
MenuColours startColours(const ColourSet& colours) {
    return MenuColours{colours[0], colours[20], colours[22], colours[21], colours[kPairFrame]};
}

} // namespace

Menu::Menu(Screen& screen, const MenuRect& rect, const ColourSet& colours,
           MenuOrientation orientation, const MenuFrameChars& frame)
    : CommandWindow(screen, toWindowRect(rect), colours, rootOptions(frame), kSourceMenu),
      tree_(rect, orientation, startColours(colours)), navigator_(tree_, *this) {
    tree_.setPullDownDefaults(startColours(colours));
    tree_.root().frameChars = frame;
    if (rootOptions(frame) & kWinFramed) SetFrameChars(frame);
    if (createError() != 0) GotError(createError());
}

void Menu::fitToItems() {
    MenuLevel& root = tree_.root();
    if (root.horizontal() || root.items.empty()) return;
    int rows = 0;
    int width = 0;
    for (const MenuItem& item : root.items) {
        rows = std::max(rows, item.place);
        width = std::max(width, static_cast<int>(item.text.size()) + 2);
    }
    root.interior.right = std::min(root.interior.left + width - 1, 80);
    root.interior.bottom = root.interior.top + rows - 1;
    SetWindowOptions(kWinResizable);
    SetInterior(toWindowRect(root.interior));
    ClearWindowOptions(kWinResizable);
}

Menu::~Menu() {
    // Pull-downs go first so that each gives back the screen in the order they were drawn.
    navigator_.closeAllPullDowns();
    pullDowns_.clear();
}

void Menu::addItem(std::string_view text, int place, int hotPosition, std::uint32_t identifier,
                   std::string_view helpLine) {
    tree_.addItem(text, place, hotPosition, identifier, helpLine);
    reportBuildError();
}

void Menu::addPullDown(const MenuRect& interior, MenuOrientation orientation,
                       const MenuFrameChars& frame) {
    tree_.addPullDown(interior, orientation, frame);
    reportBuildError();
}

void Menu::addSeparator(std::uint8_t left, std::uint8_t fill, std::uint8_t right, int row) {
    tree_.addSeparator(left, fill, right, row);
    reportBuildError();
}

void Menu::endItems() {
    tree_.endItems();
    reportBuildError();
}

void Menu::reportBuildError() {
    if (tree_.status() == 0 || buildErrorReported_) return;
    buildErrorReported_ = true;
    GotError(tree_.status(), tree_.statusMessage());
}

std::uint16_t Menu::buildStatus() {
    reportBuildError();
    return tree_.status();
}

void Menu::setDisabled(std::uint32_t identifier, bool disabled) {
    auto path = tree_.pathTo(identifier);
    if (path.empty()) return;
    MenuLevel& level = *path.back().level;
    level.items[static_cast<std::size_t>(path.back().index)].disabled = disabled;
    redrawItem(level, path.back().index);
}

bool Menu::itemDisabled(std::uint32_t identifier) {
    const MenuItem* item = tree_.find(identifier);
    return item != nullptr && item->disabled;
}

// --- Running ----------------------------------------------------------------------------------

bool Menu::preselect(std::uint32_t identifier) {
    return navigator_.preselect(identifier);
}

void Menu::Process() {
    if (buildStatus() != 0) {
        lastCommand = CmdError;
        return;
    }
    if (commandProcessor == nullptr) {
        GotError(kErrNoCommandProcessor);
        lastCommand = CmdError;
        return;
    }
    navigator_.setHelpNumber(helpIndex); // asked for when help is not per item
    drawMenu();
    // The open levels reach the terminal before the first key is read, also when that key is
    // already waiting (a shortcut stuffed the menu's keys), so the pull-down is seen to open.
    screen().flush();
    for (;;) {
        GetNextCommand();
        const MenuStep step = navigator_.handle(lastCommand, lastKey, screen().pointerColumn(),
                                                screen().pointerRow());
        if (step.kind == MenuStep::Help) {
            RequestHelp(
                static_cast<std::uint16_t>(std::min<std::uint32_t>(step.helpNumber, 0xFFFF)));
        } else if (step.kind == MenuStep::End) {
            lastCommand = step.command;
            return;
        }
    }
}

void Menu::closeMenu() {
    navigator_.closeAllPullDowns();
    pullDowns_.clear();
    if (onScreen_) Erase();
    onScreen_ = false;
}

// --- Drawing ----------------------------------------------------------------------------------

bool Menu::levelShown(const MenuLevel& level) const {
    if (!onScreen_) return false;
    if (&level == &tree_.root()) return true;
    auto found = pullDowns_.find(&level);
    return found != pullDowns_.end() && found->second->onScreen();
}

void Menu::drawMenu() {
    navigator_.settle();
    MenuLevel& root = tree_.root();
    if (!onScreen_) {
        textColour = root.colours.normal;
        frame().frameColour = root.colours.frame;
        alternateFrame().frameColour = root.colours.frame;
        if (!Draw()) {
            GotError(GetStatus());
            return;
        }
        onScreen_ = true;
    }
    // Levels already on screen get their frames again as well as their items, outer ones
    // first: an item that keeps the user in the menu may have written over them (a window's
    // status line, a message on its status row).
    for (MenuLevel* level : navigator_.openLevels()) {
        if (!levelShown(*level)) {
            openLevel(*level);
            continue;
        }
        auto found = pullDowns_.find(level);
        if (found != pullDowns_.end()) found->second->activeFrame().Draw();
        drawLevel(*level);
    }
}

void Menu::openLevel(MenuLevel& level) {
    if (!onScreen_ || &level == &tree_.root()) return;
    auto window = std::make_unique<ScreenWindow>(screen(), toWindowRect(level.interior), colours(),
                                                 kWinFramed | kWinClear);
    window->SetFrameChars(level.frameChars);
    window->textColour = level.colours.normal;
    WindowFrame& frame = window->frame();
    frame.frameColour = level.colours.frame;
    frame.shadowColour = colours()[kPairShadow];
    for (const MenuSeparator& sep : level.separators)
        frame.AddSpanHeader(posTopSide, sep.row, sep.left, sep.fill, sep.right,
                            level.colours.frame);
    frame.AddShadow();
    if (window->createError() != 0 || !window->Draw()) {
        GotError(window->createError() != 0 ? window->createError() : window->GetStatus());
        return;
    }
    pullDowns_[&level] = std::move(window);
    drawLevel(level);
}

void Menu::closeLevel(MenuLevel& level) {
    auto found = pullDowns_.find(&level);
    if (found == pullDowns_.end()) return;
    found->second->Erase();
    pullDowns_.erase(found);
}

void Menu::redrawItem(MenuLevel& level, int index) {
    if (levelShown(level)) paintItem(level, index);
}

void Menu::drawLevel(MenuLevel& level) {
    for (int i = 0; i < static_cast<int>(level.items.size()); ++i)
        paintItem(level, i);
}

std::string Menu::shownText(const MenuLevel& level, int index) const {
    const MenuItem& item = level.items[static_cast<std::size_t>(index)];
    const bool highlighted = index == level.current;
    std::string text = item.text;
    if (!level.beforeMarker.empty())
        text.insert(0,
                    highlighted ? level.beforeMarker : std::string(level.beforeMarker.size(), ' '));
    if (!level.afterMarker.empty())
        text += highlighted ? level.afterMarker : std::string(level.afterMarker.size(), ' ');
    const std::size_t width = static_cast<std::size_t>(std::max(level.interior.width(), 1));
    if (!level.horizontal()) {
        text.insert(0, 1, ' ');
        if (text.size() < width - 1) text.resize(width - 1, ' ');
    }
    if (itemText_) itemText_(item.identifier, text);
    if (!level.horizontal()) text.resize(width, ' ');
    return text;
}

void Menu::paintItem(const MenuLevel& level, int index) {
    if (index < 0 || index >= static_cast<int>(level.items.size())) return;
    const MenuItem& item = level.items[static_cast<std::size_t>(index)];
    std::string text = shownText(level, index);
    int row = level.interior.top + item.place - 1;
    int column = level.interior.left;
    if (level.horizontal()) {
        row = level.interior.top;
        column = item.place;
    }
    // Nothing is written outside the level: not over its frame, not past the screen edge.
    if (row < level.interior.top || row > level.interior.bottom) return;
    const int room = level.interior.right - column + 1;
    if (room <= 0) return;
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));

    const bool highlighted = index == level.current;
    AttrPair pair = highlighted     ? level.colours.highlighted
                    : item.disabled ? level.colours.disabled
                                    : level.colours.normal;
    screen().writeText(text, row, column, attrOf(screen(), pair));
    if (highlighted || item.disabled || item.hotPosition < 1) return;
    const int hot = item.hotPosition - 1 + static_cast<int>(level.beforeMarker.size()) +
                    (level.horizontal() ? 0 : 1);
    if (hot < static_cast<int>(text.size()))
        screen().writeText(std::string_view(text).substr(static_cast<std::size_t>(hot), 1), row,
                           column + hot, attrOf(screen(), level.colours.hotLetter));
}

} // namespace brask
