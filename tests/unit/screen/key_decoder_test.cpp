// Key decoder: one table of terminal bytes and the key words they give (xterm, tmux, the Linux
// console, kitty), fed whole, byte by byte and split at every position; Esc timing on an injected
// clock; mouse reports; bracketed paste; held modifiers.
#include "screen/key_decoder.h"
#include "screen/key_decoder_table.h"
#include "screen/key_names.h"
#include "screen/terminfo_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brask {
namespace {

using namespace std::chrono_literals;

// Feeds terminal bytes to the decoder at made-up times and compares the key words, mouse reports,
// shift states and query replies that come out. Small filters pick the keys, mice or shift flags
// from the events, so a check on keys says nothing about the other kinds. One shared table is run
// whole, byte by byte, split and joined, since a read may cut a sequence anywhere and the keys
// must not depend on it. No test sleeps: time moves only through the arguments of feed and expire,
// counted from this zero point.
const DecoderTime t0{};

struct Row {
    // Printed when a row fails; the checks do not depend on it.
    const char* what;
    // A std::string and not a plain pointer, because the C-@ row is a single NUL byte, which a C
    // string could not hold.
    std::string bytes;
    // The scan code is in the high byte and the character in the low one: 'a' is 0x1E61, and F1,
    // which has no character, is 0x3B00. An empty list means that the bytes must be swallowed
    // without giving a key.
    std::vector<KeyWord> keys;
};

// Rows marked by terminal; "any" rows are what every terminal sends.
const std::vector<Row>& rows() {
    // Built once, on the first call. In the xterm forms the modifier parameter is 1 plus Shift 1,
    // Alt 2 and Ctrl 4, so "1;5P" is Ctrl-F1; with several held, Alt wins over Ctrl and Ctrl over
    // Shift, as "1;7P" and "1;6P" show. Some literals are written in two pieces because a hex
    // escape takes in every hex digit after it: "\x1bf" in one piece would be a single escape, not
    // ESC and f. Keep that split when adding rows whose next character is 0-9, a-f or A-F.
    static const std::vector<Row> table = {
        // Function keys (xterm, tmux)
        {"F1", "\x1bOP", {0x3B00}},
        {"F2", "\x1bOQ", {0x3C00}},
        {"F3", "\x1bOR", {0x3D00}},
        {"F4", "\x1bOS", {0x3E00}},
        {"F5", "\x1b[15~", {0x3F00}},
        {"F6", "\x1b[17~", {0x4000}},
        {"F7", "\x1b[18~", {0x4100}},
        {"F8", "\x1b[19~", {0x4200}},
        {"F9", "\x1b[20~", {0x4300}},
        {"F10", "\x1b[21~", {0x4400}},
        {"F11", "\x1b[23~", {0x8500}},
        {"F12", "\x1b[24~", {0x8600}},
        {"S-F1", "\x1b[1;2P", {0x5400}},
        {"S-F5", "\x1b[15;2~", {0x5800}},
        {"S-F10", "\x1b[21;2~", {0x5D00}},
        {"S-F12", "\x1b[24;2~", {0x8800}},
        {"C-F1", "\x1b[1;5P", {0x5E00}},
        {"C-F4", "\x1b[1;5S", {0x6100}},
        {"C-F10", "\x1b[21;5~", {0x6700}},
        {"C-F11", "\x1b[23;5~", {0x8900}},
        {"M-F1", "\x1b[1;3P", {0x6800}},
        {"M-F2", "\x1b[1;3Q", {0x6900}},
        {"M-F3", "\x1b[1;3R", {0x6A00}},
        {"M-F4", "\x1b[1;3S", {0x6B00}},
        {"M-F5", "\x1b[15;3~", {0x6C00}},
        {"M-F6", "\x1b[17;3~", {0x6D00}},
        {"M-F7", "\x1b[18;3~", {0x6E00}},
        {"M-F8", "\x1b[19;3~", {0x6F00}},
        {"M-F9", "\x1b[20;3~", {0x7000}},
        {"M-F10", "\x1b[21;3~", {0x7100}},
        {"M-F12", "\x1b[24;3~", {0x8C00}},
        {"C-S-F1", "\x1b[1;6P", {0x5E00}},
        {"C-M-F1 (Alt wins)", "\x1b[1;7P", {0x6800}},
        {"rxvt F1", "\x1b[11~", {0x3B00}},
        {"kitty F3", "\x1b[13~", {0x3D00}},
        {"old xterm S-F1", "\x1bO2P", {0x5400}},
        // Cursor and editing block
        {"Up", "\x1b[A", {0x4800}},
        {"Down", "\x1b[B", {0x5000}},
        {"Right", "\x1b[C", {0x4D00}},
        {"Left", "\x1b[D", {0x4B00}},
        {"app Up", "\x1bOA", {0x4800}},
        {"app Left", "\x1bOD", {0x4B00}},
        {"S-Up", "\x1b[1;2A", {0x4800}},
        {"C-Left", "\x1b[1;5D", {0x7300}},
        {"C-Right", "\x1b[1;5C", {0x7400}},
        {"C-Up", "\x1b[1;5A", {0x8D00}},
        {"C-Down", "\x1b[1;5B", {0x9100}},
        {"M-Up", "\x1b[1;3A", {0x9800}},
        {"M-Left", "\x1b[1;3D", {0x9B00}},
        {"C-S-Left", "\x1b[1;6D", {0x7300}},
        {"C-M-Left", "\x1b[1;7D", {0x9B00}},
        {"tmux Home", "\x1b[1~", {0x4700}},
        {"xterm Home", "\x1b[H", {0x4700}},
        {"app Home", "\x1bOH", {0x4700}},
        {"rxvt Home", "\x1b[7~", {0x4700}},
        {"tmux End", "\x1b[4~", {0x4F00}},
        {"xterm End", "\x1b[F", {0x4F00}},
        {"app End", "\x1bOF", {0x4F00}},
        {"rxvt End", "\x1b[8~", {0x4F00}},
        {"PgUp", "\x1b[5~", {0x4900}},
        {"PgDn", "\x1b[6~", {0x5100}},
        {"Ins", "\x1b[2~", {0x5200}},
        {"Del", "\x1b[3~", {0x5300}},
        {"C-Home", "\x1b[1;5H", {0x7700}},
        {"C-End", "\x1b[1;5F", {0x7500}},
        {"C-PgUp", "\x1b[5;5~", {0x8400}},
        {"C-PgDn", "\x1b[6;5~", {0x7600}},
        {"C-Ins", "\x1b[2;5~", {0x9200}},
        {"C-Del", "\x1b[3;5~", {0x9300}},
        {"M-Home", "\x1b[1;3H", {0x9700}},
        {"M-End", "\x1b[1;3F", {0x9F00}},
        {"M-PgUp", "\x1b[5;3~", {0x9900}},
        {"M-PgDn", "\x1b[6;3~", {0xA100}},
        {"M-Ins", "\x1b[2;3~", {0xA200}},
        {"M-Del", "\x1b[3;3~", {0xA300}},
        {"S-PgDn", "\x1b[6;2~", {0x5100}},
        {"keypad 5", "\x1b[E", {0x4C00}},
        {"rxvt S-Up", "\x1b[a", {0x4800}},
        {"rxvt C-Up", "\x1bOa", {0x8D00}},
        {"rxvt C-Ins", "\x1b[2^", {0x9200}},
        {"rxvt S-Del", "\x1b[3$", {0x5300}},
        // Tab, Enter, Esc, Backspace
        {"Tab", "\t", {0x0F09}},
        {"BTab", "\x1b[Z", {0x0F00}},
        {"M-Tab", "\x1b\t", {0xA500}},
        {"Enter", "\r", {0x1C0D}},
        {"M-Enter", "\x1b\r", {0x1C00}},
        {"Esc (after the pause)", "\x1b", {0x011B}},
        {"BSpace", "\x7f", {0x0E08}},
        {"M-BSpace", "\x1b\x7f", {0x0E00}},
        {"C-H", "\x08", {0x2308}},
        {"tmux C-BSpace", "\x1b[127;5u", {0x0E7F}},
        {"tmux C-Enter", "\x1b[13;5u", {0x1C0A}},
        {"tmux C-Tab", "\x1b[9;5u", {0x9400}},
        {"tmux S-Tab", "\x1b[9;2u", {0x0F00}},
        {"tmux S-Enter", "\x1b[13;2u", {0x1C0D}},
        {"xterm C-Enter", "\x1b[27;5;13~", {0x1C0A}},
        // Ctrl letters (WordStar keys) with the scan codes of their letters
        {"C-A", "\x01", {0x1E01}},
        {"C-B", "\x02", {0x3002}},
        {"C-C", "\x03", {0x2E03}},
        {"C-D", "\x04", {0x2004}},
        {"C-E", "\x05", {0x1205}},
        {"C-F", "\x06", {0x2106}},
        {"C-G", "\x07", {0x2207}},
        {"C-J", "\n", {0x240A}},
        {"C-K", "\x0b", {0x250B}},
        {"C-L", "\x0c", {0x260C}},
        {"C-N", "\x0e", {0x310E}},
        {"C-O", "\x0f", {0x180F}},
        {"C-P", "\x10", {0x1910}},
        {"C-Q", "\x11", {0x1011}},
        {"C-R", "\x12", {0x1312}},
        {"C-S", "\x13", {0x1F13}},
        {"C-T", "\x14", {0x1414}},
        {"C-U", "\x15", {0x1615}},
        {"C-V", "\x16", {0x2F16}},
        {"C-W", "\x17", {0x1117}},
        {"C-X", "\x18", {0x2D18}},
        {"C-Y", "\x19", {0x1519}},
        {"C-Z", "\x1a", {0x2C1A}},
        {"C-@", std::string(1, '\0'), {0x0300}},
        {"C-\\", "\x1c", {0x2B1C}},
        {"C-]", "\x1d", {0x1B1D}},
        {"C-^", "\x1e", {0x071E}},
        {"C-_", "\x1f", {0x0C1F}},
        {"C-K B in one read",
         "\x0b"
         "b",
         {0x250B, 0x3062}},
        {"kitty C-S-a", "\x1b[65;6u", {0x1E01}},
        // Alt keys: ESC prefix, either case
        {"M-f",
         "\x1b"
         "f",
         {0x2100}},
        {"M-F",
         "\x1b"
         "F",
         {0x2100}},
        {"M-c",
         "\x1b"
         "c",
         {0x2E00}},
        {"M-l", "\x1bl", {0x2600}},
        {"M-r", "\x1br", {0x1300}},
        {"M-d",
         "\x1b"
         "d",
         {0x2000}},
        {"M-o", "\x1bo", {0x1800}},
        {"M-m", "\x1bm", {0x3200}},
        {"M-e",
         "\x1b"
         "e",
         {0x1200}},
        {"M-x", "\x1bx", {0x2D00}},
        {"M-X", "\x1bX", {0x2D00}},
        {"M-z", "\x1bz", {0x2C00}},
        {"M-q", "\x1bq", {0x1000}},
        {"M-i", "\x1bi", {0x1700}},
        {"M-=", "\x1b=", {0x8300}},
        {"M--", "\x1b-", {0x8200}},
        {"M-1",
         "\x1b"
         "1",
         {0x7800}},
        {"M-9",
         "\x1b"
         "9",
         {0x8000}},
        {"M-0",
         "\x1b"
         "0",
         {0x8100}},
        {"M-[ (alone)", "\x1b[", {0x1A00}},
        {"M-O (alone)", "\x1bO", {0x1800}},
        {"C-M-k", "\x1b\x0b", {0x2500}},
        {"M-Up prefixed", "\x1b\x1b[A", {0x9800}},
        {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
        // Characters with their scan codes, UTF-8 into code page 437
        {"a", "a", {0x1E61}},
        {"A", "A", {0x1E41}},
        {"space", " ", {0x3920}},
        {"1", "1", {0x0231}},
        {"+", "+", {0x0D2B}},
        {"-", "-", {0x0C2D}},
        {"e acute", "\xc3\xa9", {0x0082}},
        {"box line", "\xe2\x94\x80", {0x00C4}},
        {"euro (not in 437)", "\xe2\x82\xac", {}},
        {"stray byte", "\xff", {}},
        {"kitty text", "\x1b[97;2;65u", {0x1E41}},
        {"kitty shifted key", "\x1b[49:33;2u", {0x0221}},
        // The Linux console
        {"console F1", "\x1b[[A", {0x3B00}},
        {"console F5", "\x1b[[E", {0x3F00}},
        {"console S-F1", "\x1b[25~", {0x5400}},
        {"console S-F8", "\x1b[34~", {0x5B00}},
        {"console keypad 5", "\x1b[G", {0x4C00}},
        // kitty and keypad
        {"kitty Esc", "\x1b[27u", {0x011B}},
        {"kitty M-x", "\x1b[120;3u", {0x2D00}},
        {"kitty C-a", "\x1b[97;5u", {0x1E01}},
        {"kitty release", "\x1b[97;1:3u", {}},
        {"kitty C-Break", "\x1b[57362;5u", {0x0000}},
        {"kitty KP Left", "\x1b[57417u", {0x4B00}},
        {"kitty KP 7", "\x1b[57406u", {0x4737}},
        {"kitty KP *", "\x1b[57411u", {0x372A}},
        {"kitty KP -", "\x1b[57412u", {0x4A2D}},
        {"kitty KP +", "\x1b[57413u", {0x4E2B}},
        {"kitty KP /", "\x1b[57410u", {0xE02F}},
        {"app KP 0", "\x1bOp", {0x5230}},
        {"app KP Enter", "\x1bOM", {0xE00D}},
        // Answers to the cursor-style question; ESC P otherwise is Alt-P
        {"DECRQSS answer", "\x1bP1$r2 q\x1b\\", {}},
        {"DECRQSS no answer", "\x1bP0$r\x1b\\", {}},
        {"DECRQSS with BEL", "\x1bP1$r6 q\x07", {}},
        {"Alt-P with Shift", "\x1bPx", {0x1900, 0x2D78}},
        // Swallowed whole
        {"unknown tilde", "\x1b[99~", {}},
        {"tmux leak", "\x1b[1106354;5u", {}},
        {"device attributes", "\x1b[?62;22c", {}},
        {"kitty flags", "\x1b[?0u", {}},
        {"focus", "\x1b[I", {}},
        {"cursor report", "\x1b[12;40R", {}},
        {"unknown then key",
         "\x1b[5;5;5;5z"
         "a",
         {0x1E61}},
    };
    return table;
}

// Flattens the events into key words in the order they came. Mouse and shift events are passed
// over, so an empty result does not prove that there were no events.
std::vector<KeyWord> keysOf(const std::vector<InputEvent>& events) {
    std::vector<KeyWord> keys;
    for (const auto& e : events) {
        if (auto* k = std::get_if<KeyEvent>(&e)) keys.push_back(k->key);
        // Pasted keys go in at the place of their paste, so a key typed after it still comes last.
        if (auto* p = std::get_if<PasteEvent>(&e))
            keys.insert(keys.end(), p->keys.begin(), p->keys.end());
    }
    return keys;
}

// Feeds the chunks one gap apart, the first at t0, and then lets time run out so that a pending
// Esc or Alt prefix is resolved. The decoder is the caller's, so its modes and replies can be set
// up before or looked at after the call.
std::vector<InputEvent> decodeChunks(KeyDecoder& d, const std::vector<std::string>& chunks,
                                     std::chrono::milliseconds gap = 1ms) {
    std::vector<InputEvent> out;
    DecoderTime now = t0;
    for (const auto& c : chunks) {
        d.feed(c, now, out);
        now += gap;
    }
    // With the gap already added after the last chunk, this is at least 100 ms of silence, well
    // past the 25 ms Esc limit but too short to end a paste that has no end marker.
    d.expire(now + 100ms, out);
    return out;
}

// A new decoder each time, so no state leaks from one sequence into the next.
std::vector<InputEvent> decode(const std::string& bytes) {
    KeyDecoder d;
    return decodeChunks(d, {bytes});
}

TEST(KeyDecoder, TableWhole) {
    // Compared as names first, so that a failure reads as keys; the second pass compares the words
    // themselves and would catch two words that print alike.
    for (const auto& row : rows())
        EXPECT_EQ(keyNamesUtf8(keysOf(decode(row.bytes))), keyNamesUtf8(row.keys)) << row.what;
    for (const auto& row : rows())
        EXPECT_EQ(keysOf(decode(row.bytes)), row.keys) << row.what;
}

// Bytes arrive 1 ms apart. The longest row has 12 bytes, so its last one comes 11 ms after the
// first, inside the Esc limit.
TEST(KeyDecoder, TableByteByByte) {
    for (const auto& row : rows()) {
        std::vector<std::string> chunks;
        // The count-and-character form keeps a NUL byte as a chunk of one byte.
        for (char c : row.bytes)
            chunks.emplace_back(1, c);
        KeyDecoder d;
        EXPECT_EQ(keysOf(decodeChunks(d, chunks)), row.keys) << row.what;
    }
}

TEST(KeyDecoder, TableSplitAtEveryPosition) {
    for (const auto& row : rows()) {
        // Starts at 1 and stops before the size so that both pieces have bytes; rows of one byte
        // have no split to try.
        for (std::size_t k = 1; k < row.bytes.size(); ++k) {
            KeyDecoder d;
            // The 10 ms pause has to stay below the 25 ms Esc limit: with a longer one, ESC [ A
            // cut after its first byte would rightly be Esc and two characters instead of Up.
            auto out = decodeChunks(d, {row.bytes.substr(0, k), row.bytes.substr(k)}, 10ms);
            EXPECT_EQ(keysOf(out), row.keys) << row.what << " split at " << k;
        }
    }
}

TEST(KeyDecoder, AllRowsInOneStream) {
    // Every row back to back in one read: no row may eat the next one's bytes. A lone ESC row
    // would merge with the next, so those rows are left out.
    std::string all;
    std::vector<KeyWord> expected;
    for (const auto& row : rows()) {
        // These four are also the beginnings of longer sequences, as ESC O is of ESC O A, and only
        // silence tells them apart; in one stream there is none.
        if (row.bytes == "\x1b" || row.bytes == "\x1b[" || row.bytes == "\x1bO" ||
            row.bytes == "\x1b\x1b")
            continue;
        all += row.bytes;
        // Rows without keys add bytes but no expectation, so each swallowed sequence has to end
        // exactly at its own last byte, or the next row's key would be damaged.
        expected.insert(expected.end(), row.keys.begin(), row.keys.end());
    }
    EXPECT_EQ(keysOf(decode(all)), expected);
}

TEST(KeyDecoder, EscTimeoutFromTheInjectedClock) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    // A lone ESC may be the Esc key or the start of a sequence, so nothing comes out yet and the
    // decoder sets a deadline to decide by.
    d.feed("\x1b", t0, out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), t0 + KeyDecoder::kEscapeTimeout);
    // One millisecond short of the limit gives nothing, while exactly 25 ms counts as expired.
    d.expire(t0 + 24ms, out);
    EXPECT_TRUE(out.empty());
    d.expire(t0 + 25ms, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x011B}));
    // With nothing pending there must be no deadline left, or a caller waiting on it would wake
    // for nothing.
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, EscThenKeyWithinOrAfterTheTimeout) {
    KeyDecoder quick;
    // Inside the limit the two bytes are one key, Alt-X, 0x2D00; the same x typed alone is 0x2D78,
    // with the same scan code but its character in the low byte.
    EXPECT_EQ(keysOf(decodeChunks(quick, {"\x1b", "x"}, 10ms)), (std::vector<KeyWord>{0x2D00}));
    // A key that comes after the pause: the pending Esc is resolved first, even without expire.
    KeyDecoder slow;
    std::vector<InputEvent> out;
    slow.feed("\x1b", t0, out);
    slow.feed("x", t0 + 30ms, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x011B, 0x2D78}));
}

