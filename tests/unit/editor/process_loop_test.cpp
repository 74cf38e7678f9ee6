// The editor's Process loop: which commands hand control back (caller codes, quit, abandon),
// fatal errors ending the next Process at once, a window without a command processor, help,
// the read-only filter, the status hook and the screen cursor.
#include "editor/key_tables.h"
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace brask {
namespace {

constexpr KeyWord kF1 = makeKey(0x3B, 0), kF10 = makeKey(0x44, 0), kAltX = makeKey(0x2D, 0);
constexpr KeyWord kEsc = makeKey(0x01, 27), kDown = makeKey(0x50, 0);

struct Session {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    KeyTable table = makeEditorKeyTable();
    KeyTable shell{{3, 0, 0x3B, 240}, 20}; // the caller's F1
    std::deque<KeyWord> keys;
    int reads = 0;
    // An empty script reads F10, which ends Process with the caller's code 204.
    CommandProcessor cp{table, KeyProcs{[this] {
                                            ++reads;
                                            if (keys.empty()) return kF10;
                                            KeyWord k = keys.front();
                                            keys.pop_front();
                                            return k;
                                        },
                                        [this] { return !keys.empty(); }}};
    TextEditor ed{screen, WindowRect{2, 3, 79, 24}, colours, 0x03A5};
    std::vector<ErrorCode> errors;

    explicit Session(std::string_view bytes) {
        EXPECT_EQ(ed.Create(4000), 0);
        std::memcpy(ed.text, bytes.data(), bytes.size());
        ed.text[bytes.size()] = kCtrlZ;
        ed.ResetText();
        cp.AddKey(202, 1, kAltX);
        cp.AddKey(204, 1, kF10);
        ed.SetCommandProcessor(&cp);
        ed.errorProc = [this](std::uint8_t source, ErrorCode& code, std::string_view) {
            EXPECT_EQ(source, kSourceTextEditor);
            errors.push_back(code);
        };
    }
    Command run(std::vector<KeyWord> script) {
        keys.assign(script.begin(), script.end());
        ed.Process();
        return ed.lastCommand;
    }
    std::string all() const {
        return std::string(reinterpret_cast<char*>(ed.text), ed.textLength - 1);
    }
};

TEST(ProcessLoop, CallerCodesEndProcessAndAreReturned) {
    Session s("one\r\ntwo");
    EXPECT_EQ(s.run({kAltX}), 202);
    EXPECT_EQ(s.run({}), 204);
    EXPECT_EQ(s.run({kF1, kAltX}), 202); // help does not end Process
    s.cp.SetSecondaryTable(&s.shell);
    s.cp.SetCpOptions(cpSecondaryFirst);
    EXPECT_EQ(s.run({kF1}), 240); // the caller's table is searched first
    EXPECT_TRUE(s.ed.onScreen());
    EXPECT_TRUE(s.ed.isCurrent());
}

TEST(ProcessLoop, QuitAndAbandonWriteTheLineBack) {
    Session s("one  \r\ntwo");
    KeyTable memo = makeMemoKeyTable();
    CommandProcessor memoCp(memo, KeyProcs{[&s] {
                                               KeyWord k = s.keys.front();
                                               s.keys.pop_front();
                                               return k;
                                           },
                                           [&s] { return !s.keys.empty(); }});
    s.ed.SetCommandProcessor(&memoCp);
    s.ed.lineText = "edited  ";
    EXPECT_EQ(s.run({kEsc}), CmdQuit);
    EXPECT_EQ(s.all(), "edited\r\ntwo"); // written back, trailing blanks trimmed
    s.ed.SetCommandProcessor(&s.cp);
    EXPECT_EQ(s.run({makeKey(0x25, 11), makeKey(0x10, 'q')}), CmdAbandon);
}

TEST(ProcessLoop, FatalErrorEndsTheNextProcessWithoutReadingKeys) {
    Session s("text");
    s.ed.GotError(8, "Error reading file"); // class 0: stays pending
    EXPECT_EQ(s.ed.pendingError, 8);
    int readsBefore = s.reads;
    EXPECT_EQ(s.run({kAltX}), CmdError);
    EXPECT_EQ(s.reads, readsBefore);
    EXPECT_EQ(s.ed.GetAndClearLastError(), 8);
    EXPECT_EQ(s.run({kAltX}), 202);
    // Warnings are reported and cleared; multiples of 10000 are kept without a report.
    s.errors.clear();
    s.ed.GotError(27110);
    s.ed.GotError(40001);
    s.ed.GotError(20000);
    EXPECT_EQ(s.errors, (std::vector<ErrorCode>{27110, 40001}));
    EXPECT_EQ(s.ed.pendingError, 20000);
}

TEST(ProcessLoop, ErrorProcMayChangeTheCode) {
    Session s("text");
    s.ed.errorProc = [](std::uint8_t, ErrorCode& code, std::string_view) { code = 5; };
    s.ed.GotError(27100);
    EXPECT_EQ(s.ed.pendingError, 5); // what the hook leaves decides
    s.ed.errorProc = nullptr;
    s.ed.GetAndClearLastError();
    s.ed.GotError(27100);
    EXPECT_EQ(s.terminal.bells(), 1); // the default procedure only beeps
}

TEST(ProcessLoop, NoCommandProcessorGivesCmdError) {
    Session s("text");
    s.ed.SetCommandProcessor(nullptr);
    EXPECT_EQ(s.run({}), CmdError);
    EXPECT_EQ(s.ed.GetLastError(), kErrNoCommandProcessor);
    s.ed.GetAndClearLastError();
    s.ed.RequestHelp(1);
    EXPECT_EQ(s.ed.GetLastError(), kErrNoCommandProcessor);
}

TEST(ProcessLoop, HelpGoesToTheHelpProcWithTheWindowsIndex) {
    Session s("text");
    std::vector<std::uint16_t> asked;
    s.cp.SetHelpProc([&](std::uint8_t source, CommandWindow& window, std::uint16_t index) {
        EXPECT_EQ(source, kSourceTextEditor);
        EXPECT_EQ(&window, &s.ed);
        asked.push_back(index);
    });
    s.ed.SetHelpIndex(555);
    EXPECT_EQ(s.run({kF1, kAltX}), 202);
    EXPECT_EQ(asked, std::vector<std::uint16_t>{555});
}

TEST(ProcessLoop, ReadOnlyIgnoresTypingButNotMoving) {
    Session s("abc\r\ndef");
    s.ed.SetOptions(efReadOnly);
    EXPECT_EQ(s.run({makeKey(0x2D, 'x'), makeKey(0x1C, 13), kDown, kAltX}), 202);
    EXPECT_EQ(s.all(), "abc\r\ndef");
    EXPECT_EQ(s.ed.currentLine, 2);
    s.ed.ClearOptions(efReadOnly);
    s.run({makeKey(0x2D, 'x'), kAltX});
    EXPECT_EQ(s.all(), "abc\r\nxdef");
}

TEST(ProcessLoop, UpdateStepCallsTheStatusHookAndPlacesTheCursor) {
    Session s("hello\r\nworld");
    std::vector<int> lengths;
    s.ed.statusHook = [&](TextMemo& m) { lengths.push_back(m.textLength); };
    EXPECT_EQ(s.run({makeKey(0x2D, 'x'), kAltX}), 202);
    // The second update counts the typed byte that is still only in the line copy.
    EXPECT_EQ(lengths, (std::vector<int>{13, 14}));
    EXPECT_EQ(s.ed.textLength, 14);
    s.ed.column = 3;
    s.run({kAltX});
    EXPECT_EQ(s.screen.cursorRow(), 3);
    EXPECT_EQ(s.screen.cursorColumn(), 4);
    EXPECT_EQ(s.screen.cursorShape(), CursorKind::Insert);
    EXPECT_NE(s.screen.shiftFlags() & kShiftInsert, 0);
}

TEST(ProcessLoop, LastPositionIsTheCursorWhenProcessStarts) {
    Session s("a\r\nb\r\nc");
    s.ed.GotoLine(3, true);
    s.ed.column = 2;
    s.run({kAltX});
    EXPECT_EQ(s.ed.lastPosition, (TextPos{3, 2}));
}

} // namespace
} // namespace brask
