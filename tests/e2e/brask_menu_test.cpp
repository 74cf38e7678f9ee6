// The main menu inside the real editor program on a pseudo-terminal: the menu-bar and key-help
// lines cell by cell in their colours, the File pull-down opened with Alt-F, a shortcut key that
// opens its pull-down and chooses the item through the menu's own keys, the editor options with
// the values of the active window, the disabled Tab Size, Screen Lines on a tall terminal and a
// tall terminal shrinking under the program, the window items, New with its question, and clicks on
// the two fixed lines.
#include "brask_e2e_support.h"
#include "support/glyph_text.h"
#include "support/vterm_colours.h"

#include <gtest/gtest.h>

#include <vterm.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace brask {
namespace {

#ifdef BRASK_PROGRAM_PATH

// A stretch of one screen row: its text and the attribute of every cell of it.
struct Span {
    std::string text;
    std::uint8_t attr;
};

// The glyphs of a row as UTF-8 and the attributes as two hex digits per cell.
struct RowPicture {
    std::string glyphs;
    std::string attrs;
};

std::string hex(std::uint8_t attr) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[attr >> 4], digits[attr & 15]};
}

// n cells of one attribute, as attrs() gives them.
std::string same(std::uint8_t attr, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += hex(attr);
    return text;
}

RowPicture pictureOf(std::initializer_list<Span> spans) {
    RowPicture p;
    for (const Span& s : spans) {
        p.glyphs += s.text;
        for (char32_t g : utf8Glyphs(s.text)) {
            (void)g;
            p.attrs += hex(s.attr);
        }
    }
    return p;
}

