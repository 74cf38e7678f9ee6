// The file picker on a headless screen: its window, walking into directories and back up,
// masks, the letter search, long names, a directory that cannot be read, and the empty result
// with its messages.
#include "widgets/file_picker.h"

#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "support/scratch_dir.h"
#include "widgets/file_listing.h"
#include "widgets/pick_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace brask {
namespace {

namespace fs = std::filesystem;

class FilePickerTest : public testing::Test {
protected:
    FilePickerTest() {
        screen.detectScreen();
        for (const char* f : {"PROG.ASM", "b.asm", "notes.txt", "a_rather_long_name.asm"})
            writeFileBytes(dir / f, "x");
        fs::create_directories(dir / "sub" / "deeper");
        writeFileBytes(dir / "sub" / "inner.asm", "x");
        setup.widgetColours = &colours;
        setup.entries = {0x1E, 0x07};
        setup.frame = {0x1B, 0x07};
        setup.report = [this](ErrorCode code, std::string_view message) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        };
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (next < steps.size()) steps[next++]();
        });
    }
    std::string root() const { return dir.path().string() + "/"; }
    // Queues the keys for the picker; a step runs each time it waits with none queued.
    void type(std::string_view names) {
        KeyParseResult keys = parseKeyNames(names);
        ASSERT_TRUE(keys.ok) << keys.error;
        for (KeyWord k : keys.keys)
            terminal.pushKey(k);
    }
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    std::string pick(std::string_view mask) {
        std::string picked = pickFile(screen, setup, mask);
        EXPECT_EQ(next, steps.size()) << "the picker ended before the script";
        return picked;
    }
    std::string row(int r) { return terminal.rowText(r); }
    bool shows(int r, std::string_view text) { return row(r).find(text) != std::string::npos; }

    ScratchDir dir;
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    FilePickerSetup setup;
    std::vector<std::string> reports;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
};

TEST_F(FilePickerTest, ShowsDirectoriesThenFilesWithTheBarOnTheFirstFile) {
    then([&] {
        // The header: the whole directory and the name part.
        EXPECT_NE(screen.readRow(80, 8, 1).find(pickerHeaderText(root() + "*.asm")),
                  std::string::npos);
        // Entries run down the first column and on into the second, in byte order.
        EXPECT_EQ(screen.readRow(46, 9, 10), "  ../              a_rather_lon\xAF              ");
        EXPECT_EQ(screen.readRow(46, 10, 10), "  sub/             b.asm                      ");
        EXPECT_EQ(screen.readRow(46, 11, 10), "  PROG.ASM                                    ");
        // The bar (widget pair 20) lies on PROG.ASM, the first file.
        EXPECT_EQ(screen.cellAt(11, 12).attr, colours[20].colour);
        EXPECT_EQ(screen.cellAt(9, 12).attr, setup.entries.colour);
        type("<Esc>");
    });
    EXPECT_EQ(pick(root() + "*.asm"), "");
}

TEST_F(FilePickerTest, WalksIntoDirectoriesAndBackAndPicksTheWholeName) {
    struct Case {
        const char* what;
        const char* keys;
        std::string picked;
    };
    const Case cases[] = {
        {"the first file at once", "<Enter>", root() + "PROG.ASM"},
        {"into sub and its file", "<Home><Down><Enter><End><Enter>", root() + "sub/inner.asm"},
        {"into sub, up again, then b.asm", "<Home><Down><Enter><Home><Enter>b<Enter>",
         root() + "b.asm"},
        {"a long name picked whole", "a<Enter>", root() + "a_rather_long_name.asm"},
        {"letters search ignoring case", "pb<Enter>", root() + "b.asm"},
        {"Esc after walking gives nothing", "<Home><Down><Enter><Down><Enter><Esc>", ""},
    };
    for (const Case& c : cases) {
        next = 0;
        steps = {[&] { type(c.keys); }};
        EXPECT_EQ(pick(root() + "*.ASM"), c.picked) << c.what;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FilePickerTest, WithTheMouseOnAClickMovesTheBarAndASecondOnePicks) {
    setup.mouse = true;
    screen.setMousePresent(true);
    then([&] {
        for (int i = 0; i < 2; ++i) { // b.asm: second column, second row
            terminal.push(MouseEvent{1, 30, 10, false});
            terminal.push(MouseEvent{0, 30, 10, false});
        }
    });
    EXPECT_EQ(pick(root() + "*.asm"), root() + "b.asm");
}

TEST_F(FilePickerTest, MasksAndDirectoriesGiveTheirListings) {
    then([&] {
        EXPECT_TRUE(shows(9, "../")) << row(9);
        EXPECT_TRUE(shows(9, "inner.asm")) << row(9);
        EXPECT_TRUE(shows(10, "deeper/")) << row(10);
        type("<Enter>");
    });
    EXPECT_EQ(pick(root() + "sub"), root() + "sub/inner.asm"); // a directory: all of it
    next = 0;
    steps = {[&] {
        EXPECT_TRUE(shows(9, "notes.txt")) << row(9);
        type("<Enter>");
    }};
    CurrentDirectory here(dir.path());
    EXPECT_EQ(pick("*.txt"), root() + "notes.txt"); // relative masks list the current directory
}

TEST_F(FilePickerTest, ADirectoryThatCannotBeReadKeepsTheListing) {
    then([&] {
        fs::remove_all(dir / "sub"); // gone between the listing and the Enter
        type("<Home><Down><Enter>");
    });
    then([&] {
        EXPECT_EQ(reports, (std::vector<std::string>{"20019 Cannot read directory"}));
        EXPECT_TRUE(shows(10, "sub/")); // still listed where it was, the bar on it
        EXPECT_EQ(screen.cellAt(10, 12).attr, colours[24].colour);
        type("<Home><Enter>");
    });
    EXPECT_EQ(pick(root() + "*.asm"), "");
    EXPECT_EQ(reports.size(), 1u) << "the parent was listed";
}

TEST_F(FilePickerTest, NothingToListGivesBothMessagesAndAnEmptyResult) {
    // Every directory but the root lists its parent: a missing one lists nothing at all.
    EXPECT_EQ(pick(root() + "missing/*.asm"), "");
    EXPECT_EQ(reports,
              (std::vector<std::string>{"20018 No matching files", "28200 No items to pick"}));
    setup.report = nullptr; // without a report routine the picker only beeps
    EXPECT_EQ(pick(root() + "missing/*.asm"), "");
    EXPECT_EQ(terminal.bells(), 2);
}

// More entries than a list can number: the first ones in sorted order are offered and the user
// is told that names were left out, at the first listing and after walking into the directory.
TEST_F(FilePickerTest, ADirectoryWithMoreEntriesThanTheListCanShowSaysSo) {
    fs::create_directory(dir / "many");
    for (std::size_t i = 0; i < kMaxPickerEntries; ++i) // with "../" one more than fits
        std::ofstream(dir / "many" / ("f" + std::to_string(100000 + i)));
    then([&] { type("<End><Enter>"); });
    EXPECT_EQ(pick(root() + "many"),
              root() + "many/f" + std::to_string(100000 + kMaxPickerEntries - 2));
    EXPECT_EQ(reports, (std::vector<std::string>{"20004 Too many files"}));
    reports.clear();
    next = 0;
    steps = {[&] { type("<Home><Down><Enter>"); }, [&] { type("<Esc>"); }};
    EXPECT_EQ(pick(root() + "*"), "");
    EXPECT_EQ(reports, (std::vector<std::string>{"20004 Too many files"}));
}

} // namespace
} // namespace brask