// Parameters without a final byte are dropped at the timeout and give no Esc or Alt key. The D
// that comes later is then a plain 0x2044; had the start been kept, it would have completed
// Ctrl-Left, 0x7300.
TEST(KeyDecoder, TruncatedSequencesAreSwallowedAtTheTimeout) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b[1;5", t0, out);
    d.expire(t0 + 30ms, out);
    d.feed("D", t0 + 40ms, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x2044}));
    EXPECT_FALSE(d.waiting());
}

// A sequence that never seems to end must neither grow the pending buffer without bound nor spill
// its digits as typed keys. The decoder goes on discarding across reads until the final byte.
TEST(KeyDecoder, OverlongSequenceIsDiscardedToItsFinalByte) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    std::string digits(5000, '1');
    d.feed("\x1b[" + digits.substr(0, 2000), t0, out);
    // 2002 bytes have gone in by now, and the bound holds in the middle of the sequence.
    EXPECT_LE(d.pendingBytes(), KeyDecoder::kMaxSequence);
    // The other 3000 digits and the ~ belong to the discarded sequence, so only the a after them
    // is a key.
    d.feed(digits.substr(2000) + "~a", t0 + 1ms, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x1E61}));
}

TEST(KeyDecoder, LinuxConsoleShiftTabAndHeldModifiers) {
    KeyDecoder d;
    // This mode changes what ESC Tab means: Shift-Tab, 0x0F00, here, where the table expects
    // Alt-Tab, 0xA500, for the same two bytes.
    d.setLinuxConsole(true);
    std::vector<InputEvent> out;
    d.feed("\x1b\t", t0, out);
    // The console sends plain bytes for Ctrl-Left and Ctrl-Backspace; its shift state says Ctrl.
    d.setHeldModifiers(4);
    d.feed("\x1b[D\x7f\x1b[[A", t0, out);
    // The held state applies to bytes fed while it is set, so clearing it turns the same ESC [ D
    // from Ctrl-Left, 0x7300, back into Left, 0x4B00.
    d.setHeldModifiers(0);
    d.feed("\x1b[D", t0, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x0F00, 0x7300, 0x0E7F, 0x5E00, 0x4B00}));
}

