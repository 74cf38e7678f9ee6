// Expanding the parameterised strings of terminfo entries: the short way taken for the plain
// forms (text, "%i", "%p1%d", "%p2%d") gives exactly what terminfo's own expansion gives, on
// every parameterised string of many terminal types, and other forms still go through it.
#include "screen/terminal_caps.h"

#include <gtest/gtest.h>

#include <term.h>

namespace brask {
namespace {

TEST(TerminalCaps, ExpansionEqualsTerminfosOwn) {
    const char* kTypes[] = {
        "xterm-256color",        "xterm",       "tmux-256color", "screen", "linux",
        "rxvt-unicode-256color", "vt100",       "vt220",         "ansi",   "xterm-kitty",
        "screen-256color",       "st-256color", "putty",         "cons25", "wy50"};
    const std::string TerminalCaps::*kParameterised[] = {
        &TerminalCaps::cup, &TerminalCaps::hpa,   &TerminalCaps::vpa,  &TerminalCaps::cuf,
        &TerminalCaps::cub, &TerminalCaps::cuu,   &TerminalCaps::cud,  &TerminalCaps::ich,
        &TerminalCaps::dch, &TerminalCaps::ech,   &TerminalCaps::csr,  &TerminalCaps::indn,
        &TerminalCaps::rin, &TerminalCaps::setaf, &TerminalCaps::setab};
    int loaded = 0;
    for (const char* term : kTypes) {
        auto entry = TerminfoEntry::load(term, -1);
        if (!entry) continue;
        ++loaded;
        for (auto field : kParameterised) {
            const std::string& format = entry->caps().*field;
            if (format.empty()) continue;
            for (int p1 : {0, 1, 7, 9, 15, 24, 79, 99, 100, 255, 1000})
                for (int p2 : {0, 1, 10, 79, 199}) {
                    char* own = tiparm(format.c_str(), p1, p2);
                    ASSERT_NE(own, nullptr) << term << " " << format;
                    EXPECT_EQ(TerminalCaps::expand(format, p1, p2), std::string(own))
                        << term << " " << format << " " << p1 << "," << p2;
                }
        }
    }
    EXPECT_GE(loaded, 5);
}

TEST(TerminalCaps, PlainAndOtherForms) {
    struct Case {
        const char* format;
        int p1, p2;
        const char* want;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},
        {"\x1b[%p1%dC", 12, 0, "\x1b[12C"},
        {"\x1b[%p2%d;%p1%dR", 3, 4, "\x1b[4;3R"},
        {"100%%%p1%d", 7, 0, "100%7"},
        // Not plain: a character parameter and arithmetic go through terminfo.
        {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2, 3, "\x1b=\"#"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m", 9, 0, "\x1b[91m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalCaps::expand(c.format, c.p1, c.p2), c.want) << c.format;
}

} // namespace
} // namespace brask
