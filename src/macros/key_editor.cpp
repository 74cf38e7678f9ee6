// The macro key editor: layout of the key names, drawing, the editing commands and the key loop.
#include "macros/key_editor.h"

#include "macros/macro_table.h"
#include "screen/key_names.h"
#include "ui/command_processor.h"
#include "ui/key_table.h"

#include <algorithm>

namespace brask {

namespace {

constexpr std::uint8_t kFrameChars[8] = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};
constexpr KeyWord kHighestEnterable = 0xA500; // mouse and other pseudo keys lie above
constexpr KeyWord kMouseHelp = 0xED00;

struct KeyPlace {
    int row = 0; // from the first row of the keys, 0-based
    int column = 0;
};

class KeyEditor {
public:
    KeyEditor(Screen& screen, const KeyEditorSetup& setup, std::span<const KeyWord> keys)
        : screen_(screen), setup_(setup), keys_(keys.begin(), keys.end()), original_(keys_),
          table_(64), processor_(table_, KeyProcs{[this] { return waitKey(); },
                                                  [this] { return screen_.keyWaiting(); }}) {
        if (keys_.size() > static_cast<std::size_t>(kMacroMaxKeys)) keys_.resize(kMacroMaxKeys);
        bindKeys();
    }
    KeyEditResult run();

private:
    void bindKeys();
    int count() const { return static_cast<int>(keys_.size()); }
    int width() const { return setup_.frame.width() - 2; }
    int height() const { return setup_.frame.height() - 2; }
    void layout();
    void drawFrame();
    void drawIndicators();
    void drawKeys();
    void placeCursor();
    KeyWord waitKey();
    bool followScrollLock();
    void enterKey(KeyWord key);
    void deleteAt(int index);
    void moveUp();
    void moveDown();
    bool handle(Command command, KeyWord key);