// Builds an expected event. The buttons are a mask of those still held after the event: 1 left, 2
// right, 4 middle. Column comes before row, as in the reports, counted from 1.
MouseEvent mouse(std::uint8_t buttons, int column, int row, bool motion = false) {
    MouseEvent e;
    e.buttons = buttons;
    e.column = column;
    e.row = row;
    e.motion = motion;
    return e;
}

// Keeps mouse events only, so keys in the same stream need a check of their own.
std::vector<MouseEvent> miceOf(const std::vector<InputEvent>& events) {
    std::vector<MouseEvent> mice;
    for (const auto& e : events)
        if (auto* m = std::get_if<MouseEvent>(&e)) mice.push_back(*m);
    return mice;
}

TEST(KeyDecoder, SgrMouseButtonsHeldAfterEachEvent) {
    // Left pressed, right pressed, left released, right released; the wheel is ignored.
    auto out = decode("\x1b[<0;10;5M\x1b[<2;11;5M\x1b[<64;1;1M\x1b[<0;12;5m\x1b[<2;12;6m"
                      "\x1b[<1;1;1M\x1b[<32;3;4M\x1b[<1;300;200m");
    // The mask runs 1, 1+2=3, 2, 0. The wheel report gives no event at all, so eight reports make
    // seven events. Code 32 marks motion and leaves the held middle button as it was, at 4. The
    // last report shows that this form carries coordinates such as 300, which do not fit in a
    // byte.
    EXPECT_EQ(miceOf(out), (std::vector<MouseEvent>{
                               mouse(1, 10, 5), mouse(3, 11, 5), mouse(2, 12, 5), mouse(0, 12, 6),
                               mouse(4, 1, 1), mouse(4, 3, 4, true), mouse(0, 300, 200)}));
}

