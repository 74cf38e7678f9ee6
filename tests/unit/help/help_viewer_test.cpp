// The help viewer on a headless screen over a small compiled help file: the frame texts and page
// indicator, cross-reference movement, following and the history, the Topic Index, the mouse,
// the help procedure's numbers and a topic that cannot be read.
#include "help/help_viewer.h"

#include "help_fixture.h"
#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "screen/mouse.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace brask {
namespace {

constexpr std::string_view kBook = R"(.topic 1 First
Go {link Second|to second} or {link Third}.
Then {link 0|the index}.
.page
Page two, {link Second}.
.topic 2 Second
No references here, {key F1} in colour.
.topic 3 Third
Row 1 {link 1|a}   {link 2|b}        {link 1|c}
Row 2 {link 2|d}
Row 3                 {link 1|e}
.topic 4 Long
1
2
3
4
5
6
7
8
9
10
11
12
13
14
.page
15
.index Second
.index First
.index Third
.index Long
)";

class HelpViewerTest : public testing::Test {
protected:
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    HelpViewer viewer{screen, colours};
    std::vector<ErrorCode> errors;
    std::vector<std::string> snapshots;

    void SetUp() override {
        ASSERT_EQ(viewer.SetupFromBytes(compileHelp(kBook), false), 0);
        viewer.SetErrorProc(
            [this](std::uint8_t, ErrorCode& code, std::string_view) { errors.push_back(code); });
    }
    void type(std::string_view names) {
        KeyParseResult keys = parseKeyNames(names);
        ASSERT_TRUE(keys.ok) << keys.error;
        for (KeyWord k : keys.keys)
            terminal.pushKey(k);
    }
    // Runs `step` the next time the viewer waits for a key with none left.
    void whenWaiting(std::function<void()> step) {
        steps_.push_back(std::move(step));
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (steps_.empty()) return;
            std::function<void()> next = std::move(steps_.front());
            steps_.erase(steps_.begin());
            next();
        });
    }
    // Keys, then a look at the viewer's state, then the next keys.
    void thenCheck(std::function<void()> check) { whenWaiting(std::move(check)); }
    std::string row(int r) {
        screen.flush();
        return terminal.rowText(r);
    }
    // The text of the selected reference, read from its place on the screen.
    int selected() { return viewer.place().reference; }
    std::uint16_t topic() { return viewer.place().topic; }

private:
    std::vector<std::function<void()>> steps_;
};

TEST_F(HelpViewerTest, FrameTextsAndThePageIndicator) {
    type("");
    thenCheck([&] {
        EXPECT_NE(row(6).find(" First "), std::string::npos);
        EXPECT_NE(row(21).find("      PgDn For More "), std::string::npos);
        EXPECT_NE(row(7).find("Go to second or Third."), std::string::npos);
        type("<PgDn>");
    });
    thenCheck([&] {
        EXPECT_EQ(viewer.place().page, 2);
        EXPECT_NE(row(21).find(" PgUp      For More "), std::string::npos);
        EXPECT_NE(row(7).find("Page two, Second."), std::string::npos);
        EXPECT_EQ(selected(), 4); // the first reference of the new page
        type("<PgDn><Home>");
    });
    thenCheck([&] {
        EXPECT_EQ(viewer.place().page, 1);
        type("<^C><End><F1><Enter>"); // to the index, and on to its first entry, Second
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 2);
        EXPECT_EQ(row(21).find("For More"), std::string::npos); // one page: no indicator
        EXPECT_NE(row(6).find(" Second "), std::string::npos);
        type("<Esc>");
    });
    viewer.showHelpTopic(1);
    EXPECT_FALSE(viewer.onScreen());
    EXPECT_EQ(row(6).find("Second"), std::string::npos); // the screen under it is back
}

TEST_F(HelpViewerTest, MovingBetweenReferences) {
    struct Case {
        const char* keys;
        int reference;
    };
    // Topic 3: row 1 holds a (col 7), b (col 11), c (col 20); row 2 d (col 7); row 3 e (col 23).
    const Case cases[] = {
        {"", 1},
        {"<Tab>", 2},
        {"<Tab><Tab><Tab>", 4},
        {"<Tab><Tab><Tab><Tab><Tab>", 1}, // after the last comes the first
        {"<ShTab>", 5},
        {"<Right><Left><^D>", 2},
        {"<Down>", 4}, // row 2: nothing at or right of column 7 but d
        {"<Down><Down>", 5},
        {"<Down><Down><Down>", 3}, // cyclic, to row 1 from column 23: its last
        {"<Tab><Tab><Down><Down>", 5},
        {"<Up>", 5},                   // from row 1 up to row 3, cyclic
        {"<Tab><Tab><Up><Up>", 4},     // from c to e, then up to d
        {"<Tab><Tab><Up><Up><Up>", 1}, // from d (column 7) up: a, at or left of it
    };
    for (const Case& c : cases) {
        type(c.keys);
        thenCheck([&] {
            EXPECT_EQ(selected(), c.reference) << c.keys;
            type("<Esc>");
        });
        viewer.showHelpTopic(3);
    }
    // A page with no reference: Tab, Down and Enter do nothing.
    type("<Tab><Down><Up><Enter>");
    thenCheck([&] {
        EXPECT_EQ(selected(), 0);
        EXPECT_EQ(topic(), 2);
        type("<Esc>");
    });
    viewer.showHelpTopic(2);
}

