// The setup dialogs with scripted keys: the walk of the fields (Enter, Down and Up with their
// wrap-around, Esc keeping the value a field had), each dialog's fields and texts at their
// places, the marker presets and the live marker test of SET UP, and the two number prompts.
#include "config/marker_presets.h"
#include "shell/field_dialog.h"
#include "shell/marker_test.h"
#include "shell/setup_dialogs.h"
#include "shell_run_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace brask {
namespace {

// Plays scripted keys into the setup dialogs and compares the screen, the configuration record and
// the window settings with what each script should give. Steps are queued before a dialog is
// opened; its wait for a key with none queued runs the next step, which may save the screen and
// then push the keys that move the dialog on. The last key of a script has to close the dialog, so
// that the call returns and the checks can run. The walk of the fields, the marker presets and the
// marker test line are also tested directly, without a screen.
constexpr KeyWord kUp = 0x4800, kDown = 0x5000;

class SetupDialogs : public ShellContext {
protected:
    SetupDialogs() {
        terminal.setIdleHandler([this](HeadlessTerminal&) {
            if (steps.empty()) return;
            // Taken off the queue before it runs, so that the next wait gets the next step.
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
        });
    }
    // A step run when the dialog waits for a key with none queued.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    // The screen as it stands at the next wait, then the keys.
    void snapshotThen(std::vector<std::string>& rows, std::initializer_list<KeyWord> keys) {
        // The keys are copied because an initializer_list does not keep its elements beyond the
        // call, and the step runs later. The rows are held by reference and must outlive the
        // dialog.
        std::vector<KeyWord> k(keys);
        then([this, &rows, k] {
            // Clearing first lets a test use the same vector for several snapshots.
            rows.clear();
            for (int r = 1; r <= 25; ++r)
                rows.push_back(row(r));
            for (KeyWord key : k)
                terminal.pushKey(key);
        });
    }
    std::deque<std::function<void()>> steps;
};

// Where the walk ends up from field 1 of a dialog of `count` fields after the exit commands.
TEST(FieldWalk, EnterDownUpAndEscTable) {
    struct Case {
        const char* what;
        int count;
        std::vector<Command> exits;
        int current;
        bool done;
    };
    const Case cases[] = {
        {"Enter goes on", 3, {CmdNewLine}, 2, false},
        {"Enter on the last field closes",
         3,
         {CmdNewLine, CmdNewLine, CmdNewLine, CmdNewLine},
         4,
         true},
        {"Down from the last wraps to the first",
         3,
         {CmdDown, CmdDown, CmdDown, CmdDown},
         1,
         false},
        {"Up from the first wraps to the last", 3, {CmdUp, CmdUp}, 3, false},
        {"Esc closes at once", 5, {CmdDown, CmdQuit}, 2, true},
        {"another command stays", 5, {CmdDown, CmdMouse, 220}, 2, false},
        {"Up then Down comes back", 8, {CmdUp, CmdUp, CmdDown, CmdDown}, 1, false},
    };
    for (const Case& c : cases) {
        // A new walk starts at field 1 and is not done, so the cases do not affect each other.
        FieldWalk walk;
        for (Command exit : c.exits)
            stepFieldWalk(walk, c.count, exit);
        EXPECT_EQ(walk.current, c.current) << c.what;
        EXPECT_EQ(walk.done, c.done) << c.what;
    }
}

TEST_F(SetupDialogs, SetUpClosedAtOnceShowsEveryFieldAndChangesNothing) {
    config.assemblerName.set("nasm");
    config.beginErrorFlag1.set("error");
    config.errorLineFlag1.set(":");
    config.permanentParams.set("-f elf64 -g");
    config.linkerName.set("ld");
    config.debuggerName.set("gdb");
    // Taken after the values are set, so the later comparison shows whether opening and leaving
    // the dialog altered the record.
    const std::string before = configRecordBytes(config);
    std::vector<std::string> rows;
    int cursorRow = 0, cursorColumn = 0;
    then([&] {
        // The cursor is read before Esc is pushed, while the dialog waits in its first field.
        cursorRow = screen.cursorRow();
        cursorColumn = screen.cursorColumn();
        for (int r = 1; r <= 25; ++r)
            rows.push_back(row(r));
        type({kEsc});
    });
    SetUpDialog(app);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(cursorRow, 7) << "the cursor came back to field 1 before the first key";
    // The field starts in column 3, its label takes 26 columns and "nasm" takes 4, so the cursor
    // stands right after the text, in column 33.
    EXPECT_EQ(cursorColumn, 3 + 26 + 4);
    struct Place {
        int row, column;
        const char* text;
    };
    // Rows and columns count from 1 as on the screen; the loop below takes 1 off both to index the
    // saved strings. Trailing blanks in a text check that the rest of the field is empty.
    const Place places[] = {
        {7, 3, "Assembler/Compiler Name : nasm    "},
        {7, 39, "<- Don't need an EXTension"},
        {8, 33, "<- F2 Presets: none"},
        {9, 3, "Begin Error Flag 1 : error"},
        {9, 33, "<- Msg used by product to signify an error"},
        {10, 3, "Begin Error Flag 2 :      "},
        {10, 33, "<- Same as above, if more than 1 needed"},
        {11, 3, "Error Line Flag  1 : :    "},
        {11, 33, "<- Used by product to show error line number"},
        {12, 3, "Error Line Flag  2 :      "},
        {12, 33, "<- Same as above, if more than 1 needed"},
        {13, 3, "Flag test: no compile yet"},
        {14, 3, "Perminent Parameters"},
        {15, 3, "-f elf64 -g "},
        {16, 3, "^Perminent Parameters are ALWAYS sent to the Assembler/Compiler"},
        {18, 3, "Linker Name   : ld          "},
        {18, 32, "<- Name of LINKER you wish to use"},
        {19, 3, "Debugger Name : gdb         "},
        {19, 32, "<- Name of EXTERNAL DEBUGGER you wish to use"},
        {21, 18, " Refer to the documentation for more details "},
    };
    for (const Place& p : places)
        EXPECT_EQ(rows[static_cast<std::size_t>(p.row - 1)].substr(
                      static_cast<std::size_t>(p.column - 1), std::string_view(p.text).size()),
                  p.text)
            << "row " << p.row << " column " << p.column;
    EXPECT_NE(rows[4].find(" SET UP BRASK \xB3 <ESC> To Exit "), std::string::npos);
    EXPECT_EQ(configRecordBytes(config), before);
    // Read after the dialog has returned: the columns where the first label stood must be blank
    // again.
    EXPECT_EQ(row(7).substr(2, 26), std::string(26, ' ')) << "the box is gone";
}

TEST_F(SetupDialogs, DirectoriesAndExternalProgramsAtTheirPlaces) {
    config.homeDir.set("/opt/brask");
    config.defaultExt.set("ASM");
    // The external programs are kept in block, while the directories are kept in config.
    block.externalProgram1.set("/usr/bin/make");
    std::vector<std::string> dirs, programs;
    // One step serves one dialog, so the order of these calls must follow the order in which the
    // dialogs open.
    snapshotThen(dirs, {kEsc});
    SetDirectoriesDialog(app);
    snapshotThen(programs, {kEsc});
    ExternalProgramsDialog(app);
    ASSERT_EQ(dirs.size(), 25u);
    ASSERT_EQ(programs.size(), 25u);
    EXPECT_NE(dirs[9].find(" SET DIRECTORIES \xB3 <ESC> To Exit "), std::string::npos);
    EXPECT_EQ(dirs[11].substr(10, 33), " BRASK Directory     : /opt/brask");
    EXPECT_EQ(dirs[12].substr(10, 23), " Assembler Directory : ");
    EXPECT_EQ(dirs[13].substr(10, 23), " Linker Directory    : ");
    EXPECT_EQ(dirs[14].substr(10, 23), " Debugger Directory  : ");
    EXPECT_EQ(dirs[15].substr(10, 26), " Default File Ext.   : ASM");
    EXPECT_NE(programs[9].find(" EXTERNAL PROGRAMS \xB3 <ESC> To Exit "), std::string::npos);
    EXPECT_EQ(programs[11].substr(10, 35), " External Program 1 : /usr/bin/make");
    EXPECT_EQ(programs[12].substr(10, 22), " External Program 2 : ");
    EXPECT_EQ(programs[13].substr(10, 22), " External Program 3 : ");
    EXPECT_EQ(programs[15].substr(10, 58),
              "Enter the full PATH & NAME of each program you wish to run");
}

// Keys typed into SET DIRECTORIES after its fields have been shown, and what the record holds.
TEST_F(SetupDialogs, FieldWalkThroughTheRealDialog) {
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;
        const char* homeDir;
        const char* assemblerDir;
        const char* defaultExt;
    };
    // Typing starts at the end of the old value, so A turns "/h" into "/hA". There are five
    // fields, so five Enters close the dialog. One Up key is enough to wrap to the extension,
    // where the three 8s (Backspace) remove PAS before c is typed.
    const Case cases[] = {
        {"Enter stores and goes on; Enter on the last closes",
         {ch('A'), kEnter, ch('b'), kEnter, kEnter, kEnter, kEnter},
         "/hA",
         "/ab",
         "PAS"},
        {"Esc keeps the value the field had when it was entered",
         {ch('X'), kDown, ch('Y'), kEsc},
         "/hX",
         "/a",
         "PAS"},
        {"Up from the first field wraps to the extension, kept as typed (names are not DOS's)",
         {kUp, 8, 8, 8, ch('c'), kEnter},
         "/h",
         "/a",
         "c"},
        {"Down from the last field wraps to the first",
         {kUp, kDown, ch('Z'), kEnter, kEsc},
         "/hZ",
         "/a",
         "PAS"},
    };
    for (const Case& c : cases) {
        // The dialog stores into the record, so the fields under test are reset for each case.
        config.homeDir.set("/h");
        config.assemblerDir.set("/a");
        config.defaultExt.set("PAS");
        std::vector<KeyWord> keys = c.keys;
        then([this, keys] {
            for (KeyWord k : keys)
                terminal.pushKey(k);
        });
        SetDirectoriesDialog(app);
        // A step left over would mean that the dialog returned without asking for a key.
        EXPECT_TRUE(steps.empty()) << c.what;
        EXPECT_EQ(config.homeDir.view(), c.homeDir) << c.what;
        EXPECT_EQ(config.assemblerDir.view(), c.assemblerDir) << c.what;
        EXPECT_EQ(config.defaultExt.view(), c.defaultExt) << c.what;
    }
}