TEST(KeyDecoder, X10MouseIncludingOddCoordinateBytes) {
    // Press left at 10,5, release (X10 releases name no button); right at 20,3; a report whose
    // coordinate bytes are ESC and DEL must not start a new sequence.
    auto out = decode("\x1b[M *%\x1b[M#*%\x1b[M\"4#\x1b[M#4#\x1b[M \x1b\x7f"
                      "a");
    // Each byte carries its value plus 32: '*' is 42, so column 10, and '%' is 37, so row 5. In
    // the last report ESC is 27, below the offset, and its column is held at 1, while DEL is 127
    // and gives row 95.
    EXPECT_EQ(miceOf(out),
              (std::vector<MouseEvent>{mouse(1, 10, 5), mouse(0, 10, 5), mouse(2, 20, 3),
                                       mouse(0, 20, 3), mouse(1, 1, 95)}));
    // The a straight after the odd report is still a key, so exactly three bytes were taken after
    // ESC [ M.
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x1E61}));
}

TEST(KeyDecoder, BracketedPasteIsText) {
    // Control bytes and sequences inside the paste are text, CR LF is one Enter, LF alone too.
    const std::string paste =
        "\x1b[200~ab\r\ncd\x1b[A\tx\ny\r\r\xc3\xa9\xe2\x82\xac\x01z\x1b[201~q";
    // Inside the paste, ESC and 0x01 give no key, but the [ and A after that ESC do. The e acute
    // becomes 0x82 of the code page, the euro sign is dropped, and two CRs in a row are two
    // Enters. The final 0x1071 is the q typed after the end marker.
    const std::vector<KeyWord> expected = {0x1E61, 0x3062, 0x1C0D, 0x2E63, 0x2064, 0x1A5B,
                                           0x1E41, 0x0F09, 0x2D78, 0x1C0D, 0x1579, 0x1C0D,
                                           0x1C0D, 0x0082, 0x2C7A, 0x1071};
    std::vector<InputEvent> events = decode(paste);
    EXPECT_EQ(keysOf(events), expected);
    // Stops the test here if the count is wrong, since the next lines index both events.
    ASSERT_EQ(events.size(), 2u) << "the pasted text comes whole, the key after it alone";
    EXPECT_EQ(std::get<PasteEvent>(events[0]).keys.size(), expected.size() - 1);
    EXPECT_EQ(std::get<KeyEvent>(events[1]).key, 0x1071);
    // The cuts fall inside both markers, inside the UTF-8 characters and between CR and LF, which
    // must still give one Enter.
    for (std::size_t k = 1; k < paste.size(); ++k) {
        KeyDecoder d;
        EXPECT_EQ(keysOf(decodeChunks(d, {paste.substr(0, k), paste.substr(k)})), expected)
            << "split at " << k;
    }
}