// Replays everything the program wrote on a fresh terminal model, a piece at a time, and tells
// whether the screen was ever in the state `shown` asks for. This sees frames that were on the
// terminal only for a moment, such as a pull-down that opens and closes at once.
class Replay {
public:
    explicit Replay(ScreenSize size) : vt_(vterm_new(size.rows, size.columns)) {
        vterm_set_utf8(vt_, 1);
        vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        columns_ = size.columns;
    }
    ~Replay() { vterm_free(vt_); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    std::string rowText(int row) const {
        std::string text;
        for (int column = 0; column < columns_; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
            if (cell.width == 0) continue;
            putUtf8(text, cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ');
        }
        return text;
    }
    std::uint8_t attrAt(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return pcAttrOf(cell);
    }

    // Feeds the bytes up to each escape sequence in turn and checks after every piece.
    bool everShown(std::string_view bytes, const std::function<bool(const Replay&)>& shown) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t next = bytes.find('\x1b', at + 1);
            if (next == std::string_view::npos) next = bytes.size();
            vterm_input_write(vt_, bytes.data() + at, next - at);
            at = next;
            if (shown(*this)) return true;
        }
        return false;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    int columns_;
};

// Delivered colours: the menu-bar line in element pairs 2 and 4, the key-help line in 15 and 16,
// the bar of the open menu in 2, 3 and 4, the pull-downs in 6, 7 and 8, disabled items in widget
// pair 21.
constexpr std::uint8_t kBarText = 0x1F, kBarLetter = 0x5E;
constexpr std::uint8_t kItem = 0x70, kItemHighlight = 0x4E, kItemLetter = 0x7E;
constexpr std::uint8_t kItemDisabled = 0x78;

// The menu-bar line: text and hot letters.
RowPicture menuBarLine(std::uint8_t text = 0x1F, std::uint8_t letter = 0x5E) {
    return pictureOf({
        {"   ", text},
        {"F", letter},
        {"ile    ", text},
        {"E", letter},
        {"dit     ", text},
        {"C", letter},
        {"ode    ", text},
        {"L", letter},
        {"ink    ", text},
        {"R", letter},
        {"un    ", text},
        {"D", letter},
        {"ebug   ", text},
        {"O", letter},
        {"ptions    ", text},
        {"M", letter},
        {"acros            ", text},
    });
}

// The key-help line: text and key names.
RowPicture keyHelpLine(std::uint8_t text = 0x6F, std::uint8_t key = 0x1F) {
    return pictureOf({
        {" ", text},
        {"F1", key},
        {"-Help  ", text},
        {"F2", key},
        {"-Save  ", text},
        {"F3", key},
        {"-Load  ", text},
        {"F6", key},
        {"-Switch  ", text},
        {"F10", key},
        {"-Menu  ─  Hold ", text},
        {"<CTRL>", key},
        {"/", text},
        {"<ALT>", key},
        {" for list  ", text},
    });
}

class MenuOnPty : public BraskProgramTest {
protected:
    // The very first start (which opens NONAME whatever is asked) and its end, leaving the
    // options file written with the delivered settings.
    testing::AssertionResult firstStartDone() {
        if (auto started = start(); !started) return started;
        return quit();
    }
    // Alt-X with modified text: the question is answered N.
    testing::AssertionResult quitDiscarding() {
        if (auto sent = pty_->sendKeys("<AltX>"); !sent) return sent;
        if (auto asked = pty_->waitForRow(12, "Modified, Save (Y/N) ? [Y]"); !asked) return asked;
        if (auto sent = pty_->sendKeys("n"); !sent) return sent;
        return pty_->waitForExit();
    }
    // Waits until the menu and any question box are gone and row r shows text.
    testing::AssertionResult settled(int r = 1, std::string_view text = {}) {
        return pty_->waitUntil(
            [&] {
                return barRow() == menuBarLine().glyphs && !pty_->contains("VERIFY") &&
                       row(r).find(text) != std::string::npos;
            },
            "the menu closed and row " + std::to_string(r) + " showing \"" + std::string(text) +
                "\"");
    }
    testing::AssertionResult until(const std::function<bool()>& condition) {
        return pty_->waitUntil(condition, "the screen expected");
    }
    // The Editor Options pull-down is on screen whole, down to its bottom frame row.
    testing::AssertionResult optionsOpen() {
        return until([&] { return cells(16, 57, 78) == "└────────────────────┘"; });
    }
    testing::AssertionResult keys(std::string_view names) { return pty_->sendKeys(names); }
    testing::AssertionResult waitRow(int row, std::string_view text) {
        return pty_->waitForRow(row, text);
    }
    std::string row(int r) const { return pty_->rowText(r); }
    // Columns first to last of a row (1-based).
    std::string cells(int r, int first, int last) const {
        std::vector<char32_t> glyphs = utf8Glyphs(row(r));
        std::string text;
        for (int c = first; c <= last && c <= static_cast<int>(glyphs.size()); ++c)
            putUtf8(text, glyphs[static_cast<std::size_t>(c - 1)]);
        return text;
    }
    std::string attrs(int r, int first, int last) const {
        std::string text;
        for (int c = first; c <= last; ++c)
            text += hex(pty_->attrAt(r, c));
        return text;
    }
    std::uint8_t attr(int r, int c) const { return pty_->attrAt(r, c); }
    std::string status() const { return row(2); }
};

TEST_F(MenuOnPty, FixedLinesExactInTheirColours) {
    struct Case {
        const char* noColour; // NO_COLOR, or nullptr for a colour screen
        std::uint8_t barText, barLetter, helpText, helpKey;
    };
    // The monochrome attributes are drawn as normal (07) and reverse (70).
    const Case cases[] = {{nullptr, 0x1F, 0x5E, 0x6F, 0x1F}, {"1", 0x07, 0x70, 0x07, 0x70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noColour ? "monochrome" : "colour");
        const RowPicture bar = menuBarLine(c.barText, c.barLetter);
        const RowPicture help = keyHelpLine(c.helpText, c.helpKey);
        ASSERT_EQ(bar.attrs.size(), 160u);
        ASSERT_EQ(help.attrs.size(), 160u);
        ASSERT_TRUE(start(
            {}, {80, 25},
            {{"NO_COLOR", c.noColour ? std::optional<std::string>(c.noColour) : std::nullopt}}));
        EXPECT_EQ(barRow(), bar.glyphs);
        EXPECT_EQ(attrs(1, 1, 80), bar.attrs);
        EXPECT_EQ(row(25), help.glyphs);
        EXPECT_EQ(attrs(25, 1, 80), help.attrs);
        // They come back whole after the menu has covered them.
        ASSERT_TRUE(keys("<AltF>"));
        ASSERT_TRUE(waitRow(1, "►File◄"));
        ASSERT_TRUE(keys("<Esc><Esc>"));
        ASSERT_TRUE(until([&] {
            return barRow() == bar.glyphs && attrs(1, 1, 80) == bar.attrs &&
                   row(3).find("│") == std::string::npos && attrs(25, 1, 80) == help.attrs &&
                   pty_->cursorVisible(); // the editor's cursor is back
        }));
        ASSERT_TRUE(quit());
    }
}

TEST_F(MenuOnPty, AltFOpensTheFilePullDownAtLoad) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(keys("<AltF>"));
    ASSERT_TRUE(waitRow(18, "└──────────────────────┘"));
    // The bar entry with its markers, the others with their hot letters.
    EXPECT_EQ(cells(1, 1, 17), "  ►File◄    Edit ");
    EXPECT_EQ(attrs(1, 3, 8), "606060606060");
    EXPECT_EQ(attr(1, 13), kBarLetter);
    EXPECT_EQ(attr(1, 14), kBarText);
    // The frame around columns 4 to 25, rows 3 to 17, with the separators at rows 12 and 14.
    EXPECT_EQ(cells(2, 3, 26), "┌──────────────────────┐");
    EXPECT_EQ(cells(3, 3, 26), "│ Save              F2 │");
    EXPECT_EQ(cells(4, 3, 26), "│ Load              F3 │");
    EXPECT_EQ(cells(14, 3, 26), "├──────────────────────┤");
    EXPECT_EQ(cells(17, 3, 26), "│ Quit          Alt-X  │");
    // "Load" highlighted across the whole interior; hot letters in their colour elsewhere.
    EXPECT_EQ(attrs(4, 4, 25), same(kItemHighlight, 22));
    EXPECT_EQ(attr(3, 5), kItemLetter) << "S of Save";
    EXPECT_EQ(attr(3, 6), kItem);
    EXPECT_EQ(attr(6, 6), kItemLetter) << "a of Last File";
    EXPECT_EQ(attr(11, 12), kItemLetter) << "i of Close Window";
    EXPECT_EQ(attr(2, 3), kItem) << "frame";
    // Esc closes the pull-down, a second Esc the menu.
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("Quit"); }, "the pull-down to close"));
    EXPECT_EQ(cells(1, 3, 8), "►File◄");
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(keys("<AltF>q"));
    ASSERT_TRUE(pty_->waitForExit()) << "Quit from the menu";
    EXPECT_EQ(pty_->exitCode(), 0);
}