TEST_F(SetupDialogs, DirectoriesKeepTheirCase) {
    then([this] {
        type({0x4F00}); // End
        typeText("/Src");
        type({kEsc});
    });
    config.homeDir.set("/home/Me");
    // Esc on the first field: nothing is stored.
    SetDirectoriesDialog(app);
    EXPECT_EQ(config.homeDir.view(), "/home/Me");
    // The same text is typed, but now Enter stores it and moves to the second field, where Esc
    // closes the dialog without touching the first.
    then([this] {
        type({0x4F00});
        typeText("/Src");
        type({kEnter, kEsc});
    });
    SetDirectoriesDialog(app);
    EXPECT_EQ(config.homeDir.view(), "/home/Me/Src");
}

TEST_F(SetupDialogs, PresetsFillTheMarkersAndTheEmptyExtension) {
    // A preset fills in the extension only when it is empty, so it has to start that way.
    config.defaultExt.set("");
    std::vector<std::string> first, second;
    // A snapshot is taken before its keys: the first shows the dialog untouched, the second the
    // effect of the first F2. The effect of the second F2 is checked in the record after closing.
    snapshotThen(first, {kF2});
    snapshotThen(second, {kF2});
    then([this] { type({kEnter, kEsc}); });
    SetUpDialog(app);
    const std::span<const MarkerPreset> presets = markerPresets();
    ASSERT_GE(presets.size(), 9u);
    ASSERT_EQ(second.size(), 25u);
    EXPECT_EQ(second[7].substr(32, 20), "<- F2 Presets: nasm ");
    // The 26 characters are the label of 21 and the first 5 of the value.
    EXPECT_EQ(second[8].substr(2, 26), "Begin Error Flag 1 : ERROR");
    EXPECT_EQ(second[9].substr(2, 26), "Begin Error Flag 2 : WARNI");
    EXPECT_EQ(second[10].substr(2, 22), "Error Line Flag  1 : :");
    // No compile has been captured here, so the test line runs on the preset's own sample.
    EXPECT_EQ(second[12].substr(2, 56), "Flag test on nasm sample: 1 of 1 row kept, line 12      ");
    // The second F2 chose gcc, whose markers are nasm's; the extension stays the first one's.
    EXPECT_EQ(config.beginErrorFlag1.view(), "ERROR");
    EXPECT_EQ(config.errorLineFlag1.view(), ":");
    // The first preset set this, so the field was no longer empty when the second one was applied.
    EXPECT_EQ(config.defaultExt.view(), "asm");
    EXPECT_EQ(row(8).substr(32, 10), std::string(10, ' '));
}