// A lost end marker must not leave the keyboard stuck in paste mode, where every later key would
// be taken as text.
TEST(KeyDecoder, PasteWithoutEndMarkerEndsAfterSilence) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b[200~ab", t0, out);
    EXPECT_TRUE(d.pasting());
    // Twenty times the Esc limit, and the paste is still open: a paste has its own, longer
    // timeout.
    d.expire(t0 + 500ms, out);
    EXPECT_TRUE(d.pasting());
    d.expire(t0 + KeyDecoder::kPasteTimeout, out);
    EXPECT_FALSE(d.pasting());
    // Decoded as F1 again and not as pasted characters; the two letters received before the
    // timeout are kept.
    d.feed("\x1bOP", t0 + 2s, out);
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x1E61, 0x3062, 0x3B00}));
}

// Collects the shift state carried by each shift event, in order; each value is the whole state
// after the change, not the change itself.
std::vector<std::uint8_t> shiftsOf(const std::vector<InputEvent>& events) {
    std::vector<std::uint8_t> flags;
    for (const auto& e : events)
        if (auto* s = std::get_if<ShiftEvent>(&e)) flags.push_back(s->shiftFlags);
    return flags;
}

TEST(KeyDecoder, KittyModifierPressesAndReleases) {
    // Ctrl down, Alt down, Alt up, Ctrl up; left and right Shift; Scroll Lock toggles.
    auto out = decode("\x1b[57442;5u\x1b[57443;7u\x1b[57443;5:3u\x1b[57442;1:3u"
                      "\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u\x1b[57447;1:3u"
                      "\x1b[57359u\x1b[57359;1:3u\x1b[57359u");
    // Flags are 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt and 0x10 Scroll Lock. The
    // two Shifts are tracked apart: with both down the state is 0x03, and releasing the left one
    // leaves 0x01. ":3" in a report marks a release; for Scroll Lock it changes nothing and gives
    // no event, so eleven reports make ten states.
    EXPECT_EQ(shiftsOf(out), (std::vector<std::uint8_t>{0x04, 0x0C, 0x04, 0x00, 0x02, 0x03, 0x01,
                                                        0x00, 0x10, 0x00}));
}