TEST_F(MenuOnPty, AltF9OpensTheCodePullDownAndChoosesCompile) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(keys("<AltF9>"));
    // Compile runs the (unset) assembler; once the editor is back, the key typed after it
    // reaches the editor: the menu has closed again by itself.
    ASSERT_TRUE(pty_->waitUntil(
        [&] {
            Replay shown(pty_->size());
            return shown.everShown(pty_->transcript(), [](const Replay& r) {
                return r.rowText(1).find("not found") != std::string::npos;
            }) && row(2).find("Line:") != std::string::npos;
        },
        "the compile's screen and the editor again"));
    ASSERT_TRUE(keys("x"));
    ASSERT_TRUE(waitRow(2, "Col: 2"));
    EXPECT_EQ(barRow(), menuBarLine().glyphs);
    EXPECT_FALSE(pty_->contains("Compile"));
    Replay replay(pty_->size());
    EXPECT_TRUE(replay.everShown(pty_->transcript(), [](const Replay& r) {
        return r.rowText(1).find("►Code◄") != std::string::npos &&
               r.rowText(3).find("│ Compile       Alt-F9 │") != std::string::npos &&
               r.attrAt(3, 22) == kItemHighlight;
    })) << "the Code pull-down was shown with Compile highlighted";
    ASSERT_TRUE(quitDiscarding());
}

// The Editor Options pull-down: interior columns 58 to 77, rows 9 to 15.
constexpr int kOptLeft = 58, kOptRight = 77;
constexpr int kTabsRow = 9, kTabSizeRow = 10, kWordWrapRow = 11, kScreenLinesRow = 13;
constexpr int kBackupsRow = 14, kMouseRow = 15;