TEST_F(HelpViewerTest, FollowingAndGoingBack) {
    type("<AltF1>"); // an empty history: nothing happens
    thenCheck([&] {
        EXPECT_EQ(topic(), 1);
        type("<Tab><Enter>"); // Third
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 3);
        ASSERT_EQ(viewer.history().size(), 1u);
        type("<Tab><Enter>"); // b: Second
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 2);
        type("<AltF1>");
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 3);
        EXPECT_EQ(selected(), 2); // the reference that was selected
        type("<AltF1>");
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 1);
        EXPECT_EQ(selected(), 2);
        EXPECT_TRUE(viewer.history().empty());
        type("<Esc>");
    });
    viewer.showHelpTopic(1);
}

TEST_F(HelpViewerTest, TheTopicIndex) {
    type("<Tab><Tab><Enter>"); // the reference to topic 0
    thenCheck([&] {
        EXPECT_TRUE(viewer.showingIndex());
        EXPECT_NE(row(6).find(" Topic Index "), std::string::npos);
        EXPECT_NE(row(7).find("  Second  "), std::string::npos);
        EXPECT_NE(row(7).find("  First   "), std::string::npos);
        type("<AltF1>"); // back to the topic shown before at once
    });
    thenCheck([&] {
        EXPECT_FALSE(viewer.showingIndex());
        EXPECT_EQ(topic(), 1);
        EXPECT_EQ(selected(), 3);
        type("<F1><End><Enter>"); // the last entry: Long
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 4);
        EXPECT_EQ(viewer.pageCount(), 2);
        type("<AltF1>"); // leads back to the topic before the index
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 1);
        type("<F1><Esc>"); // Esc in the index closes the help
    });
    viewer.showHelpTopic(1);
    EXPECT_FALSE(viewer.onScreen());

    // Started with no current topic, the viewer opens on the index with no history.
    HelpViewer fresh(screen, colours);
    ASSERT_EQ(fresh.SetupFromBytes(compileHelp(kBook), false), 0);
    type("<Down><Enter>");
    whenWaiting([&] {
        EXPECT_EQ(fresh.place().topic, 1);
        EXPECT_TRUE(fresh.history().empty());
        type("<Esc>");
    });
    fresh.Process();
}

TEST_F(HelpViewerTest, HelpNumbersAndErrors) {
    viewer.showHelpTopic(0);
    EXPECT_EQ(terminal.presents(), 0); // nothing shown
    viewer.showHelpTopic(600);
    EXPECT_EQ(errors, std::vector<ErrorCode>{kHelpStatusNoTopic});
    EXPECT_FALSE(viewer.onScreen());
    viewer.showHelpTopic(5); // in range but without text: the viewer closes
    EXPECT_EQ(errors.back(), kHelpStatusNoTopic);
    EXPECT_FALSE(viewer.onScreen());

    // An index with no entries: the pick list's empty-list report, and the help closes.
    HelpViewer empty(screen, colours);
    ASSERT_EQ(empty.SetupFromBytes(compileHelp(".topic 1 A\nx {link 0|i}\n"), false), 0);
    std::vector<ErrorCode> seen;
    empty.SetErrorProc([&](std::uint8_t, ErrorCode& c, std::string_view) { seen.push_back(c); });
    type("<Enter>");
    empty.showHelpTopic(1);
    EXPECT_EQ(seen, std::vector<ErrorCode>{28200});
}

TEST_F(HelpViewerTest, DrawsAttributesAndTheSelectedReference) {
    type("");
    thenCheck([&] {
        screen.flush();
        auto attrAt = [&](int r, int c) { return terminal.frame().at(r, c).attr; };
        EXPECT_EQ(attrAt(7, 15), colours[0].colour);  // "Go"
        EXPECT_EQ(attrAt(7, 18), colours[29].colour); // "to second", selected
        EXPECT_EQ(attrAt(7, 31), colours[28].colour); // "Third"
        type("<Esc>");
    });
    viewer.showHelpTopic(1);
    type("");
    thenCheck([&] {
        screen.flush();
        EXPECT_EQ(terminal.frame().at(7, 36).attr, colours[25].colour); // {key F1}
        type("<Esc>");
    });
    viewer.showHelpTopic(2);
}

