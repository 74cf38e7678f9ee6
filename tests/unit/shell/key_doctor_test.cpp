// The key doctor: what BRASK does with keys and key pairs, and its screen on a headless terminal.
#include "screen/headless_terminal.h"
#include "shell/key_doctor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brask {
namespace {

// Each case hands a whole key sequence to one shared KeyMeanings and compares both the wording and
// the prefix flag. Ctrl-K alone is an unfinished pair; followed by a plain b or by Ctrl-B it gives
// the same block command, so the second key counts with or without Ctrl.
TEST(KeyMeanings, KeysAndPairsAsTheEditorWindowsTakeThem) {
    struct Case {
        std::vector<KeyWord> keys;
        const char* text;
        bool prefix;
    };
    const Case cases[] = {
        {{'a'}, "types the character", false},
        {{0x4800}, "cursor up", false},
        {{0x7000}, "Code, Compile (shell)", false}, // Alt-F9
        {{0x2D00}, "quits BRASK (shell)", false},   // Alt-X
        {{0x3200}, "menu: Macros (shell)", false},  // Alt-M
        {{0x7800}, "plays macro A (Macros menu)", false},
        {{0x8100}, "plays macro J (Macros menu)", false},
        {{0x250B}, "first of two keys: press the second", true}, // Ctrl-K
        {{0x250B, 'b'}, "marks block begin", false},
        {{0x250B, 0x3002}, "marks block begin", false}, // Ctrl-K Ctrl-B
        {{0x0E00}, "undoes the last change", false},    // Alt-Backspace
        {{0x8200}, "redoes what was undone", false},    // Alt-minus
        {{0x8600}, "nothing", false},                   // F12
    };
    KeyMeanings meanings;
    for (const Case& c : cases) {
        KeyMeaning m = meanings.meaning(c.keys);
        // The failure message shows only the first word, so the three cases that start with Ctrl-K
        // fail under the same number.
        EXPECT_EQ(m.text, c.text) << c.keys[0];
        EXPECT_EQ(m.prefix, c.prefix) << c.keys[0];
    }
    const std::vector<KeyWord>& s = meanings.shortcuts();
    for (KeyWord key : {0x7000, 0x4400, 0x2D00, 0x7800, 0x4800, 0x7300, 0x0E00, 0x8200})
        EXPECT_NE(std::find(s.begin(), s.end(), key), s.end()) << key;
    // Finding the key is not enough here: a list that held cursor up twice would pass the loop
    // above and fail this count.
    EXPECT_EQ(std::count(s.begin(), s.end(), 0x4800), 1);
    EXPECT_EQ(std::find(s.begin(), s.end(), kPastePseudoKey), s.end()) << "pasted text is no key";
}

TEST(KeyDoctor, ShowsEachKeyAndWhatIsStillMissing) {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen(terminal, time);
    std::vector<std::string> bytes = {"\x1b[20;3~", "", "\x0b", "b"};
    std::size_t nextBytes = 0;
    KeyDoctorSetup setup;
    setup.term = "xterm-256color";
    setup.insideTmux = true;
    // Hands out one chunk per call and empty strings once the list is used up, so further calls
    // need no more data.
    setup.rawInput = [&] { return nextBytes < bytes.size() ? bytes[nextBytes++] : std::string(); };
    for (KeyWord key : {KeyWord{0x7000}, KeyWord{0x250B}, KeyWord{0x3062}})
        terminal.pushKey(key);
    // The newest key stands on row 12, the last of the log.
    bool looked = false;
    // The checks have to run from inside the doctor's key loop, while its screen is still up. The
    // flag limits them to the first idle call; without it the Esc presses would be pushed again on
    // later ones.
    terminal.setIdleHandler([&](HeadlessTerminal&) {
        if (looked) return;
        looked = true;
        auto row = [&](int r) { return screen.readRow(80, r, 1); };
        EXPECT_NE(row(1).find("TERM=xterm-256color in tmux"), std::string::npos) << row(1);
        // Seven raw bytes, the key word and the key name fill the first 47 columns, so the meaning
        // starts at offset 47.
        EXPECT_EQ(row(10).substr(0, 47), " 1b 5b 32 30 3b 33 7e      7000  <AltF9>       ");
        EXPECT_EQ(row(10).substr(47, 21), "Code, Compile (shell)");
        EXPECT_NE(row(11).find("<^K>          first of two keys"), std::string::npos) << row(11);
        EXPECT_NE(row(12).find("<^K> b        marks block begin"), std::string::npos) << row(12);
        EXPECT_NE(row(13).find("not delivered yet:"), std::string::npos);
        // The rows are joined because the list runs over several of them. Alt-F9 was pressed and
        // has left the list; Alt-F7 was not.
        std::string missing = row(14) + row(15) + row(16) + row(17) + row(18);
        EXPECT_EQ(missing.find("<AltF9>"), std::string::npos);
        EXPECT_NE(missing.find("<AltF7>"), std::string::npos);
        EXPECT_NE(row(20).find("escape-time"), std::string::npos) << row(20);
        EXPECT_NE(row(25).find("Esc three times in a row quits"), std::string::npos);
        for (int i = 0; i < 3; ++i)
            terminal.pushKey(0x011B);
    });
    EXPECT_EQ(runKeyDoctor(screen, setup), 0);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(screen.hungUp()); // ended by the three Esc presses
}

} // namespace
} // namespace brask