TEST(KeyDecoder, KittyMissedReleaseIsCorrectedByTheNextKey) {
    // The second report has no modifier parameter, so Ctrl can no longer be down. The decoder
    // reports the state 0x00 and gives a plain a, 0x1E61, instead of Ctrl-A, 0x1E01.
    auto out = decode("\x1b[57448;5u\x1b[97u");
    EXPECT_EQ(shiftsOf(out), (std::vector<std::uint8_t>{0x04, 0x00}));
    EXPECT_EQ(keysOf(out), (std::vector<KeyWord>{0x1E61}));
}

TEST(KeyDecoder, RepliesToStartUpQueries) {
    KeyDecoder d;
    auto out = decodeChunks(d, {"\x1b[?15u\x1b[?62;22c"});
    // Answers are kept aside for takeReplies and must not show up as input.
    EXPECT_TRUE(out.empty());
    TerminalReplies r = d.takeReplies();
    EXPECT_TRUE(r.deviceAttributes);
    EXPECT_EQ(r.keyboardFlags, 15);
    // Taking the replies clears them, so an old answer is not mistaken for a new one.
    EXPECT_FALSE(d.takeReplies().deviceAttributes);
    // The answer is cut in the middle; the digit between "$r" and " q" is the cursor style.
    decodeChunks(d, {"\x1bP1$r", "1 q\x1b\\"});
    EXPECT_EQ(d.takeReplies().cursorStyle, 1);
}