TEST_F(HelpViewerTest, MouseOnReferencesAndTheFrame) {
    ASSERT_EQ(viewer.SetupFromBytes(compileHelp(kBook), true), 0);
    screen.setMousePresent(true);
    auto click = [&](std::uint8_t buttons, int column, int row) {
        terminal.push(MouseEvent{buttons, column, row, false});
        terminal.push(MouseEvent{0, column, row, false});
    };
    click(kButtonLeft, 32, 7); // on "Third": selected
    thenCheck([&] {
        EXPECT_EQ(selected(), 2);
        EXPECT_EQ(topic(), 1);
        click(kButtonLeft, 33, 7); // on it again: followed
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 3);
        click(kButtonLeft, 60, 12); // inside, on no reference: nothing
    });
    thenCheck([&] {
        EXPECT_EQ(topic(), 3);
        click(kButtonRight, 20, 10); // the right button closes the help
    });
    viewer.showHelpTopic(1);
    EXPECT_FALSE(viewer.onScreen());

    click(kButtonLeft, 66, 20); // the down arrow of the frame's bar: the next page
    thenCheck([&] {
        EXPECT_EQ(viewer.place().page, 2);
        click(kButtonLeft, 66, 7); // the up arrow: back
    });
    thenCheck([&] {
        EXPECT_EQ(viewer.place().page, 1);
        type("<Esc>");
    });
    viewer.showHelpTopic(4);
}

TEST(HelpSearch, CurrentDirectoryProgramDirectoryShareAndPath) {
    ScratchDir dir;
    namespace fs = std::filesystem;
    for (const char* d : {"work", "bin", "p1", "p2", "share/brask"})
        fs::create_directories(dir / d);
    auto put = [&](const fs::path& p) { std::ofstream(p) << "x"; };
    HelpSearchPlaces places{(dir / "bin/brask").string(),
                            "::" + (dir / "p1").string() + ":" + (dir / "p2").string()};
    CurrentDirectory here(dir / "work");
    EXPECT_EQ(findHelpFile(places), "");
    put(dir / "p2/BRASK.HLP");
    EXPECT_EQ(findHelpFile(places), (dir / "p2/BRASK.HLP").string());
    put(dir / "p1/brask.hlp");
    EXPECT_EQ(findHelpFile(places), (dir / "p1/brask.hlp").string());
    // The install's own copy comes before the PATH, which is not searched at all then.
    put(dir / "share/brask/BRASK.HLP");
    EXPECT_EQ(findHelpFile(places), (dir / "bin/../share/brask/BRASK.HLP").string());
    put(dir / "bin/BRASK.HLP");
    EXPECT_EQ(findHelpFile(places), (dir / "bin/BRASK.HLP").string());
    put(dir / "work/BRASK.HLP");
    EXPECT_EQ(findHelpFile(places), (dir / "work/BRASK.HLP").string());
}

TEST(HelpSetup, AFileOnDiskWinsOverTheBuiltInCopyAndADamagedOneIsReported) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    HeadlessTerminal terminal;
    Screen screen{terminal};
    ColourSet colours = defaultWidgetColours();
    HelpViewer viewer(screen, colours);
    std::vector<std::uint8_t> builtIn = compileHelp(".topic 1 Built in\nx\n");
    ASSERT_EQ(viewer.Setup({}, builtIn, false), 0);
    EXPECT_EQ(viewer.source(), "");
    std::vector<std::uint8_t> disk = compileHelp(".topic 1 On disk\nx\n");
    std::ofstream(dir / "BRASK.HLP", std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.data()),
               static_cast<std::streamsize>(disk.size()));
    ASSERT_EQ(viewer.Setup({}, builtIn, false), 0);
    std::string name;
    viewer.file().topicName(1, name);
    EXPECT_EQ(name, "On disk");
    std::ofstream(dir / "BRASK.HLP", std::ios::binary) << "NOT A HELP FILE";
    EXPECT_EQ(viewer.Setup({}, builtIn, false), kHelpStatusBadSignature);
    EXPECT_EQ(viewer.Setup({}, {}, false), kHelpStatusBadSignature);
    std::filesystem::remove(dir / "BRASK.HLP");
    EXPECT_EQ(viewer.Setup({}, {}, false), kHelpStatusNotFound); // nothing at all
}

} // namespace
} // namespace brask