TEST_F(MenuOnPty, EditorOptionsShowTheActiveWindowAndTabSizeFollowsSmartTabs) {
    ASSERT_TRUE(firstStartDone());
    // The options file gives new windows a tab size of 3.
    std::string record = readFileBytes(userDirectory() / "BRASK.CNF").value_or("");
    ASSERT_EQ(record.size(), 683u);
    record[34] = 3;
    ASSERT_TRUE(writeFileBytes(dir_ / "BRASK.CNF", record)); // the project's own, read first
    ASSERT_TRUE(start({"opts.txt"}));
    auto item = [&](int r) { return cells(r, kOptLeft, kOptRight); };
    auto highlighted = [&](int r) { return attr(r, kOptLeft) == kItemHighlight; };

    ASSERT_TRUE(keys("<AltO>e"));
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(item(kTabsRow), " Tabs:        Fixed ");
    EXPECT_TRUE(highlighted(kTabsRow));
    EXPECT_EQ(item(kTabSizeRow), " Tab Size:        3 ");
    EXPECT_EQ(attr(kTabSizeRow, kOptLeft + 5), kItemLetter) << "S, the fifth character";
    EXPECT_EQ(item(kWordWrapRow), " Word Wrap:      No ");
    EXPECT_EQ(item(kScreenLinesRow), " Screen Lines:   25 ");
    EXPECT_EQ(item(kBackupsRow), " Make Backups:  Yes ");
    EXPECT_EQ(item(kMouseRow), " Mouse Enabled: Yes ");

    // Tabs keeps the menu open: the new value, the window's mode and a disabled Tab Size.
    // The Options frame on row 2 is drawn again over the status line, which shows the new mode.
    ASSERT_TRUE(keys("t"));
    ASSERT_TRUE(until([&] {
        return item(kTabsRow) == " Tabs:        Smart " && cells(2, 35, 39) == "Smart" &&
               cells(2, 55, 76) == "┌────────────────────┐" &&
               attrs(kTabSizeRow, kOptLeft, kOptRight) == same(kItemDisabled, 20);
    }));
    EXPECT_FALSE(pty_->cursorVisible());
    // Its hot letter is refused (Up then goes round from Tabs to Mouse Enabled, not back to
    // Tabs), and Down passes it by.
    ASSERT_TRUE(keys("s<Up>"));
    ASSERT_TRUE(until([&] { return highlighted(kMouseRow); }));
    ASSERT_TRUE(keys("<Down><Down>"));
    ASSERT_TRUE(until([&] { return highlighted(kWordWrapRow); }));
    ASSERT_TRUE(keys("<Enter>"));
    ASSERT_TRUE(until([&] { return item(kWordWrapRow) == " Word Wrap:     Yes "; }));
    ASSERT_TRUE(keys("b"));
    ASSERT_TRUE(until([&] { return item(kBackupsRow) == " Make Backups:   No "; }));
    // Closed: the status line shows smart tabs and word wrap ("W").
    ASSERT_TRUE(keys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && cells(2, 35, 39) == "Smart" &&
               cells(2, 68, 68) == "W";
    }));

    // Reopened: still disabled; Tabs again gives Fixed and enables it.
    ASSERT_TRUE(keys("<AltO>e"));
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(attrs(kTabSizeRow, kOptLeft, kOptRight), same(kItemDisabled, 20));
    ASSERT_TRUE(keys("t"));
    ASSERT_TRUE(until([&] {
        return item(kTabsRow) == " Tabs:        Fixed " && attr(kTabSizeRow, kOptLeft) == kItem &&
               attr(kTabSizeRow, kOptLeft + 5) == kItemLetter;
    }));
    ASSERT_TRUE(keys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(
        until([&] { return barRow() == menuBarLine().glyphs && cells(2, 35, 39) == "Fixed"; }));
    ASSERT_TRUE(quit());
    // What the window had when the user quit goes into the options file.
    record = readFileBytes(userDirectory() / "BRASK.CNF").value_or("");
    ASSERT_EQ(record.size(), 683u);
    EXPECT_EQ(record[30], 0) << "smart tabs off";
    EXPECT_EQ(record[31], 0) << "backups off";
    EXPECT_EQ(record[32], 1) << "word wrap on";
    EXPECT_EQ(record[34], 3) << "tab size";
}