TEST_F(SetupDialogs, PresetsCycleThroughEveryProductAndBack) {
    const std::span<const MarkerPreset> presets = markerPresets();
    // Case matters in this list: tcc and TCC are two presets with markers of their own.
    std::vector<std::string> names = {"nasm", "gcc", "tcc",  "fpc", "TPC",
                                      "TASM", "TCC", "MASM", "WASM"};
    ASSERT_EQ(presets.size(), names.size());
    // -1 stands for no preset chosen yet; the next one after it is index 0.
    int at = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        at = nextMarkerPreset(at);
        // rfind with position 0 tests for a prefix, so a preset's full name may go on after the
        // part listed here.
        EXPECT_EQ(std::string(presets[static_cast<std::size_t>(at)].name).rfind(names[i], 0), 0u);
        // Every preset's own message row is kept by its markers and names its line.
        ConfigRecord record{};
        applyMarkerPreset(presets[static_cast<std::size_t>(at)], record);
        const std::string sample(presets[static_cast<std::size_t>(at)].sample);
        // The sample is passed as a span of one row, so kept is 1 when the markers recognise it
        // and 0 when they do not.
        MarkerTestResult r = testMarkers(record, std::span<const std::string>(&sample, 1));
        EXPECT_EQ(r.kept, 1) << names[i];
        EXPECT_EQ(r.line, presets[static_cast<std::size_t>(at)].sampleLine) << names[i];
    }
    // After the ninth preset, index 8, the cycle starts over.
    EXPECT_EQ(nextMarkerPreset(at), 0);
    ConfigRecord tcc{};
    tcc.defaultExt.set("PAS");
    applyMarkerPreset(presets[6], tcc);
    EXPECT_EQ(tcc.errorLineFlag2.view(), "/B");
    EXPECT_EQ(tcc.defaultExt.view(), "PAS") << "an extension already set stays";
}

