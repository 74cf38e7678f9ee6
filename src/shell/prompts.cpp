// The shell's prompts on the status row of the active window, the popup box, the VERIFY question
// and Swap Screen.
#include "shell/prompts.h"

#include "platform/file_ops.h"
#include "platform/path.h"
#include "shell/status_line.h"

#include <algorithm>
#include <cctype>

namespace brask {

namespace {

constexpr int kMessageElement = 14;
constexpr int kPopupTextElement = 10;
constexpr int kPopupFrameElement = 11;
constexpr int kPromptLineWidth = 78;

// The VERIFY picture: five rows of twelve cells; bytes 1 to 3 switch attributes.
constexpr std::string_view kVerifyPicture[5] = {
    "            ",
    "\xDE\x02\xB3\xB3\xB3\x03\xDD  \x01\xDD\x02\xB3\xB3\xB3\x02\xDE",
    "\x03\xDE\xDB\xDB\xDB\x01\xB3\x03\xDD\x02\xDD\xB3   \xDE",
    " \xDF\xDF\xDF\xDF  \xDF\x03\xDF\xDF\xDF ",
    "   VERIFY   ",
};
constexpr FlexAttrs kVerifyColour{0x04, 0x40, 0x40, 0x04};
constexpr FlexAttrs kVerifyMono{0x07, 0x70, 0x70, 0x07};

EntryField makeField(AppContext& app) {
    return EntryField(*app.lineEditor, app.widgetColours());
}

bool asksForFileName(std::string_view prompt) {
    return prompt.find("File to read") != std::string_view::npos ||
           prompt.find("File to write to") != std::string_view::npos;
}

// A file name typed without an extension gets "." and the default extension when one is set
// ("notes." would name another file than "notes"), unless a file of exactly that name exists
// (Makefile, /dev/tty): the user means that file. A name ending in a lone "." asks for no
// extension and loses the dot.
void addDefaultExtension(const AppContext& app, std::string& text) {
    if (text.empty() || fileExists(text)) return;
    if (text.size() > 1 && text.back() == '.' && text[text.size() - 2] != '.' &&
        text[text.size() - 2] != '/') {
        text.pop_back();
        return;
    }
    if (!hasExtension(text) && !app.config.defaultExt.empty())
        text += "." + std::string(app.config.defaultExt.view());
}

KeyWord upperKey(KeyWord key) {
    std::uint8_t c = charCode(key);
    return (c >= 'a' && c <= 'z') ? static_cast<KeyWord>(c - 'a' + 'A') : c;
}

} // namespace

void clearPromptLine(AppContext& app) {
    app.screen.fillRect(2, promptRow(app), 79, promptRow(app), ' ', kNormalAttr);
}

void messageRoutine(AppContext& app, std::string_view text) {
    Screen& screen = app.screen;
    CursorState cursor = screen.saveCursor();
    clearPromptLine(app);
    screen.setCursorShape(CursorKind::Normal);
    std::string line = " " + std::string(text) + ". Press any key... ";
    line.resize(std::min<std::size_t>(line.size(), kPromptLineWidth));
    screen.writeText(line, promptRow(app), 2, app.elementAttr(kMessageElement));
    screen.moveCursor(static_cast<int>(line.size()) + 2, promptRow(app));
    screen.readKeyWord();
    clearPromptLine(app);
    screen.restoreCursor(cursor);
}

bool linePrompt(AppContext& app, std::string_view prompt, int maxLength, bool upperCase,
                bool cursorAtEnd, std::string& text) {
    clearPromptLine(app);
    CursorState cursor = app.screen.saveCursor();
    EntryField field = makeField(app);
    upperCase ? field.SetEntryOptions(eoUpperCaseInput) : field.ClearEntryOptions(eoUpperCaseInput);
    cursorAtEnd ? field.SetEntryOptions(eoCursorAtEnd) : field.ClearEntryOptions(eoCursorAtEnd);
    std::string shown = " " + std::string(prompt);
    int length = std::clamp(maxLength, 1, 255);
    int promptLength = static_cast<int>(shown.size());
    int width = length + promptLength <= 80 ? length : std::max(1, 76 - promptLength);
    Command exit = field.promptText(shown, promptRow(app), 2, length, width, text);
    clearPromptLine(app);
    app.screen.restoreCursor(cursor);
    if (exit == CmdQuit) return false;
    if (asksForFileName(prompt)) addDefaultExtension(app, text);
    return true;
}

bool filePrompt(AppContext& app, std::string_view prompt, bool mustExist, bool askOverwrite,
                int maxLength, std::string& name) {
    if (!linePrompt(app, prompt, maxLength, false, true, name)) return false;
    if (askOverwrite) {
        if (!fileExists(name)) return true;
        return questionRoutine(app, "File exists. Overwrite it?", false, false) == kAnswerYes;
    }
    if (mustExist && !fileExists(name)) {
        messageRoutine(app, "File not found");
        return false;
    }
    return true;
}

int questionRoutine(AppContext& app, std::string_view prompt, bool defaultYes, bool withAll) {
    clearPromptLine(app);
    CursorState cursor = app.screen.saveCursor();
    EntryField field = makeField(app);
    field.SetEntryOptions(entryOptionWords(0x4A00, 0));
    std::string shown(prompt);
    if (withAll) shown += " (Y/N/A/Q)";
    char answer = defaultYes ? 'Y' : 'N';
    Command exit = field.promptChoice(shown, promptRow(app), 2, withAll ? "ANQY" : "NY", answer);
    clearPromptLine(app);
    app.screen.restoreCursor(cursor);
    if (exit == CmdQuit) return kAnswerQuit;
    switch (answer) {
    case 'Y':
        return kAnswerYes;
    case 'A':
        return kAnswerAll;
    case 'Q':
        return kAnswerQuit;
    default:
        return kAnswerNo;
    }
}

std::unique_ptr<ScreenWindow> popupBox(AppContext& app, const WindowRect& interior,
                                       std::string_view title) {
    auto box = std::make_unique<ScreenWindow>(app.screen, interior, app.widgetColours(),
                                              kWinFramed | kWinClear);
    if (box->createError() != 0) return nullptr;
    if (!storedOn(app.block.mouseEnabled) && app.screen.mousePresent()) app.screen.hidePointer();
    AttrPair frameColour{app.block.elementColours[kPopupFrameElement],
                         app.block.elementMono[kPopupFrameElement]};
    AttrPair textColour{app.block.elementColours[kPopupTextElement],
                        app.block.elementMono[kPopupTextElement]};
    box->frame().frameColour = frameColour;
    box->frame().headerColour = frameColour;
    box->textColour = textColour;
    if (title.size() > 1) box->frame().AddHeader(title, headerTopCentre);
    box->frame().AddShadow();
    if (!box->Draw()) return nullptr;
    return box;
}

void closePopupBox(std::unique_ptr<ScreenWindow>& box) {
    if (!box) return;
    box->Erase();
    box.reset();
}

void drawVerifyPicture(AppContext& app) {
    Screen& screen = app.screen;
    if (screen.mousePresent()) screen.hidePointer();
    const FlexAttrs& attrs = screen.colourInUse() ? kVerifyColour : kVerifyMono;
    for (int row = 0; row < 5; ++row)
        screen.writeFlexText(kVerifyPicture[row], 10 + row, 10, attrs);
}

// The question for a file name. A long name widens the box to the right as far as the screen
// leaves room for its frame and shadow; a name longer still is shown by its end, behind "...",
// so that the whole question, "(Y/N) ? [Y]" included, always shows.
std::string modifiedQuestion(std::string_view name, int room) {
    constexpr std::string_view kBefore = " File ", kAfter = " Modified, Save (Y/N) ? [Y]";
    const std::size_t nameRoom = static_cast<std::size_t>(room) - kBefore.size() - kAfter.size();
    std::string shown(name);
    if (shown.size() > nameRoom) shown = "..." + shown.substr(shown.size() - (nameRoom - 3));
    return std::string(kBefore) + shown + std::string(kAfter);
}

char askModified(AppContext& app, TextEditor& window) {
    Screen& screen = app.screen;
    constexpr int kWidestRight = 77;
    std::string question = modifiedQuestion(fileNamePart(window.fileName), kWidestRight - 22);
    int right = std::clamp(22 + static_cast<int>(question.size()), 68, kWidestRight);
    std::unique_ptr<ScreenWindow> box = popupBox(app, {10, 10, right, 14}, " VERIFY ");
    if (!box) return 'X'; // no box, no answer: the text stays
    drawVerifyPicture(app);
    CursorState cursor = screen.saveCursor();
    screen.setCursorShape(CursorKind::Hidden);
    screen.writeText(question, 12, 23, app.elementAttr(kPopupTextElement));
    KeyWord key = 0;
    do {
        key = upperKey(screen.readKeyWord());
    } while (key != kKeyEnter && key != kKeyEsc && key != 'N' && key != 'Y');
    closePopupBox(box);
    screen.restoreCursor(cursor);
    if (key == kKeyEsc) return 'X';
    return key == 'N' ? 'N' : 'Y';
}

bool askSaveIfModified(AppContext& app, TextEditor& window) {
    if (!(window.options & efModified) && !window.textChanged) return true;
    char answer = askModified(app, window);
    if (answer == 'X') return false;
    if (answer == 'N') return true;
    window.FlushLine(true);
    window.WriteFile();
    // A save that failed keeps the text and the question's caller stops.
    return !(window.options & efModified);
}

void swapScreen(AppContext& app) {
    Screen& screen = app.screen;
    CursorState cursor = screen.saveCursor();
    screen.setCursorShape(CursorKind::Hidden);
    // The clock stays off while the other screen is shown: a tick would draw into the editor's
    // screen and bring it back.
    const bool hooked = app.clock.hookId != 0;
    unhookClock(app);
    bool paused = app.state.clockPaused;
    app.state.clockPaused = true;
    if (screen.mousePresent()) screen.hidePointer();
    if (app.userScreen) {
        // The screen the last tool left, in its colours, over the editor's until a key comes.
        SavedRect saved;
        screen.saveRect(1, 1, Screen::kColumns, screen.rows(), true, saved);
        screen.fillRect(1, 1, Screen::kColumns, screen.rows(), ' ', kNormalAttr);
        app.userScreen->paintInto(screen.cells());
        screen.setCursorShape(CursorKind::Hidden);
        screen.flush();
        screen.readKeyWord();
        screen.restoreRect(1, 1, Screen::kColumns, saved.height, true, saved);
    } else {
        // Before any tool has run the terminal keeps the screen the user came from; it is shown
        // until a key comes, then the editor's screen is drawn again whole.
        screen.flush();
        screen.terminal().showUserScreen();
        screen.readKeyWord();
        screen.terminal().present(screen.cells(), screen.saveCursor());
    }
    app.state.clockPaused = paused;
    if (hooked) hookClock(app);
    screen.restoreCursor(cursor);
}

} // namespace brask