TEST_F(MenuOnPty, ScreenLinesSwitchesATallTerminalTo50RowsAndBack) {
    ASSERT_TRUE(start({}, {80, 50}));
    EXPECT_EQ(row(25), keyHelpLine().glyphs) << "the program starts with 25 rows";
    // The window reaches down to row 49, above the bottom line.
    ASSERT_TRUE(keys("<AltO>el"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && cells(49, 80, 80) == "↓" &&
               row(50) == keyHelpLine().glyphs && attrs(50, 1, 80) == keyHelpLine().attrs;
    }));
    ASSERT_TRUE(keys("<AltO>e"));
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(cells(kScreenLinesRow, kOptLeft, kOptRight), " Screen Lines:43/50 ");
    ASSERT_TRUE(keys("l"));
    auto rowsBelowBlank = [&] {
        for (int r = 26; r <= 50; ++r)
            if (row(r) != std::string(80, ' ')) return false;
        return true;
    };
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && row(25) == keyHelpLine().glyphs &&
               rowsBelowBlank();
    }));
    ASSERT_TRUE(keys("<AltO>e"));
    ASSERT_TRUE(optionsOpen());
    EXPECT_EQ(cells(kScreenLinesRow, kOptLeft, kOptRight), " Screen Lines:   25 ");
    ASSERT_TRUE(keys("<Esc><Esc><Esc>"));
    ASSERT_TRUE(quit());
}

// A terminal that shrinks while the tall screen is in use: the windows, the bottom line and the
// cursor follow the new row count at once, before any key.
TEST_F(MenuOnPty, ShrinkingTallTerminalKeepsTheWindowAndCursorOnTheScreen) {
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(writeFileBytes(dir_ / "t.txt", text));
    ASSERT_TRUE(firstStartDone()); // the next start opens t.txt
    ASSERT_TRUE(start({"t.txt"}, {80, 50}));
    ASSERT_TRUE(keys("<AltO>el"));
    ASSERT_TRUE(waitRow(50, "F10-Menu"));
    for (int i = 0; i < 44; ++i)
        ASSERT_TRUE(keys("<Down>"));
    ASSERT_TRUE(waitRow(2, "Line: 45"));
    // The key-help line on `rows` and the cursor on the text line that holds "line 45".
    auto fitted = [&](int rows) {
        return until([&] {
            return row(rows).find("F10-Menu") != std::string::npos && pty_->cursorRow() < rows &&
                   row(pty_->cursorRow()).find("line 45") != std::string::npos;
        });
    };
    pty_->resize({80, 45}); // a 50-row screen no longer fits: 43 rows
    ASSERT_TRUE(fitted(43));
    pty_->resize({80, 30}); // no tall screen fits: 25 rows
    ASSERT_TRUE(fitted(25));
    ASSERT_TRUE(keys("x"));
    ASSERT_TRUE(waitRow(pty_->cursorRow(), "xline 45"));
    ASSERT_TRUE(quitDiscarding());
    EXPECT_EQ(pty_->exitCode(), 0);
}

TEST_F(MenuOnPty, OpenZoomAndCloseWindowThroughTheMenu) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(keys("upper"));
    ASSERT_TRUE(waitRow(2, "Col: 6"));
    ASSERT_TRUE(keys("<AltF>e"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && cells(14, 1, 1) == "╞" &&
               row(15).find("Line: 1     Col: 1") != std::string::npos && cells(3, 2, 6) == "upper";
    })) << "Open Window: the lower window is active, the upper one keeps its text";
    ASSERT_TRUE(keys("lower"));
    ASSERT_TRUE(waitRow(15, "Col: 6"));
    ASSERT_TRUE(keys("<AltF>z"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && row(2).find("Col: 6") != std::string::npos &&
               cells(3, 2, 6) == "lower" && row(15).find("Line:") == std::string::npos;
    })) << "zoomed: the active window fills the screen";
    ASSERT_TRUE(keys("<AltF>z"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && cells(3, 2, 6) == "upper" &&
               cells(16, 2, 6) == "lower" && row(15).find("Col: 6") != std::string::npos;
    })) << "unzoomed: both windows in their places again";
    // Close Window asks for the modified text: Esc keeps the window, N closes it.
    ASSERT_TRUE(keys("<AltF>i"));
    ASSERT_TRUE(waitRow(12, " File NONAME Modified, Save (Y/N) ? [Y]"));
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(settled(15, "Col: 6")) << "still two windows";
    ASSERT_TRUE(keys("<AltF>i"));
    ASSERT_TRUE(waitRow(12, "Modified, Save (Y/N) ? [Y]"));
    ASSERT_TRUE(keys("n"));
    ASSERT_TRUE(until([&] {
        return !pty_->contains("VERIFY") && barRow() == menuBarLine().glyphs &&
               cells(2, 4, 8) == "Line:" && cells(3, 2, 6) == "upper" && cells(14, 1, 1) == " " &&
               row(15).find("Line:") == std::string::npos && cells(16, 2, 6) == "     ";
    })) << "one window";
    ASSERT_TRUE(quitDiscarding());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NONAME"));
}

