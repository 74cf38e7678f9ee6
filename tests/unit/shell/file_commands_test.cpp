// The File menu's commands in whole runs of the editor program: Load with a mask and the picker,
// with a name and the default extension, and with each answer to the save question; the Pick
// menu and its "Load a File"; Last File twice; Change Dir with its ERROR box; Write To; the
// Directory listing; and the recent files kept in BRASK.PIK from one run to the next.
#include "shell/file_commands.h"
#include "shell_run_fixture.h"

#include "platform/file_ops.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

constexpr KeyWord kF3 = 0x3D00, kAltF3 = 0x6A00, kAltF6 = 0x6D00, kAltF = 0x2100;
constexpr KeyWord kCtrlY = 0x1519, kDown = 0x5000, kCtrlPgDn = 0x7600;

class FileCommands : public ShellRun {
protected:
    FileCommands() {
        block.firstStartState = kFirstStartDone;
        for (const char* f : {"PROG.ASM", "b.asm", "TEST.PAS"})
            writeFileBytes(dir.path() / f, std::string(f) + "\n2\n3\n4\n5\n6\n7\n8\n9\n");
        std::filesystem::create_directory(dir.path() / "sub");
    }
    std::string here(const std::string& name) const { return (dir.path() / name).string(); }
    TextEditor& active() { return app->activeWindow(); }
    std::string fileShown() { return std::filesystem::path(active().fileName).filename(); }
    bool shows(int r, std::string_view text) { return row(r).find(text) != std::string::npos; }
    // Types a new text into the field on screen (the old one deleted first) and Enter.
    void answer(std::string_view text) {
        type({kCtrlY});
        typeText(text);
        type({kEnter});
    }
    std::vector<std::string> pickNames() {
        std::vector<std::string> names;
        for (int k = 1; k <= app->pickList.pickCount; ++k)
            names.push_back(std::string(app->pickList.name(k)));
        return names;
    }
};

TEST_F(FileCommands, LoadWithAMaskPicksAndTheNextLoadOffersTheMask) {
    then([&] { type({kF3}); });
    then([&] {
        EXPECT_TRUE(shows(5, " File Name : *.PAS")) << row(5);
        answer("*.asm");
    });
    then([&] {
        EXPECT_TRUE(shows(9, "PROG.ASM")) << row(9); // the picker on that mask
        type({ch('b'), kEnter});
    });
    then([&] {
        EXPECT_EQ(active().fileName, here("b.asm"));
        EXPECT_EQ(app->lastFileName, here("b.asm"));
        type({kF3});
    });
    then([&] {
        EXPECT_TRUE(shows(5, " File Name : *.asm")) << row(5);
        answer("TEST"); // no extension: the default one, PAS
    });
    then([&] {
        EXPECT_EQ(active().fileName, here("TEST.PAS"));
        EXPECT_EQ(row(3).substr(1, 8), "TEST.PAS");
        type({kF3});
    });
    then([&] {
        EXPECT_TRUE(shows(5, " File Name : TEST ")) << row(5);
        type({kEsc}); // nothing changes
    });
    then([&] {
        type({kF3});
        answer("sub"); // a directory: the picker lists it
    });
    then([&] {
        EXPECT_TRUE(shows(9, "../")) << row(9);
        type({kEsc});
    });
    then([&] {
        EXPECT_EQ(active().fileName, here("TEST.PAS"));
        EXPECT_EQ(pickNames(),
                  (std::vector<std::string>{here("TEST.PAS"), here("b.asm"), here("a.txt")}));
        type({kAltX});
    });
    run({"a.txt"});
}

TEST_F(FileCommands, AMaskThatListsNothingSaysSoAndLoadsNothing) {
    then([&] {
        type({kF3});
        answer("gone/*.asm");
    });
    then([&] {
        EXPECT_TRUE(shows(2, " No matching files. Press any key... ")) << row(2);
        type({kEnter});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        EXPECT_EQ(terminal.bells(), 2); // the picker's two messages
        type({kAltX});
    });
    run({"a.txt"});
}

