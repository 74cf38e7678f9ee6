// What a terminal type can do, read once from its terminfo entry: the strings that move the
// cursor, clear, insert and delete characters, scroll a region and set colours, and the flags
// that say how the right margin and erasing behave. Strings a type lacks are empty.
#pragma once

#include <memory>
#include <string>

namespace brask {

struct TerminalCaps {
    // Plain strings.
    std::string clear, el, ed, home, cr, cuf1, cub1, cuu1, ich1, dch1, ind, ri, sc, rc;
    std::string civis, cnorm, smcup, rmcup, sgr0, bold, blink, rev, smul;
    // Parameterised strings (expanded with expand()).
    std::string cup, hpa, vpa, cuf, cub, cuu, cud, ich, dch, ech, csr, indn, rin, setaf, setab;
    bool autoMargins = false;  // am: writing the last column wraps
    bool lateWrap = false;     // xenl: the wrap waits for the next character
    bool eraseColour = false;  // bce: erased cells take the current background
    bool moveInColour = false; // msgr: moving keeps the attributes safe
    bool hardCopy = false;     // hc
    int colours = 0;
    int entryLines = 0; // the size the entry gives (0 when it gives none)
    int entryColumns = 0;

    // The string with its parameters put in (terminfo's parameter language).
    static std::string expand(const std::string& format, int p1, int p2 = 0);
    // The same for a count, where a count of 1 goes as the parameter's default (left out).
    static std::string expandCount(const std::string& format, int count);
};

// The terminal types' entries, loaded by name. A loaded entry stays the current one for
// capability() until the next load or until it is released.
class TerminfoEntry {
public:
    // nullptr when terminfo does not know the type; fd is the terminal it describes.
    static std::unique_ptr<TerminfoEntry> load(const std::string& term, int fd);
    ~TerminfoEntry();
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;

    const TerminalCaps& caps() const { return caps_; }
    // Makes this entry the one capability() reads.
    void select() const;
    // A string capability of the current entry, or empty.
    static std::string capability(const char* name);

private:
    TerminfoEntry() = default;
    void* entry_ = nullptr; // terminfo's TERMINAL
    TerminalCaps caps_;
};

} // namespace brask