    Screen& screen_;
    KeyEditorSetup setup_;
    std::vector<KeyWord> keys_;
    std::vector<KeyWord> original_;
    std::vector<KeyPlace> places_; // count + 1 places: the last is where the next key would go
    KeyTable table_;
    CommandProcessor processor_;
    int cursor_ = 1; // 1 .. count + 1, never above 1000
    int top_ = 0;    // first row of keys shown
    bool insert_ = true;
    bool literal_ = false;
    bool reported_ = false;
    bool scrollLock_ = false;
    bool changed_ = false;
};

void KeyEditor::bindKeys() {
    struct Binding {
        Command command;
        KeyWord key;
    };
    static constexpr Binding kBindings[] = {
        {CmdHelp, 0x3B00},         {CmdHelp, kMouseHelp},   {CmdUp, 0x4800},
        {CmdDown, 0x5000},         {CmdLeft, 0x4B00},       {CmdRight, 0x4D00},
        {CmdToggleInsert, 0x5200}, {CmdDeleteChar, 0x5300}, {CmdBackspace, 0x0E08},
        {CmdDeleteLine, 0x0E7F},   {CmdNewLine, 0x1C0D},    {CmdNewLine, kMouseLeft},
        {CmdQuit, 0x011B},         {CmdQuit, kMouseRight},
    };
    for (const Binding& b : kBindings)
        processor_.AddKey(b.command, 1, b.key);
}

// Each key's place follows from the widths of the names before it; a name that would pass the
// right interior column starts the next row, so names are never split.
void KeyEditor::layout() {
    places_.assign(keys_.size() + 1, {});
    int row = 0, column = 0;
    for (std::size_t i = 0; i <= keys_.size(); ++i) {
        int w = i < keys_.size() ? static_cast<int>(keyName(keys_[i]).size()) : 1;
        if (column > 0 && column + w > width()) {
            ++row;
            column = 0;
        }
        places_[i] = {row, column};
        column += w;
    }
    int cursorRow = places_[static_cast<std::size_t>(cursor_ - 1)].row;
    if (cursorRow < top_) top_ = cursorRow;
    if (cursorRow >= top_ + height()) top_ = cursorRow - height() + 1;
}

void KeyEditor::drawFrame() {
    const WindowRect& f = setup_.frame;
    std::uint8_t a = setup_.frameAttr;
    screen_.writeCell(f.top, f.left, Cell{kFrameChars[0], a});
    screen_.writeCell(f.bottom, f.left, Cell{kFrameChars[1], a});
    screen_.writeCell(f.top, f.right, Cell{kFrameChars[2], a});
    screen_.writeCell(f.bottom, f.right, Cell{kFrameChars[3], a});
    screen_.fillRect(f.left + 1, f.top, f.right - 1, f.top, kFrameChars[4], a);
    screen_.fillRect(f.left + 1, f.bottom, f.right - 1, f.bottom, kFrameChars[5], a);
    screen_.fillRect(f.left, f.top + 1, f.left, f.bottom - 1, kFrameChars[6], a);
    screen_.fillRect(f.right, f.top + 1, f.right, f.bottom - 1, kFrameChars[7], a);
    if (setup_.hotkey != kNoKey)
        screen_.writeText(" Macro: " + keyName(setup_.hotkey) + " ", f.top, f.left + 2,
                          setup_.textAttr);
    std::string help = keyEditorHelpLine(reported_);
    int size = static_cast<int>(help.size());
    if (width() >= size)
        screen_.writeText(help, f.bottom, f.left + 2 + (width() - size) / 2, setup_.textAttr);
}

void KeyEditor::drawIndicators() {
    const WindowRect& f = setup_.frame;
    screen_.writeText(insert_ ? "  Insert  " : " Overtype ", f.top, f.right - 11, setup_.textAttr);
    screen_.writeText(literal_ ? " Literal " : " Command ", f.top, f.right - 22, setup_.textAttr);
    screen_.setCursorShape(insert_ ? CursorKind::Insert : CursorKind::Normal);
    std::uint8_t flags = screen_.shiftFlags();
    screen_.setShiftFlags(insert_ ? (flags | kShiftInsert) : (flags & ~kShiftInsert));
}

void KeyEditor::drawKeys() {
    layout();
    const WindowRect& f = setup_.frame;
    screen_.fillRect(f.left + 1, f.top + 1, f.right - 1, f.bottom - 1, ' ', setup_.textAttr);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        int row = places_[i].row - top_;
        if (row < 0 || row >= height()) continue;
        std::uint8_t a = keyNameIsSpecial(keys_[i]) ? setup_.frameAttr : setup_.textAttr;
        std::string name = keyName(keys_[i]).substr(0, static_cast<std::size_t>(width()));
        screen_.writeText(name, f.top + 1 + row, f.left + 1 + places_[i].column, a);
    }
}

void KeyEditor::placeCursor() {
    const KeyPlace& p = places_[static_cast<std::size_t>(cursor_ - 1)];
    screen_.moveCursor(setup_.frame.left + 1 + std::min(p.column, width() - 1),
                       setup_.frame.top + 1 + p.row - top_);
}

// Literal mode takes the Scroll Lock state whenever it changes; true when it did.
bool KeyEditor::followScrollLock() {
    if (!reported_) return false;
    bool on = screen_.shiftFlags() & kShiftScrollLock;
    if (on == scrollLock_) return false;
    scrollLock_ = on;
    literal_ = on;
    return true;
}

// Waits for a key or a click, redrawing the literal indicator when Scroll Lock changes meanwhile.
KeyWord KeyEditor::waitKey() {
    for (;;) {
        if (followScrollLock()) drawIndicators();
        if (screen_.keyWaiting() || screen_.hungUp()) return screen_.readKeyWord();
        if (screen_.clickPending()) return screen_.readKeyOrClick();
        screen_.waitForInput();
    }
}

// Keys above A500h cannot be entered; with 1000 keys insert mode takes no more, while overtype
// can still replace the last one.
void KeyEditor::enterKey(KeyWord key) {
    if (key > kHighestEnterable) return;
    auto at = keys_.begin() + (cursor_ - 1);
    if (insert_ || cursor_ > count()) {
        if (count() >= kMacroMaxKeys) return;
        keys_.insert(at, key);
    } else {
        *at = key;
    }
    if (cursor_ < kMacroMaxKeys) ++cursor_;
    changed_ = true;
}

void KeyEditor::deleteAt(int index) {
    keys_.erase(keys_.begin() + (index - 1));
    changed_ = true;
}