TEST_F(SetupDialogs, MarkerTestFollowsTheTypingOverTheLastCompile) {
    // Five rows, counting the command line and the empty one. ERROR keeps just the third, in spite
    // of the different case, and the colon before 7 gives the line number.
    app.lastCaptureRows = {"gcc -c prog.c",
                           "prog.c: In function 'main':", "prog.c:7:3: error: 'x' undeclared",
                           "prog.c:9:1: warning: unused", ""};
    config.beginErrorFlag1.set("ERROR");
    config.errorLineFlag1.set(":");
    std::vector<std::string> atStart, whileTyping, afterRestore;
    // The rows are saved in field 1; the two Downs then lead to field 3.
    snapshotThen(atStart, {kDown, kDown});
    // Field 3, Begin Error Flag 2: "warn" typed keeps the warning row too.
    then([this] { typeText("warn"); });
    snapshotThen(whileTyping, {0x12}); // Ctrl-R puts the field's old text back
    snapshotThen(afterRestore, {kEsc});
    SetUpDialog(app);
    ASSERT_EQ(afterRestore.size(), 25u);
    EXPECT_EQ(atStart[12].substr(2, 53), "Flag test on last compile: 1 of 5 rows kept, line 7  ");
    EXPECT_EQ(whileTyping[12].substr(2, 53),
              "Flag test on last compile: 2 of 5 rows kept, line 7  ");
    EXPECT_EQ(afterRestore[12].substr(2, 53),
              "Flag test on last compile: 1 of 5 rows kept, line 7  ")
        << "the old marker is back and the test with it";
    // The typed marker was taken back before Esc, so nothing of it may reach the record.
    EXPECT_TRUE(config.beginErrorFlag2.empty());
}