TEST_F(MenuOnPty, NewAsksForTheModifiedTextAndEscKeepsIt) {
    ASSERT_TRUE(firstStartDone());
    ASSERT_TRUE(start({"new.txt"}));
    ASSERT_TRUE(keys("keep"));
    ASSERT_TRUE(waitRow(2, "Col: 5"));
    ASSERT_TRUE(keys("<AltF>n"));
    ASSERT_TRUE(waitRow(12, " File new.txt Modified, Save (Y/N) ? [Y]"));
    ASSERT_TRUE(keys("<Esc>"));
    ASSERT_TRUE(pty_->waitUntil([&] { return !pty_->contains("VERIFY"); }, "the box to close"));
    ASSERT_TRUE(keys("!"));
    ASSERT_TRUE(waitRow(2, "Col: 6")) << "the same text, still being edited";
    EXPECT_NE(status().find("new.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.txt"));
    ASSERT_TRUE(keys("<AltF>ny"));
    ASSERT_TRUE(until([&] {
        return barRow() == menuBarLine().glyphs && row(2).find("NONAME.PAS") != std::string::npos &&
               cells(3, 2, 6) == "     ";
    })) << "an empty text";
    EXPECT_EQ(readFileBytes(dir_ / "new.txt"), "keep!");
    ASSERT_TRUE(quit());
}

TEST_F(MenuOnPty, ClicksOnTheMenuBarAndTheKeyHelpLine) {
    ASSERT_TRUE(firstStartDone());
    ASSERT_TRUE(start({"click.txt"}));
    ASSERT_NE(pty_->mouseMode(), 0);
    pty_->click(22, 1); // "Code" on the menu-bar line
    ASSERT_TRUE(until([&] {
        return cells(3, 21, 44) == "│ Compile       Alt-F9 │" && attr(3, 22) == kItemHighlight;
    }));
    ASSERT_TRUE(keys("<Esc><Esc>"));
    ASSERT_TRUE(settled());
    // The first letter of each word as the closed bar shows it opens that word's pull-down.
    const std::pair<int, const char*> words[] = {{29, "Link         Alt-F2"},
                                                 {37, "Your Code:"},
                                                 {44, "Run External Debugger"},
                                                 {52, "Directories"},
                                                 {63, "│ Edit       │"}};
    for (const auto& [column, firstItem] : words) {
        SCOPED_TRACE(column);
        pty_->click(column, 1);
        ASSERT_TRUE(until([&, &item = firstItem] { return pty_->contains(item); }));
        ASSERT_TRUE(keys("<Esc><Esc>"));
        ASSERT_TRUE(settled());
    }
    ASSERT_TRUE(keys("abc"));
    ASSERT_TRUE(waitRow(2, "Col: 4"));
    pty_->click(12, 25); // "F2-Save"
    ASSERT_TRUE(
        pty_->waitUntil([&] { return readFileBytes(dir_ / "click.txt") == "abc"; }, "the save"));
    pty_->click(30, 25); // "F6-Switch": Open Window
    ASSERT_TRUE(settled(15, "Line: 1"));
    // Mouse Enabled off: the terminal stops reporting the mouse (it keeps clicks for selecting
    // text), a click on the bar opens nothing, the key after it is typed.
    ASSERT_TRUE(keys("<AltO>em<Esc><Esc><Esc>"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(until([&] { return pty_->mouseMode() == 0; }));
    pty_->click(22, 1);
    ASSERT_TRUE(keys("x"));
    ASSERT_TRUE(settled(15, "Col: 2"));
    EXPECT_FALSE(pty_->contains("Compile"));
    ASSERT_TRUE(keys("<AltO>em<Esc><Esc><Esc>")); // and on again
    ASSERT_TRUE(settled());
    EXPECT_TRUE(until([&] { return pty_->mouseMode() != 0; }));
    ASSERT_TRUE(quitDiscarding());
}

#endif

} // namespace
} // namespace brask