// The terminfo entry's own sequences: twelve keys per modifier set (xterm, the console), or
// rxvt's Shift adding ten; a sequence used twice keeps its first key.
TEST(KeyDecoder, FunctionKeysFromTheTerminalEntry) {
    // Index i holds the sequence of kf(i+1), and a string left empty means that the entry has no
    // such key.
    std::vector<std::string> kf(63);
    kf[0] = "\x1bOP";
    kf[12] = "\x1b[1;2P"; // kf13
    kf[24] = "\x1b[1;5P"; // kf25
    kf[48] = "\x1b[1;3P"; // kf49
    kf[60] = "\x1b[1;4P"; // kf61
    kf[20] = "\x1bOP";    // kf21: the bytes of kf1 again
    kf[5] = "x";          // not a sequence
    KeyDecoder d;
    d.setFunctionKeys(functionKeysFromEntry(kf, FunctionKeyNumbering::TwelvePerModifier));
    // With twelve keys a set, kf13, kf25, kf49 and kf61 are all F1: 60 / 12 is set 5, Shift with
    // Alt, where Alt wins and gives 0x6800 again. ESC O P stays F1 although kf21 repeats it.
    EXPECT_EQ(keysOf(decodeChunks(d, {"\x1bOP\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1b[1;4P"})),
              (std::vector<KeyWord>{0x3B00, 0x5400, 0x5E00, 0x6800, 0x6800}));

    std::vector<std::string> rxvt(22);
    rxvt[10] = "\x1b[23~"; // kf11
    rxvt[12] = "\x1b[25~"; // kf13
    rxvt[19] = "\x1b[34~"; // kf20
    auto keys = functionKeysFromEntry(rxvt, FunctionKeyNumbering::RxvtShiftAddsTen);
    // Of 22 strings only the three that are filled in become keys, in the order of their numbers.
    ASSERT_EQ(keys.size(), 3u);
    // 13 - 10 = 3, so kf13 is Shift-F3 here, where the other numbering makes it Shift-F1; in the
    // same way kf20 is F10.
    EXPECT_EQ(keys[1].number, 3);
    EXPECT_EQ(keys[1].mods, kModShift);
    EXPECT_EQ(keys[2].number, 10);
    // The terminal's name decides which numbering applies, since the strings alone do not tell.
    EXPECT_EQ(functionKeyNumbering("rxvt-unicode-256color"),
              FunctionKeyNumbering::RxvtShiftAddsTen);
    EXPECT_EQ(functionKeyNumbering("linux"), FunctionKeyNumbering::TwelvePerModifier);
}

} // namespace
} // namespace brask
