// The line editor's key table: every key of the prompts gives its command through a command
// processor, and the table leaves room for keys the program adds.
#include "widgets/entry_key_table.h"

#include "ui/command_processor.h"
#include "screen/key_names.h"

#include <gtest/gtest.h>

#include <deque>

namespace brask {
namespace {

// Each key string is parsed into key words, queued and read back through one processor shared by
// all rows, so a prefix left pending by one row would spoil the next.
TEST(EntryKeyTable, EveryKeyGivesItsCommand) {
    struct Case {
        const char* keys;
        Command command;
    };
    // A string may hold a sequence: the rows starting with <^Q> need two keys for one command.
    // Plain "a" falls to CmdInsertChar, while "-", "+" and the space have commands of their own.
    // The rows giving CmdNone pin keys that must stay unbound.
    const Case cases[] = {
        {"<^Break>", CmdQuit},
        {"<F1>", CmdHelp},
        {"<Home>", CmdLineStart},
        {"<Up>", CmdUp},
        {"<Left>", CmdLeft},
        {"<Right>", CmdRight},
        {"<End>", CmdLineEnd},
        {"<Down>", CmdDown},
        {"<Ins>", CmdToggleInsert},
        {"<Del>", CmdDeleteChar},
        {"<^Left>", CmdWordLeft},
        {"<^Right>", CmdWordRight},
        {"<^End>", CmdDeleteToLineEnd},
        {"<^Home>", CmdDeleteToLineStart},
        {"<^A>", CmdWordLeft},
        {"<BkSp>", CmdBackspace},
        {"-", CmdEntryDecrement},
        {"+", CmdEntryIncrement},
        {" ", CmdEntryIncrement},
        {"<^D>", CmdRight},
        {"<^E>", CmdUp},
        {"<^F>", CmdWordRight},
        {"<^G>", CmdDeleteChar},
        {"<^H>", CmdBackspace},
        {"<^J>", CmdEntryCtrlJ},
        {"<Enter>", CmdNewLine},
        {"<^P>", CmdLiteral},
        {"<^R>", CmdRestoreLine},
        {"<^S>", CmdLeft},
        {"<^T>", CmdDeleteWord},
        {"<^V>", CmdToggleInsert},
        {"<^X>", CmdDown},
        {"<^Y>", CmdDeleteLine},
        {"<Esc>", CmdQuit},
        {"<^Q><^D>", CmdLineEnd},
        {"<^Q>l", CmdRestoreLine},
        {"<^Q>S", CmdLineStart},
        {"<^Q><^Y>", CmdDeleteToLineEnd},
        {"a", CmdInsertChar},
        {"<^Q>5", CmdNone},
        {"<^B>", CmdNone},
        {"<F2>", CmdNone},
    };
    std::deque<KeyWord> queue;
    // The first callable takes a key and the second tells whether one is waiting. front() on an
    // empty deque is undefined, so GetCommand must not read past the queued sequence.
    KeyProcs keys{[&] {
                      KeyWord k = queue.front();
                      queue.pop_front();
                      return k;
                  },
                  [&] { return !queue.empty(); }};
    KeyTable table = makeEntryKeyTable();
    CommandProcessor processor(table, keys);
    for (const Case& c : cases) {
        KeyParseResult parsed = parseKeyNames(c.keys);
        ASSERT_TRUE(parsed.ok) << c.keys;
        queue.assign(parsed.keys.begin(), parsed.keys.end());
        KeyWord last = 0;
        EXPECT_EQ(processor.GetCommand(last), c.command) << c.keys;
        // An unbound sequence must be used up too: after "<^Q>5" the 5 may not stay behind as a
        // typed character.
        EXPECT_TRUE(queue.empty()) << c.keys;
    }
    // Mouse buttons arrive as single key words, so they are queued directly without the name
    // parser.
    const struct {
        KeyWord key;
        Command command;
    } buttons[] = {{kMouseMiddle, CmdNewLine},
                   {kMouseRight, CmdQuit},
                   {kMouseLeftRight, CmdHelp},
                   {kMouseLeft, CmdMouse}};
    for (const auto& b : buttons) {
        queue = {b.key};
        KeyWord last = 0;
        EXPECT_EQ(processor.GetCommand(last), b.command) << std::hex << b.key;
    }
}

TEST(EntryKeyTable, HasRoomForAddedKeys) {
    std::deque<KeyWord> queue;
    KeyTable table = makeEntryKeyTable();
    EXPECT_EQ(table.entryCount(), 41);
    // The queue stays empty here, so this processor must not be asked for a command. AddKey
    // changes the table passed in, which is why its own count rises from 41 to 42.
    CommandProcessor processor(table, {[&] { return queue.front(); }, [] { return true; }});
    processor.AddKey(CmdUserFirst, 1, 0x4400); // F10
    EXPECT_EQ(processor.cpError(), 0);
    EXPECT_EQ(table.entryCount(), 42);
}

} // namespace
} // namespace brask
