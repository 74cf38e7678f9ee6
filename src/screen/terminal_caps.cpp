// Terminfo entries through the terminfo library (tinfo) alone.
#include "screen/terminal_caps.h"

#include <string_view>
#include <term.h>

namespace brask {
namespace {

// Length of a padding mark $<5>, $<2*> or $<1.5/> at s, else 0. Padding asks for a delay that
// only slow serial lines needed; written out, it would show as text.
std::size_t paddingAt(std::string_view s) {
    if (!s.starts_with("$<")) return 0;
    std::size_t i = 2;
    // At least one digit is required, so "$<>" and "$<.>" are kept as ordinary text.
    bool digits = false;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) {
        digits = digits || s[i] != '.';
        ++i;
    }
    while (i < s.size() && (s[i] == '*' || s[i] == '/'))
        ++i;
    // The count includes the closing bracket: "$<50>" gives 5. An unclosed mark gives 0 and stays
    // in the string.
    return digits && i < s.size() && s[i] == '>' ? i + 1 : 0;
}

std::string withoutPadding(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        // Tested at every position, since padding may stand in the middle of a string as well as
        // at its end.
        if (std::size_t n = paddingAt(s.substr(i))) {
            i += n;
            continue;
        }
        out += s[i++];
    }
    return out;
}

std::string stringCap(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    // tigetstr returns null for a capability the entry lacks and -1 for a name that is not a
    // string capability; both become empty.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return withoutPadding(value);
}

bool flagCap(const char* name) {
    // tigetflag gives -1 for a name that is not a flag, which a plain test for non-zero would take
    // as true.
    return tigetflag(const_cast<char*>(name)) > 0;
}

int numberCap(const char* name) {
    int value = tigetnum(const_cast<char*>(name));
    // The negative results for absent or unknown numbers become 0, the value TerminalCaps uses for
    // none.
    return value > 0 ? value : 0;
}

// The lookups read terminfo's current entry, cur_term, so the entry wanted must be current before
// this is called.
void readCaps(TerminalCaps& c) {
    // Pairs a member pointer with a terminfo name, so one loop fills every string field; a new
    // string capability needs a field and a row here.
    struct Entry {
        std::string TerminalCaps::*field;
        const char* name;
    };
    static constexpr Entry kStrings[] = {
        {&TerminalCaps::clear, "clear"}, {&TerminalCaps::el, "el"},
        {&TerminalCaps::ed, "ed"},       {&TerminalCaps::home, "home"},
        {&TerminalCaps::cr, "cr"},       {&TerminalCaps::cuf1, "cuf1"},
        {&TerminalCaps::cub1, "cub1"},   {&TerminalCaps::cuu1, "cuu1"},
        {&TerminalCaps::ich1, "ich1"},   {&TerminalCaps::dch1, "dch1"},
        {&TerminalCaps::ind, "ind"},     {&TerminalCaps::ri, "ri"},
        {&TerminalCaps::sc, "sc"},       {&TerminalCaps::rc, "rc"},
        {&TerminalCaps::civis, "civis"}, {&TerminalCaps::cnorm, "cnorm"},
        {&TerminalCaps::smcup, "smcup"}, {&TerminalCaps::rmcup, "rmcup"},
        {&TerminalCaps::sgr0, "sgr0"},   {&TerminalCaps::bold, "bold"},
        {&TerminalCaps::blink, "blink"}, {&TerminalCaps::rev, "rev"},
        {&TerminalCaps::smul, "smul"},   {&TerminalCaps::cup, "cup"},
        {&TerminalCaps::hpa, "hpa"},     {&TerminalCaps::vpa, "vpa"},
        {&TerminalCaps::cuf, "cuf"},     {&TerminalCaps::cub, "cub"},
        {&TerminalCaps::cuu, "cuu"},     {&TerminalCaps::cud, "cud"},
        {&TerminalCaps::ich, "ich"},     {&TerminalCaps::dch, "dch"},
        {&TerminalCaps::ech, "ech"},     {&TerminalCaps::csr, "csr"},
        {&TerminalCaps::indn, "indn"},   {&TerminalCaps::rin, "rin"},
        {&TerminalCaps::setaf, "setaf"}, {&TerminalCaps::setab, "setab"},
    };
    for (const Entry& e : kStrings)
        c.*e.field = stringCap(e.name);
    c.autoMargins = flagCap("am");
    c.lateWrap = flagCap("xenl");
    c.eraseColour = flagCap("bce");
    c.moveInColour = flagCap("msgr");
    c.hardCopy = flagCap("hc");
    c.colours = numberCap("colors");
    c.entryLines = numberCap("lines");
    c.entryColumns = numberCap("cols");
}

} // namespace