// Up: from the first row to key 1; else to the key of the row above that starts at the cursor's
// column, else the last key of that row starting left of it, else that row's first key.
void KeyEditor::moveUp() {
    const KeyPlace here = places_[static_cast<std::size_t>(cursor_ - 1)];
    if (here.row == 0) {
        cursor_ = 1;
        return;
    }
    int first = 0, best = 0;
    bool found = false;
    for (int i = 0; i < count(); ++i) {
        const KeyPlace& p = places_[static_cast<std::size_t>(i)];
        if (p.row != here.row - 1) continue;
        if (!found) first = i;
        found = true;
        if (p.column <= here.column) best = i + 1;
    }
    cursor_ = best > 0 ? best : first + 1;
}

// Down: right key by key until a key on a later row starts at or right of the starting column,
// or the place after the last key is reached; a shorter row below is passed over.
void KeyEditor::moveDown() {
    const KeyPlace here = places_[static_cast<std::size_t>(cursor_ - 1)];
    while (cursor_ <= count()) {
        ++cursor_;
        const KeyPlace& p = places_[static_cast<std::size_t>(cursor_ - 1)];
        if (p.row > here.row && p.column >= here.column) break;
    }
    if (cursor_ > kMacroMaxKeys) cursor_ = kMacroMaxKeys;
}

// Carries out one command; false when the editor ends.
bool KeyEditor::handle(Command command, KeyWord key) {
    switch (command) {
    case CmdHelp: // no help is attached to the key editor
        return true;
    case CmdUp:
        moveUp();
        break;
    case CmdDown:
        moveDown();
        break;
    case CmdLeft:
        cursor_ = std::max(1, cursor_ - 1);
        break;
    case CmdRight:
        cursor_ = std::min({count() + 1, cursor_ + 1, kMacroMaxKeys});
        break;
    case CmdToggleInsert:
        insert_ = !insert_;
        drawIndicators();
        break;
    case CmdDeleteChar:
        if (cursor_ <= count()) deleteAt(cursor_);
        break;
    case CmdBackspace:
        if (cursor_ > 1) deleteAt(--cursor_);
        break;
    case CmdDeleteLine:
        keys_.clear();
        cursor_ = 1;
        changed_ = true;
        break;
    case CmdNewLine:
        return false;
    case CmdQuit:
        keys_ = original_;
        changed_ = false;
        return false;
    default:
        enterKey(key);
        break;
    }
    drawKeys();
    return true;
}

KeyEditResult KeyEditor::run() {
    std::uint8_t savedAttr = screen_.textAttr();
    CursorState savedCursor = screen_.saveCursor();
    screen_.setTextAttr(setup_.textAttr);
    reported_ = screen_.terminal().reportsShiftState();
    if (reported_) literal_ = scrollLock_ = screen_.shiftFlags() & kShiftScrollLock;
    drawFrame();
    drawIndicators();
    drawKeys();
    for (bool going = true; going;) {
        placeCursor();
        KeyWord key = 0;
        Command command = processor_.GetCommand(key);
        if (charCode(key) == charCode(kLiteralSwitchKey) && !isMousePseudoKey(key)) {
            literal_ = !literal_;
            drawIndicators();
            continue;
        }
        if (literal_ && !isMousePseudoKey(key)) command = CmdInsertChar;
        // The terminal is gone: cancel, also in literal mode, where every read now gives Esc.
        if (screen_.hungUp()) command = CmdQuit;
        going = handle(command, key);
    }
    screen_.setTextAttr(savedAttr);
    screen_.restoreCursor(savedCursor);
    return {keys_, changed_};
}

} // namespace

std::string keyEditorHelpLine(bool scrollLockReported) {
    std::string switchName = scrollLockReported ? "<ScrollLock>" : keyName(kLiteralSwitchKey);
    return " \x1B\x18\x19\x1A to move, \x11\xD9 to accept, <Esc> to cancel, " + switchName +
           " for literal ";
}

KeyEditResult editMacroKeys(Screen& screen, const KeyEditorSetup& setup,
                            std::span<const KeyWord> keys) {
    KeyEditor editor(screen, setup, keys);
    return editor.run();
}

} // namespace brask