// The first row is kept because of ERROR, but an x and not a digit follows its "(", so no line is
// found. With no markers set no row is kept, and the part about the line is left out.
TEST(MarkerTestLine, NoLineAndNoRows) {
    ConfigRecord markers{};
    markers.beginErrorFlag1.set("ERROR");
    markers.errorLineFlag1.set("(");
    const std::vector<std::string> rows = {"Error (x) in PROG", "fine"};
    EXPECT_EQ(markerTestLine(markers, rows, nullptr),
              "Flag test on last compile: 1 of 2 rows kept, no line number");
    ConfigRecord none{};
    EXPECT_EQ(markerTestLine(none, rows, nullptr), "Flag test on last compile: 0 of 2 rows kept");
}

TEST_F(SetupDialogs, TabSizeAndRightMargin) {
    TextEditor& w = app.window(1);
    struct Case {
        const char* what;
        bool margin;
        std::vector<KeyWord> keys;
        int expected;
    };
    // The keys go to the end of the field and erase the old number before typing. In the case that
    // beeps, -3 is refused, two Backspaces remove it and 7 is accepted in the same prompt. Margins
    // of 999 and 255 both become 254.
    const Case cases[] = {
        {"a tab size typed", false, {0x4F00, 8, 8, ch('4'), kEnter}, 4},
        {"tab size 0 keeps the old one", false, {0x4F00, 8, 8, ch('0'), kEnter}, 5},
        {"Esc keeps the old one", false, {0x4F00, 8, ch('9'), kEsc}, 5},
        {"out of range beeps and goes on editing",
         false,
         {0x4F00, 8, 8, ch('-'), ch('3'), kEnter, 8, 8, ch('7'), kEnter},
         7},
        {"a right margin typed", true, {0x4F00, 8, 8, 8, ch('7'), ch('8'), kEnter}, 78},
        {"a margin beyond the longest line becomes the longest line",
         true,
         {0x4F00, 8, 8, 8, ch('9'), ch('9'), ch('9'), kEnter},
         254},
        {"a margin of 255 too", true, {0x4F00, 8, 8, 8, ch('2'), ch('5'), ch('5'), kEnter}, 254},
    };
    for (const Case& c : cases) {
        // The prompts store into the window, so both values are set again for each case; "keeps
        // the old one" means the 5 given here.
        w.tabSize = 5;
        w.rightMargin = 70;
        std::vector<KeyWord> keys = c.keys;
        then([this, keys] {
            for (KeyWord k : keys)
                terminal.pushKey(k);
        });
        c.margin ? RightMarginPrompt(app) : TabSizePrompt(app);
        EXPECT_EQ(c.margin ? w.rightMargin : w.tabSize, c.expected) << c.what;
    }
    w.tabSize = 5;
    w.rightMargin = 70;
    std::vector<std::string> rows;
    snapshotThen(rows, {kEsc});
    TabSizePrompt(app);
    // Both prompts end in the same column: 60 + 13 and 50 + 23 both give 73, so the longer text
    // starts further left.
    EXPECT_EQ(rows[12].substr(60, 13), " Tab Size: 5 ");
    snapshotThen(rows, {kEsc});
    RightMarginPrompt(app);
    EXPECT_EQ(rows[12].substr(50, 23), " Right Margin Size: 70 ");
}

} // namespace
} // namespace brask