namespace {

void appendDecimal(std::string& out, int n) {
    char digits[12];
    int k = 0;
    // Negating in unsigned arithmetic keeps the smallest int defined, whose positive value does
    // not fit an int.
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    // Digits come out lowest first and are copied in reverse below. The loop runs at least once,
    // so 0 gives "0".
    do {
        digits[k++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0) out += '-';
    while (k > 0)
        out += digits[--k];
}

// The cursor moves, counts and regions of almost every entry are text with "%p1%d" and "%p2%d"
// in it, perhaps after "%i" (both parameters count from 1): those are put together here, as
// the parameter language would, without its interpreter. False for any other form.
bool expandPlain(std::string_view f, int p1, int p2, std::string& out) {
    // For example "\x1b[%i%p1%d;%p2%dH" with 4 and 9 gives "\x1b[5;10H", because %i adds one to
    // both parameters.
    bool oneBased = false, used = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        std::string_view rest = f.substr(i + 1);
        if (rest.starts_with('%')) {
            out += '%';
            i += 1;
        } else if (rest.starts_with('i') && !used && !oneBased) {
            oneBased = true;
            i += 1;
        } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
            int p = rest[1] == '1' ? p1 : p2;
            appendDecimal(out, oneBased ? p + 1 : p);
            used = true;
            // Skips the four characters after the percent sign; the loop's own step skips the sign
            // itself.
            i += 4;
        } else {
            // out may already hold part of the text, so the caller must discard it.
            return false;
        }
    }
    return true;
}

} // namespace

std::string TerminalCaps::expand(const std::string& format, int p1, int p2) {
    if (format.empty()) return {};
    std::string plain;
    if (expandPlain(format, p1, p2, plain)) return plain;
    // Forms with conditions or arithmetic, as colour strings often have, end up here. The result
    // lies in the library's own storage, so it is copied at once.
    char* out = tiparm(format.c_str(), p1, p2);
    return out ? std::string(out) : std::string();
}

std::string TerminalCaps::expandCount(const std::string& format, int count) {
    std::string s = expand(format, count);
    // An ANSI control sequence's one numeric parameter defaults to 1.
    if (count == 1 && s.size() == 4 && s[0] == '\x1b' && s[1] == '[' && s[2] == '1' &&
        std::string_view("@PCDABXLMST").find(s[3]) != std::string_view::npos)
        return std::string("\x1b[") + s[3];
    return s;
}

std::unique_ptr<TerminfoEntry> TerminfoEntry::load(const std::string& term, int fd) {
    int status = 0;
    // setupterm replaces the current entry, so the one before is remembered and made current again
    // if loading fails.
    TERMINAL* previous = cur_term;
    // Passing a status pointer makes setupterm return on an error; with a null pointer it would
    // print a message and end the program.
    if (setupterm(term.c_str(), fd, &status) != 0) {
        set_curterm(previous);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TerminfoEntry> entry(new TerminfoEntry());
    // The object takes over the library's entry before the strings are read, so its destructor
    // frees the entry even if reading throws.
    entry->entry_ = cur_term;
    readCaps(entry->caps_);
    return entry;
}

TerminfoEntry::~TerminfoEntry() {
    auto* mine = static_cast<TERMINAL*>(entry_);
    // Cleared before the entry is freed, so that cur_term does not dangle. If another entry is
    // current it stays so.
    if (cur_term == mine) set_curterm(nullptr);
    del_curterm(mine);
}

// Needed for capability() when several entries are loaded; caps() returns this object's own copies
// and works without it.
void TerminfoEntry::select() const {
    set_curterm(static_cast<TERMINAL*>(entry_));
}

std::string TerminfoEntry::capability(const char* name) {
    // No entry is current once the current one has been released, and the lookup then gives an
    // empty string.
    if (cur_term == nullptr) return {};
    return stringCap(name);
}

} // namespace brask
