// Key sequence matching of the command processor: one and two keys, folding of second keys,
// the secondary table first, unbound keys, and the table changes of AddKey with their errors.
#include "ui/command_processor.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace brask {
namespace {

// An extended key has its code in the scan half and zero in the character half.
constexpr KeyWord ext(std::uint8_t scan) {
    return makeKey(scan, 0);
}
// The scan code is left at zero, since these keys are matched by character.
constexpr KeyWord ch(std::uint8_t c) {
    return makeKey(0, c);
}
constexpr KeyWord kUp = ext(0x48), kF1 = ext(0x3B), kF2 = ext(0x3C), kF3 = ext(0x3D),
                  kF9 = ext(0x43), kAltX = ext(0x2D);
constexpr KeyWord kCtrlK = makeKey(0x25, 11), kCtrlQ = makeKey(0x10, 17);

// Entries: Up, Ctrl-E -> 12; Ctrl-K B -> 81; Ctrl-K K -> 82; Ctrl-Q 0 -> 70; F1 -> 31;
// F2 -> 113; left mouse button -> 6.
KeyTable editorLike() {
    // Each entry is a length byte, the key bytes and a command, the length counting what follows
    // it. {3, 0, 0x48, 12} is an extended key, marked by the 0, with command 12; {3, 11, 2, 81} is
    // Ctrl-K then B, stored as control code 2. The last argument is the capacity in bytes.
    return KeyTable({3,  0,   0x48, 12, 2, 5,    12, 3, 11, 2,    81,  3, 11, 11,   82, 3,
                     17, '0', 70,   3,  0, 0x3B, 31, 3, 0,  0x3C, 113, 3, 0,  0xEF, 6},
                    100);
}
// The caller's table: F1 -> 240, F3 -> 213, Ctrl-K Ctrl-Z -> 230.
KeyTable shellLike() {
    return KeyTable({3, 0, 0x3B, 240, 3, 0, 0x3D, 213, 3, 11, 26, 230}, 40);
}

struct Fixture {
    std::deque<KeyWord> keys;
    std::vector<MatchResult> afterKeys;
    // Both tables must be declared before cp, which is built on primary and goes on using that
    // object.
    KeyTable primary = editorLike();
    KeyTable secondary = shellLike();
    // The key procedures capture this, so a Fixture must not be copied or moved: the copy would
    // read the keys of the original.
    CommandProcessor cp{primary, KeyProcs{[this] {
                                              KeyWord k = keys.front();
                                              keys.pop_front();
                                              return k;
                                          },
                                          [this] { return !keys.empty(); }}};
    Fixture() {
        cp.SetAfterKeyHook([this](MatchResult r, KeyWord) { afterKeys.push_back(r); });
    }
    // Feeds the script and returns the command it gives. Exactly one key, the sentinel, must
    // remain: more means the processor stopped early, none means it read past the sequence.
    Command run(std::vector<KeyWord> script) {
        keys.assign(script.begin(), script.end());
        keys.push_back(ch('~')); // sentinel: must not be consumed
        KeyWord last = 0;
        Command c = cp.GetCommand(last);
        EXPECT_EQ(keys.size(), 1u) << "keys left unread or read too far";
        return c;
    }
};

struct Case {
    const char* name;
    CpOptions set;
    bool withSecondary;
    std::vector<KeyWord> keys;
    Command expected;
};

TEST(CommandProcessorMatching, TableOfSequences) {
    const Case cases[] = {
        {"extended key", 0, false, {kUp}, 12},
        {"control key", 0, false, {makeKey(0x12, 5)}, 12},
        {"second key lower letter folds", 0, false, {kCtrlK, ch('b')}, 81},
        {"second key upper letter folds", 0, false, {kCtrlK, ch('B')}, 81},
        {"second key control code", 0, false, {kCtrlK, makeKey(0x30, 2)}, 81},
        {"prefix then key that completes nothing", 0, false, {kCtrlK, ch('x')}, CmdNone},
        {"prefix then unbound digit", 0, false, {kCtrlQ, ch('5')}, CmdNone},
        {"prefix then bound digit", 0, false, {kCtrlQ, ch('0')}, 70},
        {"printable character", 0, false, {ch('a')}, CmdInsertChar},
        {"high character", 0, false, {ch(130)}, CmdInsertChar},
        {"Esc is an unbound control", 0, false, {makeKey(1, 27)}, CmdNone},
        {"Esc with insert controls", cpInsertControls, false, {makeKey(1, 27)}, CmdInsertChar},
        {"DEL is never inserted", cpInsertControls, false, {makeKey(0x0E, 127)}, CmdNone},
        {"unbound extended key", 0, false, {kF9}, CmdNone},
        {"bound mouse button", 0, false, {kMouseLeft}, CmdMouse},
        {"unbound mouse button", 0, false, {kMouseRight}, CmdNone},
        {"primary first: F1 is help", 0, true, {kF1}, CmdHelp},
        {"secondary first: F1 is the caller's", cpSecondaryFirst, true, {kF1}, 240},
        {"secondary only key", 0, true, {kF3}, 213},
        {"primary only key with secondary first", cpSecondaryFirst, true, {kF2}, 113},
        {"shared prefix resolved in secondary", 0, true, {kCtrlK, makeKey(0x2C, 26)}, 230},
        {"shared prefix resolved in primary", cpSecondaryFirst, true, {kCtrlK, ch('k')}, 82},
    };
    for (const Case& c : cases) {
        // A new fixture per case, because options, secondary table and recorded results would
        // otherwise carry over.
        Fixture f;
        f.cp.SetCpOptions(c.set);
        if (c.withSecondary) f.cp.SetSecondaryTable(&f.secondary);
        EXPECT_EQ(f.run(c.keys), c.expected) << c.name;
        // A prefix key also reports to the hook, so a two-key sequence gives two calls.
        EXPECT_EQ(f.afterKeys.size(), c.keys.size()) << c.name << ": AfterKey once per key";
    }
}

TEST(CommandProcessorMatching, FoldingAndUpperCaseOptions) {
    Fixture f;
    f.cp.ClearCpOptions(cpFoldSecondKey);
    // Without folding, 'b' is no longer turned into 2, the code in the table. Ctrl-B already is 2
    // and still matches.
    EXPECT_EQ(f.run({kCtrlK, ch('b')}), CmdNone);
    EXPECT_EQ(f.run({kCtrlK, makeKey(0x30, 2)}), 81);

    KeyTable letters({2, 'X', 50}, 10);
    Fixture g;
    // Changes the table after the processor was built. The match with command 50 below shows that
    // it works on this table and not on a copy.
    g.primary = letters;
    EXPECT_EQ(g.run({ch('x')}), CmdInsertChar);
    g.cp.SetCpOptions(cpUpperAll);
    // 'x' is raised to 'X' before the lookup, so it now finds the binding instead of being typed.
    EXPECT_EQ(g.run({ch('x')}), 50);
}

TEST(CommandProcessorMatching, InternalOptionBitsCannotBeChanged) {
    Fixture f;
    f.cp.SetCpOptions(0xFFFF);
    // The top three bits are refused and the other thirteen are set.
    EXPECT_EQ(f.cp.cpOptions(), 0x1FFF);
}

TEST(CommandProcessorMatching, MouseOptionSwitchesKeyProcedures) {
    std::deque<KeyWord> plain{ch('p')}, mouse{kMouseLeft};
    KeyTable table = editorLike();
    // The procedures hold a reference to the queue, so the queues must outlive the processor that
    // uses them.
    auto procs = [](std::deque<KeyWord>& q) {
        return KeyProcs{[&q] {
                            KeyWord k = q.front();
                            q.pop_front();
                            return k;
                        },
                        [&q] { return !q.empty(); }};
    };
    CommandProcessor cp(table, procs(plain), procs(mouse));
    cp.SetCpOptions(cpMouse);
    KeyWord key = 0;
    EXPECT_EQ(cp.GetCommand(key), CmdMouse);
    // The option is looked at again on the next GetCommand, which then reads from the plain queue.
    cp.ClearCpOptions(cpMouse);
    EXPECT_EQ(cp.GetCommand(key), CmdInsertChar);
    EXPECT_EQ(key, ch('p'));

    // Without mouse procedures cpMouse keeps reading the keyboard.
    std::deque<KeyWord> only{ch('q')};
    CommandProcessor noMouse(table, procs(only));
    noMouse.SetCpOptions(cpMouse);
    EXPECT_EQ(noMouse.GetCommand(key), CmdInsertChar);
}

TEST(CommandProcessorAddKey, ReplacesAddsAndRemoves) {
    Fixture f;
    int before = f.primary.entryCount();
    f.cp.AddKey(202, 1, kAltX);
    f.cp.AddKey(203, 1, kAltX); // already bound: replaced, not added twice
    EXPECT_EQ(f.primary.entryCount(), before + 1);
    EXPECT_EQ(f.run({kAltX}), 203);

    f.cp.AddKey(90, 2, kCtrlK, ch('t')); // the second key is stored folded
    // 't' folds to 20, the code that Ctrl-T also gives, so the control key finds the new entry.
    EXPECT_EQ(f.run({kCtrlK, makeKey(0x14, 20)}), 90);

    f.cp.AddKey(CmdNone, 1, kUp); // command 0 removes the binding
    EXPECT_EQ(f.run({kUp}), CmdNone);
    f.cp.AddKey(12, 1, kUp); // and it can be bound again
    EXPECT_EQ(f.run({kUp}), 12);
    EXPECT_EQ(f.cp.cpError(), 0);

    // An unbound character given command 0 is bound to it: no longer typed, just swallowed.
    EXPECT_EQ(f.run({ch('q')}), CmdInsertChar);
    int entries = f.primary.entryCount();
    f.cp.AddKey(CmdNone, 1, ch('q'));
    // Command 0 removes only a binding that exists; for an unbound key it adds an entry, hence one
    // more.
    EXPECT_EQ(f.primary.entryCount(), entries + 1);
    EXPECT_EQ(f.run({ch('q')}), CmdNone);
    EXPECT_EQ(f.cp.cpError(), 0);
}

TEST(CommandProcessorAddKey, ErrorsAreSticky) {
    Fixture f;
    f.cp.AddKey(77, 1, kCtrlK); // a prefix of Ctrl-K B
    EXPECT_EQ(f.cp.cpError(), kErrTableConflict);
    f.cp.AddKey(202, 1, kAltX); // ignored from now on
    // Alt-X stays unbound, which shows that the second AddKey left the table alone.
    EXPECT_EQ(f.run({kAltX}), CmdNone);

    Fixture g;
    // Sequences have one or two keys, so a count of 3 is refused before anything is stored.
    g.cp.AddKey(50, 3, kF9);
    EXPECT_EQ(g.cp.cpError(), kErrBadKeyCount);

    Fixture h;
    // The conflict also works the other way round: a longer sequence may not begin with a key that
    // is already bound alone.
    h.cp.AddKey(51, 2, makeKey(0x12, 5), ch('x')); // Ctrl-E is bound alone: conflict
    EXPECT_EQ(h.cp.cpError(), kErrTableConflict);
}

TEST(CommandProcessorAddKey, FullTable) {
    KeyTable table({3, 0, 0x48, 12}, 9); // 4 bytes used, 5 free: one extended key needs 5
    // No key is read in this test, so the procedures are only placeholders.
    CommandProcessor cp(table, KeyProcs{[] { return KeyWord{0}; }, [] { return false; }});
    cp.AddKey(202, 1, kAltX);
    EXPECT_EQ(cp.cpError(), 0);
    // The first new entry took at least four of the five free bytes: length, two key bytes and
    // command. The rest cannot hold another.
    cp.AddKey(203, 1, kF9);
    EXPECT_EQ(cp.cpError(), kErrTableFull);
    // The entry that did not fit leaves nothing behind: the original and the first addition
    // remain.
    EXPECT_EQ(table.entryCount(), 2);
}

TEST(KeyTableSafety, DamagedTablesNeverReadPastTheirCapacity) {
    // A length byte that runs past the capacity ends the table.
    KeyTable cut({3, 0, 0x48, 12, 200, 1, 2}, 8);
    std::uint8_t up[] = {0, 0x48};
    // The entry before the damage is still found.
    EXPECT_EQ(cut.Match(up, false).result, MatchResult::Full);
    std::uint8_t other[] = {1};
    // 1 is the byte after the length 200, so a match would mean that the damaged entry had been
    // read.
    EXPECT_EQ(cut.Match(other, false).result, MatchResult::None);
    EXPECT_EQ(cut.entryCount(), 1);
    // An entry with no key bytes never matches.
    KeyTable empty({1, 9, 2, 'a', 7}, 10);
    std::uint8_t a[] = {'a'};
    // In {1, 9} the length covers only the command, so there is no key to compare. The search must
    // step over it to reach 'a'.
    EXPECT_EQ(empty.Match(a, false).command, 7);
    // Word commands: the command is two bytes, low first.
    KeyTable words({4, 0, 0x3B, 0x34, 0x12}, 10);
    std::uint8_t f1[] = {0, 0x3B};
    // The true argument selects two-byte commands: 0x34 then 0x12 gives 0x1234. The length 4
    // counts two key bytes and two command bytes.
    EXPECT_EQ(words.Match(f1, true).command, 0x1234);
}

} // namespace
} // namespace brask