TEST_F(FileCommands, EscAtTheSaveQuestionOfLoadKeepsTheText) {
    struct Case {
        KeyWord answer;
        const char* shown;
        bool saved;
    };
    for (const Case& c : {Case{kEsc, "a.txt", false}, Case{ch('n'), "PROG.ASM", false},
                          Case{ch('y'), "PROG.ASM", true}}) {
        SCOPED_TRACE(c.shown);
        std::filesystem::remove(dir.path() / "a.txt");
        next = 0;
        steps.clear();
        then([&] {
            typeText("typed");
            type({kF3});
        });
        then([&] { answer("PROG.ASM"); });
        then([&] {
            EXPECT_TRUE(shows(12, "Modified, Save (Y/N)")) << row(12);
            type({c.answer});
        });
        then([&] {
            EXPECT_EQ(fileShown(), c.shown);
            EXPECT_EQ(exists("a.txt"), c.saved);
            type({kAltX});
            if (std::string(c.shown) == "a.txt") type({ch('n')});
        });
        run({"a.txt"});
    }
}

TEST_F(FileCommands, PickMenuListsTheRecentFilesAndLoadsOne) {
    then([&] {
        type({kF3});
        answer("PROG.ASM");
    });
    then([&] {
        type({kF3});
        answer("sub/x.pas"); // a new file in another directory
    });
    then([&] { type({kAltF3}); });
    then([&] {
        // Bare names in the current directory, the whole path elsewhere; the previous file first
        // under the bar.
        EXPECT_TRUE(shows(7, " " + here("sub/x.pas"))) << row(7);
        EXPECT_TRUE(shows(8, " PROG.ASM ")) << row(8);
        EXPECT_TRUE(shows(9, " a.txt ")) << row(9);
        EXPECT_TRUE(shows(10, " Load a File ")) << row(10);
        type({kDown, kEnter}); // a.txt
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        EXPECT_EQ(pickNames(),
                  (std::vector<std::string>{here("a.txt"), here("sub/x.pas"), here("PROG.ASM")}));
        type({kAltF3});
    });
    then([&] { type({ch('L'), kEnter}); }); // a hot letter only highlights: Load a File
    then([&] {
        EXPECT_TRUE(shows(5, " File Name : ")) << "the Load prompt opens: " << row(5);
        type({kEsc});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        type({kAltX});
    });
    run({"a.txt"});
}

TEST_F(FileCommands, LastFileTwiceGoesBackToTheFirstFileAtItsLine) {
    then([&] {
        type({kCtrlPgDn}); // a.txt at its last line
        type({kF3});
        answer("PROG.ASM");
    });
    then([&] {
        type({kDown, kDown, kDown}); // PROG.ASM at line 4
        type({kAltF6});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        EXPECT_EQ(active().currentLine, 3);
        type({kAltF6});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "PROG.ASM");
        EXPECT_EQ(active().currentLine, 4);
        type({kAltF, ch('a')}); // the menu item goes the same way
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        typeText("changed");
        type({kAltF6});
    });
    then([&] {
        EXPECT_TRUE(shows(12, "Modified, Save (Y/N)")) << row(12);
        type({kEsc}); // the text stays and so does the file
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        EXPECT_TRUE(active().options & efModified || active().textChanged);
        type({kAltX, ch('n')});
    });
    writeFileBytes(dir.path() / "a.txt", "1\n2\n3");
    run({"a.txt"});
}

