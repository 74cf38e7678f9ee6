// The FILE INFO box.
#include "shell/file_info.h"

#include "platform/file_ops.h"
#include "platform/system_info.h"
#include "shell/app_context.h"
#include "shell/prompts.h"

namespace brask {

namespace {

// Collects facts about the active window's file and the system, shows them in a framed box and
// waits for a key or click. The disk facts are looked up once, before the wait, and handed to the
// line writer together with the editor's own state, so size and date describe the file on disk
// while line count and modified flag describe the text in memory.
constexpr int kInfoTextElement = 10;

struct FileFacts {
    bool onDisk = false;
    std::int64_t size = 0;
    TimeOfDay date;
};

// A missing name or a failed lookup returns the defaults: the size then shows as 0, and dateText
// tests onDisk so that the unset date is not printed.
FileFacts lookUpFile(const std::string& name) {
    FileFacts facts;
    FileInfo info;
    if (name.empty() || getFileInfo(name, info) != 0) return facts;
    facts.onDisk = true;
    facts.size = info.size;
    facts.date = localTimeOf(info.modified);
    return facts;
}

std::string dateText(const FileFacts& facts) {
    if (!facts.onDisk) return "Not on disk";
    return std::to_string(facts.date.month) + "/" + std::to_string(facts.date.day) + "/" +
           std::to_string(facts.date.year);
}

// The free bytes of the file system holding the current directory; -1 when the system cannot
// tell.
std::string freeDiskText() {
    DiskSpace space;
    if (diskSpace(".", space) != 0) return "-1";
    return std::to_string(space.freeBytes);
}

void writeInfoLines(AppContext& app, TextEditor& window, const FileFacts& facts) {
    Screen& screen = app.screen;
    const std::uint8_t attr = screen.colourInUse() ? app.block.elementColours[kInfoTextElement]
                                                   : app.block.widgetColours[0].mono;
    // Either flag alone is enough to show "Yes".
    const bool modified = (window.options & efModified) || window.textChanged;
    struct Line {
        int row, column;
        std::string text;
    };
    const Line lines[] = {
        {11, 7, " File Name         : " + window.fileName},
        {12, 7,
         " File Size         : " + std::to_string(facts.size) + " Bytes \xC4 (Max is 65521)"},
        {13, 7, " File Date         : " + dateText(facts)},
        {14, 7, " Lines In File     : " + std::to_string(window.lineCount)},
        {15, 7, std::string(" Needs To Be Saved : ") + (modified ? "Yes" : "No")},
        {15, 45, " Assembler/Compiler: " + std::string(app.config.assemblerName.view())},
        {17, 7, " Available Memory  : " + formatThousands(std::to_string(availableMemory()), 10)},
        {18, 7, " Available Disk Space (Logged Drive) : " + formatThousands(freeDiskText(), 10)},
        {20, 43, " Press Any Key Or Mouse Button "},
    };
    // Rows and columns here are screen positions matching the box that FileInfoScreen opens, whose
    // right edge is column 76. A line at column 7 may hold 70 characters, one at column 45 only
    // 32; move the box and these numbers together.
    for (const Line& line : lines) {
        // A long file name stops at the frame.
        std::string text = line.text.substr(0, static_cast<std::size_t>(76 - line.column + 1));
        screen.writeText(text, line.row, line.column, attr);
    }
}

} // namespace

std::string formatThousands(std::string_view digits, int width) {
    std::string text(digits);
    // A comma before the last 3 characters, then before the last 7, 11, ...: every group of
    // three digits from the right, however long the number.
    const std::size_t length = digits.size();
    // The test uses the original length, not the growing text. For 1234567, k = 1 gives 1234,567
    // and k = 2 inserts at 8 - 7 = 1, giving 1,234,567. For 123456 the second test, 6 > 6, fails,
    // so no comma lands in front.
    for (std::size_t k = 1; length > 3 * k; ++k)
        text.insert(text.size() - (4 * k - 1), 1, ',');
    // Only short texts are padded; one longer than width is returned whole.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

void FileInfoScreen(AppContext& app) {
    Screen& screen = app.screen;
    TextEditor& window = app.activeWindow();
    const CursorState cursor = screen.saveCursor();
    std::unique_ptr<ScreenWindow> box = popupBox(app, {5, 10, 76, 19}, " FILE INFO ");
    if (!box) return;
    screen.setCursorShape(CursorKind::Hidden);
    writeInfoLines(app, window, lookUpFile(window.fileName));
    screen.readKeyOrClick();
    closePopupBox(box);
    screen.restoreCursor(cursor);
}

} // namespace brask
