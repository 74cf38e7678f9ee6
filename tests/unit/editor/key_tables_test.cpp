// The built-in editor and memo key tables: sizes and ends, the stored form of entries, and the
// commands real key words give through a command processor set up as the shell sets it up.
#include "ui/command_processor.h"
#include "editor/key_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace brask {
namespace {

constexpr KeyWord ext(std::uint8_t scan) {
    return makeKey(scan, 0);
}
// A control letter as the keyboard reports it (scan code does not matter to the tables).
constexpr KeyWord ctl(char letter) {
    return makeKey(0x10, static_cast<std::uint8_t>(letter - '@'));
}
constexpr KeyWord ch(char c) {
    return makeKey(0x02, static_cast<std::uint8_t>(c));
}

TEST(KeyTables, SizesAndEnds) {
    KeyTable editor = makeEditorKeyTable();
    EXPECT_EQ(editor.capacity(), 400u);
    EXPECT_EQ(editor.entryCount(), 96);
    EXPECT_EQ(editor.usedBytes(), 362u);
    EXPECT_TRUE(std::all_of(editor.bytes().begin() + 362, editor.bytes().end(),
                            [](std::uint8_t b) { return b == 0; }));
    KeyTable memo = makeMemoKeyTable();
    EXPECT_EQ(memo.capacity(), 250u);
    EXPECT_EQ(memo.entryCount(), 54);
    EXPECT_EQ(memo.usedBytes(), memoKeyTableImage().size());
}

bool holdsEntry(std::span<const std::uint8_t> image, std::vector<std::uint8_t> entry) {
    return std::search(image.begin(), image.end(), entry.begin(), entry.end()) != image.end();
}

TEST(KeyTables, StoredForm) {
    auto image = editorKeyTableImage();
    // The first entry is Ctrl-P; Up is 0 and its scan code; second letters are control codes.
    EXPECT_EQ((std::vector<std::uint8_t>(image.begin(), image.begin() + 3)),
              (std::vector<std::uint8_t>{2, 16, 2}));
    EXPECT_TRUE(holdsEntry(image, {3, 0, 0x48, 12}));           // Up
    EXPECT_TRUE(holdsEntry(image, {2, 5, 12}));                 // Ctrl-E
    EXPECT_TRUE(holdsEntry(image, {3, 11, 2, 81}));             // Ctrl-K B
    EXPECT_TRUE(holdsEntry(image, {3, 17, '3', 73}));           // Ctrl-Q 3: digits stay digits
    EXPECT_TRUE(holdsEntry(image, {2, 0x7F, 24}));              // Ctrl-Backspace
    EXPECT_TRUE(holdsEntry(memoKeyTableImage(), {3, 0, 0, 4})); // Ctrl-Break in the memo
}

struct Session {
    std::deque<KeyWord> keys;
    KeyTable table;
    CommandProcessor cp;
    explicit Session(KeyTable t)
        : table(std::move(t)), cp(table, KeyProcs{[this] {
                                                      KeyWord k = keys.front();
                                                      keys.pop_front();
                                                      return k;
                                                  },
                                                  [this] { return !keys.empty(); }}) {}
    // The command of the first complete or unmatched sequence; keysLeft tells how many of the
    // script's keys it did not read.
    Command run(std::vector<KeyWord> script) {
        keys.assign(script.begin(), script.end());
        KeyWord last = 0;
        Command c = cp.GetCommand(last);
        keysLeft = keys.size();
        return c;
    }
    std::size_t keysLeft = 0;
};

struct Binding {
    std::vector<KeyWord> keys;
    Command editor; // command in the editor table
    Command memo;   // command in the memo table
};

TEST(KeyTables, KeysGiveTheirCommands) {
    const Binding bindings[] = {
        {{ext(0x48)}, CmdUp, CmdUp},
        {{ctl('E')}, CmdUp, CmdUp},
        {{makeKey(0x1C, 13)}, CmdNewLine, CmdNewLine},
        {{makeKey(0x0F, 9)}, CmdTab, CmdTab},
        {{makeKey(0x0E, 8)}, CmdBackspace, CmdBackspace},
        {{makeKey(0x0E, 0x7F)}, CmdBackspace, CmdBackspace},
        {{kMouseLeft}, CmdMouse, CmdMouse},
        {{kMouseLeftRight}, CmdHelp, CmdHelp},
        {{kMouseRight}, CmdNone, CmdQuit},
        {{makeKey(0x01, 27)}, CmdNone, CmdQuit},
        {{0x0000}, CmdNone, CmdQuit},
        {{ctl('K'), ch('b')}, CmdBlockBegin, CmdNone},
        {{ctl('K'), ch('B')}, CmdBlockBegin, CmdNone},
        {{ctl('K'), ctl('B')}, CmdBlockBegin, CmdNone},
        {{ctl('K'), ch('g')}, CmdReformatAll, CmdReformatAll},
        {{ctl('K'), ch('2')}, cmdSetMarker(2), CmdNone},
        {{ctl('Q'), ch('3')}, cmdJumpMarker(3), CmdNone},
        {{ctl('Q'), ch('5')}, CmdNone, CmdNone},
        {{ctl('Q'), ch('y')}, CmdDeleteToLineEnd, CmdDeleteToLineEnd},
        {{ctl('O'), ch('w')}, CmdToggleWordWrap, CmdToggleWordWrap},
        {{ctl('O'), ch('r')}, CmdSetRightMargin, CmdNone},
        {{ctl('J'), ch('l')}, CmdGotoLine, CmdNone}, // the memo binds no Ctrl-J: 'l' stays
        {{ext(0x84)}, CmdTextStart, CmdTextStart},
        {{ext(0x76)}, CmdTextEnd, CmdTextEnd},
        {{ext(0x3C)}, CmdSaveFile, CmdNone},
        {{ext(0x3D)}, CmdNewFile, CmdNone},
        {{ctl('K'), ch('x')}, CmdSaveExit, CmdNone},
        {{ctl('N')}, CmdInsertLine, CmdInsertLine},
        {{ch('a')}, CmdInsertChar, CmdInsertChar},
    };
    Session editor(makeEditorKeyTable());
    Session memo(makeMemoKeyTable());
    for (const Binding& b : bindings) {
        EXPECT_EQ(editor.run(b.keys), b.editor) << "editor key " << b.keys[0];
        EXPECT_EQ(editor.keysLeft, 0u) << "editor key " << b.keys[0];
        EXPECT_EQ(memo.run(b.keys), b.memo) << "memo key " << b.keys[0];
    }
}

TEST(KeyTables, ShellKeysFitAndConflictsAreRefused) {
    Session s(makeEditorKeyTable());
    s.cp.AddKey(202, 1, ext(0x2D)); // Alt-X
    s.cp.AddKey(204, 1, ext(0x44)); // F10
    EXPECT_EQ(s.cp.cpError(), 0);
    EXPECT_EQ(s.table.entryCount(), 98);
    EXPECT_EQ(s.run({ext(0x44)}), 204);
    s.cp.AddKey(230, 1, ctl('K')); // a prefix of the block keys
    EXPECT_EQ(s.cp.cpError(), kErrTableConflict);
}

} // namespace
} // namespace brask