TEST_F(FileCommands, ChangeDirChangesOrShowsTheErrorBox) {
    then([&] {
        typeText("saved ");
        type({kAltF, ch('c')});
    });
    then([&] {
        EXPECT_TRUE(shows(9, " New Directory: " + dir.path().string())) << row(9);
        answer("sub");
    });
    then([&] {
        std::string now;
        currentDirectory(now);
        EXPECT_EQ(now, here("sub"));
        type({kF2}); // the text goes to its own file, not to one in the new directory
    });
    then([&] {
        EXPECT_EQ(file("new.txt"), "saved");
        EXPECT_FALSE(exists("sub/new.txt"));
        type({kAltF, ch('c')});
    });
    then([&] { answer("/no/such/place"); });
    then([&] {
        EXPECT_TRUE(shows(9, " ERROR ")) << row(9);
        EXPECT_TRUE(shows(10, "Could Not Change To Directory. Press A Key")) << row(10);
        type({ch('x')});
    });
    then([&] {
        EXPECT_FALSE(shows(10, "Could Not Change")) << "the box is gone";
        type({kAltF, ch('c')});
    });
    then([&] {
        type({kCtrlY, ch('/'), kEsc}); // Esc: the directory stays
    });
    then([&] {
        std::string now;
        currentDirectory(now);
        EXPECT_EQ(now, here("sub"));
        type({kAltX});
    });
    run({"new.txt"}); // a new file: its name is still the one typed
}

TEST_F(FileCommands, WriteToSavesUnderTheNewName) {
    then([&] {
        typeText("new text ");
        type({kAltF, ch('w')});
    });
    then([&] {
        EXPECT_TRUE(shows(9, " New Name: ")) << row(9);
        type({ch(' '), kEnter}); // blank: nothing changes
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        type({kAltF, ch('w')});
    });
    then([&] { answer("copy.txt"); });
    then([&] {
        EXPECT_EQ(fileShown(), "copy.txt");
        EXPECT_EQ(file("copy.txt"), "new text a\n");
        EXPECT_EQ(file("a.txt"), "a\n");
        type({kAltF, ch('w')});
    });
    then([&] { answer("PROG.ASM"); }); // another file's text would be lost: asked first
    then([&] {
        EXPECT_TRUE(shows(2, "File exists. Overwrite it?")) << row(2);
        type({ch('n'), kEnter});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "copy.txt");
        EXPECT_EQ(file("PROG.ASM").substr(0, 9), "PROG.ASM\n");
        type({kAltX});
    });
    writeFileBytes(dir.path() / "a.txt", "a\n");
    run({"a.txt"});
}

TEST_F(FileCommands, DirectoryShowsTheListingAndTheMenuStaysOpen) {
    then([&] { type({kAltF, ch('d')}); });
    then([&] {
        EXPECT_TRUE(shows(5, " Dir Mask : *.PAS")) << row(5);
        answer("*.*");
    });
    then([&] {
        EXPECT_TRUE(shows(9, "../")) << row(9);
        EXPECT_TRUE(shows(10, "sub/")) << row(10);
        type({kEnter}); // a file: the command only shows it
    });
    then([&] {
        EXPECT_TRUE(shows(10, "Directory")) << "the File pull-down is still open: " << row(10);
        EXPECT_EQ(fileShown(), "a.txt");
        type({kEsc, kAltX});
    });
    run({"a.txt"});
}

TEST_F(FileCommands, TheRecentFilesSurviveARestart) {
    then([&] {
        type({kCtrlPgDn}); // line 3 of a.txt
        type({kF3});
        answer("PROG.ASM");
    });
    then([&] { type({kDown, kAltX}); });
    writeFileBytes(dir.path() / "a.txt", "1\n2\n3");
    run({"a.txt"});
    std::string pik = readFileBytes(home.userDirectory() / "BRASK.PIK").value_or("");
    ASSERT_EQ(pik.size(), kPickListRecordSize);
    PickListRecord stored = pickListFromBytes(pik);
    ASSERT_EQ(stored.pickCount, 2);
    EXPECT_EQ(stored.name(1), here("PROG.ASM"));
    EXPECT_EQ(stored.line(1), 2); // the line of the file left open
    EXPECT_EQ(stored.line(2), 3);

    next = 0;
    steps.clear();
    then([&] {
        EXPECT_EQ(fileShown(), "PROG.ASM"); // the last file, opened again
        type({kAltF6});
    });
    then([&] {
        EXPECT_EQ(fileShown(), "a.txt");
        EXPECT_EQ(active().currentLine, 3);
        type({kAltX});
    });
    run();
}

} // namespace
} // namespace brask
