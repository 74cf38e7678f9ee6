// The key decoder: byte stream to key words, mouse events and modifier changes. The sequence
// tables and the quirks of each terminal sit next to the rows that handle them.
#include "screen/key_decoder.h"

#include "screen/cp437.h"
#include "screen/key_decoder_table.h"

#include <algorithm>
#include <array>

namespace brask {

struct KeyDecoder::Sink {
    std::vector<InputEvent>& out;
    void key(KeyWord k) {
        if (k != kNoKey) out.push_back(KeyEvent{k});
    }
};

namespace {

using Params = std::vector<std::vector<long>>;

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Events of the kitty keyboard protocol (the second part of its modifier parameter).
constexpr int kEventPress = 1;
constexpr int kEventRelease = 3;

// Modifier keys held, as kitty reports their presses and releases.
constexpr std::uint8_t kHeldLeftShift = 0x01;
constexpr std::uint8_t kHeldRightShift = 0x02;
constexpr std::uint8_t kHeldLeftCtrl = 0x04;
constexpr std::uint8_t kHeldRightCtrl = 0x08;
constexpr std::uint8_t kHeldLeftAlt = 0x10;
constexpr std::uint8_t kHeldRightAlt = 0x20;
constexpr std::uint8_t kScrollLockOn = 0x40;

long param(const Params& p, std::size_t group, std::size_t sub, long fallback) {
    if (group >= p.size() || sub >= p[group].size() || p[group][sub] < 0) return fallback;
    return p[group][sub];
}

// The modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 32, taken as Alt; Caps Lock and
// Num Lock bits ignored). The sub-parameter after ':' is kitty's event type.
std::uint8_t modsOf(const Params& p, std::size_t group) {
    long v = param(p, group, 0, 1) - 1;
    if (v < 0) v = 0;
    std::uint8_t mods = static_cast<std::uint8_t>(v & (kModShift | kModAlt | kModCtrl));
    if (v & 32) mods |= kModAlt;
    return mods;
}

int eventOf(const Params& p, std::size_t group) {
    return static_cast<int>(param(p, group, 1, kEventPress));
}

// Parameters: groups separated by ';', sub-parameters by ':'; an empty one is -1 (default).
// Numbers are capped so that no overlong digit run can overflow. False for bytes that are not
// digits or separators.
bool parseParams(std::string_view text, Params& p) {
    p.assign(1, std::vector<long>{});
    long value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = std::min<long>((value < 0 ? 0 : value) * 10 + (c - '0'), 0x7FFFFFFF);
        } else if (c == ':' || c == ';') {
            p.back().push_back(value);
            value = -1;
            if (c == ';') p.emplace_back();
        } else {
            return false;
        }
    }
    p.back().push_back(value);
    return true;
}

// CSI n ~ numbers. 1/4 Home/End (tmux, Linux console), 7/8 Home/End (rxvt), 11..15 F1..F5 (rxvt,
// old xterm; kitty sends 13~ for F3 so that it is not taken for a cursor position report).
constexpr int kNoNamed = -1;
int tildeKey(long n) {
    switch (n) {
    case 1:
    case 7:
        return int(NamedKey::Home);
    case 2:
        return int(NamedKey::Insert);
    case 3:
        return int(NamedKey::Delete);
    case 4:
    case 8:
        return int(NamedKey::End);
    case 5:
        return int(NamedKey::PageUp);
    case 6:
        return int(NamedKey::PageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return int(NamedKey::F1) + int(n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return int(NamedKey::F6) + int(n - 17);
    case 23:
        return int(NamedKey::F11);
    case 24:
        return int(NamedKey::F12);
    default:
        return kNoNamed;
    }
}

// The Linux console's default keymap sends F13..F20 for Shift-F1..Shift-F8 (25~..34~, skipping
// 27 and 30); Shift-F9..F12 send nothing.
int consoleShiftFunctionKey(long n) {
    static constexpr std::array<long, 8> kCodes = {25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == n) return int(NamedKey::F1) + int(i);
    return kNoNamed;
}

// Final letters of CSI 1;m X and SS3 X. E is the keypad 5 (xterm), G the same on the console.
int letterKey(char c) {
    switch (c) {
    case 'A':
        return int(NamedKey::Up);
    case 'B':
        return int(NamedKey::Down);
    case 'C':
        return int(NamedKey::Right);
    case 'D':
        return int(NamedKey::Left);
    case 'H':
        return int(NamedKey::Home);
    case 'F':
        return int(NamedKey::End);
    case 'E':
    case 'G':
        return int(NamedKey::Center);
    case 'P':
        return int(NamedKey::F1);
    case 'Q':
        return int(NamedKey::F2);
    case 'R':
        return int(NamedKey::F3);
    case 'S':
        return int(NamedKey::F4);
    default:
        return kNoNamed;
    }
}

// rxvt's lower-case arrows: CSI a..d with Shift, SS3 a..d with Ctrl.
int rxvtArrow(char c) {
    switch (c) {
    case 'a':
        return int(NamedKey::Up);
    case 'b':
        return int(NamedKey::Down);
    case 'c':
        return int(NamedKey::Right);
    case 'd':
        return int(NamedKey::Left);
    default:
        return kNoNamed;
    }
}

// The keypad in application mode (SS3 j..y) gives its characters with the keypad's scan codes.
KeyWord keypadChar(char c) {
    switch (c) {
    case 'j':
        return 0x372A;
    case 'k':
        return 0x4E2B;
    case 'l':
        return 0x332C;
    case 'm':
        return 0x4A2D;
    case 'n':
        return 0x532E;
    case 'o':
        return 0xE02F;
    case 'M':
        return 0xE00D; // keypad Enter
    case 'X':
        return 0x0D3D; // keypad =
    default:
        break;
    }
    static constexpr std::array<KeyWord, 10> kDigits = {0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34,
                                                        0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};
    if (c >= 'p' && c <= 'y') return kDigits[static_cast<std::size_t>(c - 'p')];
    return kNoKey;
}

// kitty's codes for keypad keys: 57399..57408 digits, then . / * - + Enter = , and the
// navigation keys of the keypad without Num Lock (57417..57427).
KeyWord kittyKeypadChar(long code) {
    // 57409 . 57410 / 57411 * 57412 - 57413 + 57414 Enter 57415 = 57416 ,
    static constexpr char kChars[] = "pqrstuvwxynojmkMXl";
    if (code >= 57399 && code <= 57416) return keypadChar(kChars[code - 57399]);
    return kNoKey;
}

int kittyKeypadNamed(long code) {
    static constexpr std::array<NamedKey, 11> kKeys = {
        NamedKey::Left,   NamedKey::Right,    NamedKey::Up,    NamedKey::Down,
        NamedKey::PageUp, NamedKey::PageDown, NamedKey::Home,  NamedKey::End,
        NamedKey::Insert, NamedKey::Delete,   NamedKey::Center};
    if (code >= 57417 && code <= 57427) return int(kKeys[static_cast<std::size_t>(code - 57417)]);
    return kNoNamed;
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

void KeyDecoder::feed(std::string_view bytes, DecoderTime now, std::vector<InputEvent>& out) {
    expire(now, out);
    if (bytes.empty()) return;
    pending_.append(bytes);
    lastInput_ = now;
    Sink sink{out};
    decode(false, sink);
}

void KeyDecoder::expire(DecoderTime now, std::vector<InputEvent>& out) {
    auto due = deadline();
    if (due && now >= *due) flush(out);
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
    Sink sink{out};
    decode(true, sink);
    paste_ = false;
    discarding_ = false;
    pending_.clear();
}

std::optional<DecoderTime> KeyDecoder::deadline() const {
    if (paste_) return lastInput_ + kPasteTimeout;
    if (!pending_.empty()) return lastInput_ + kEscapeTimeout;
    return std::nullopt;
}

TerminalReplies KeyDecoder::takeReplies() {
    TerminalReplies r = replies_;
    replies_ = {};
    return r;
}

void KeyDecoder::decode(bool final, Sink& sink) {
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        std::string_view rest = std::string_view(pending_).substr(pos);
        std::size_t used;
        if (paste_) {
            used = decodePaste(rest, final, sink);
        } else if (discarding_) {
            used = discardCsi(rest);
            if (used == 0 && final) used = rest.size();
        } else {
            used = decodeOne(rest, final, sink);
        }
        if (used == 0) break;
        pos += used;
    }
    pending_.erase(0, pos);
}

std::size_t KeyDecoder::decodeOne(std::string_view s, bool final, Sink& sink) {
    unsigned char b = static_cast<unsigned char>(s[0]);
    if (b == 0x1B) return decodeEscape(s, final, sink);
    if (b == 0x09) {
        namedKey(int(NamedKey::Tab), 0, kEventPress, sink);
    } else if (b == 0x0D) {
        namedKey(int(NamedKey::Enter), 0, kEventPress, sink);
    } else if (b == 0x7F) {
        // Terminals send DEL for Backspace. On the Linux console Ctrl-Backspace sends the same;
        // the console's shift state tells them apart.
        namedKey(int(NamedKey::Backspace), 0, kEventPress, sink);
    } else if (b < 0x20) {
        sink.key(controlByteKeyWord(b));
    } else if (b < 0x80) {
        sink.key(charKeyWord(b, 0));
    } else {
        return decodeUtf8(s, final, sink, 0);
    }
    return 1;
}

// ESC starts a sequence or is Alt for the key after it: ESC x is Alt-X on every terminal
// (tmux, xterm with metaSendsEscape, the console). A lone ESC is resolved by the timeout.
std::size_t KeyDecoder::decodeEscape(std::string_view s, bool final, Sink& sink) {
    if (s.size() == 1) {
        if (!final) return 0;
        sink.key(namedKeyWord(NamedKey::Escape, 0));
        return 1;
    }
    unsigned char c = static_cast<unsigned char>(s[1]);
    if (c == '[') return decodeCsi(s, final, sink);
    if (c == 'O') return decodeSs3(s, final, sink);
    if (c == 'P') return decodeStatusReply(s, final, sink);
    if (c == 0x1B) {
        // ESC ESC [A is Alt-Up from terminals that prefix the whole sequence; ESC ESC alone is
        // two presses of Esc (the tables bind Esc, never Alt-Esc).
        if (s.size() == 2 && !final) return 0;
        if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
            altPrefix_ = true;
            std::size_t used = decodeOne(s.substr(1), final, sink);
            altPrefix_ = false;
            return used == 0 ? 0 : used + 1;
        }
        sink.key(namedKeyWord(NamedKey::Escape, 0));
        return 1;
    }
    if (c == 0x7F || c == 0x08) {
        sink.key(namedKeyWord(NamedKey::Backspace, kModAlt));
    } else if (c == 0x0D) {
        sink.key(namedKeyWord(NamedKey::Enter, kModAlt));
    } else if (c == 0x09) {
        // The Linux console sends ESC Tab for Shift-Tab (its kcbt); elsewhere it is Alt-Tab.
        sink.key(namedKeyWord(NamedKey::Tab, console_ ? kModShift : kModAlt));
    } else if (c >= 1 && c <= 26) {
        sink.key(charKeyWord(static_cast<std::uint8_t>(c + 64), kModAlt)); // Ctrl-Alt-letter
    } else if (c < 0x20) {
        // Alt with a control byte that has no letter: nothing on the PC.
    } else if (c < 0x80) {
        sink.key(charKeyWord(c, kModAlt));
    } else {
        std::size_t used = decodeUtf8(s.substr(1), final, sink, kModAlt);
        return used == 0 ? 0 : used + 1;
    }
    return 2;
}

std::size_t KeyDecoder::decodeCsi(std::string_view s, bool final, Sink& sink) {
    if (s.size() == 2) {
        if (!final) return 0;
        sink.key(charKeyWord('[', kModAlt)); // ESC [ with nothing after it: Alt-[
        return 2;
    }
    if (s[2] == '[') {
        // Linux console F1..F5: ESC [ [ A .. ESC [ [ E.
        if (s.size() < 4) return final ? s.size() : 0;
        if (s[3] >= 'A' && s[3] <= 'E') namedKey(int(NamedKey::F1) + (s[3] - 'A'), 0, 1, sink);
        return 4;
    }
    if (s[2] == 'M') return decodeX10Mouse(s, final, sink);
    std::size_t start = 2;
    char prefix = 0;
    if (s[2] == '<' || s[2] == '=' || s[2] == '>' || s[2] == '?') prefix = s[start++];
    for (std::size_t i = start; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // rxvt ends modified keys with $ (Shift), which is an intermediate byte elsewhere.
        if ((c >= 0x40 && c <= 0x7E) || c == '$') {
            if (prefix == 0 && terminalFunctionKey(s.substr(0, i + 1), sink)) return i + 1;
            dispatchCsi(prefix, s.substr(start, i - start), static_cast<char>(c), sink);
            return i + 1;
        }
        if (c < 0x20 || c > 0x7E) return i; // broken off: the byte starts something new
        if (i >= kMaxSequence) {
            discarding_ = true;
            return i;
        }
    }
    return final ? s.size() : 0;
}

std::size_t KeyDecoder::discardCsi(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x40 && c <= 0x7E) {
            discarding_ = false;
            return i + 1;
        }
        if (c < 0x20 || c > 0x7E) {
            discarding_ = false;
            return i;
        }
    }
    return s.size();
}

// The terminal's own function-key sequences (from its terminfo entry) win over the built-in rows:
// rxvt numbers Shift-F3 as F13 and sends the same bytes as the console's Shift-F1.
bool KeyDecoder::terminalFunctionKey(std::string_view sequence, Sink& sink) {
    for (const TerminalFunctionKey& k : functionKeys_) {
        if (k.bytes != sequence) continue;
        namedKey(int(NamedKey::F1) + k.number - 1, k.mods, kEventPress, sink);
        return true;
    }
    return false;
}

// ESC P 1 $ r Ps SP q ESC \ answers the start-up question about the cursor style (DECRQSS);
// ESC P 0 $ r ESC \ says the terminal has no answer. Anything else after ESC P is Alt-P, typed
// with Shift.
std::size_t KeyDecoder::decodeStatusReply(std::string_view s, bool final, Sink& sink) {
    static constexpr std::string_view kValid = "\x1bP1$r", kInvalid = "\x1bP0$r";
    std::string_view head = s.substr(0, std::min<std::size_t>(s.size(), kValid.size()));
    bool matches = kValid.starts_with(head) || kInvalid.starts_with(head);
    if (matches && head.size() < kValid.size() && !final) return 0;
    if (!matches || head.size() < kValid.size()) {
        sink.key(charKeyWord('P', kModAlt));
        return 2;
    }
    for (std::size_t i = kValid.size(); i < s.size(); ++i) {
        bool bel = s[i] == 0x07;
        bool st = s[i] == kEsc && i + 1 < s.size() && s[i + 1] == '\\';
        if (!bel && !st) {
            // An Esc at the end of what has come may start the ST that ends the answer.
            if (s[i] == kEsc && i + 1 == s.size() && !final) return 0;
            if (i >= kMaxSequence) return i; // too long for an answer: swallowed so far
            continue;
        }
        std::string_view body = s.substr(kValid.size(), i - kValid.size());
        if (s[2] == '1' && body.size() >= 3 && body.substr(body.size() - 2) == " q") {
            int style = 0;
            for (char d : body.substr(0, body.size() - 2)) {
                if (d < '0' || d > '9' || style > 99) return i + (st ? 2 : 1);
                style = style * 10 + (d - '0');
            }
            replies_.cursorStyle = style;
        }
        return i + (st ? 2 : 1);
    }
    if (s.size() > kMaxSequence) return s.size();
    return final ? s.size() : 0;
}

// SS3: xterm's F1..F4 and, after smkx, arrows, Home/End and the keypad. Old xterms put a
// modifier digit before the final (ESC O 5 P).
std::size_t KeyDecoder::decodeSs3(std::string_view s, bool final, Sink& sink) {
    if (s.size() == 2) {
        if (!final) return 0;
        sink.key(charKeyWord('O', kModAlt)); // ESC O with nothing after it: Alt-O
        return 2;
    }
    std::size_t i = 2;
    int modifier = 0;
    while (i < s.size() && i < 5 && s[i] >= '0' && s[i] <= '9')
        modifier = modifier * 10 + (s[i++] - '0');
    if (i >= s.size()) return final ? s.size() : 0;
    char c = s[i];
    std::uint8_t mods = modifier >= 2 ? static_cast<std::uint8_t>((modifier - 1) & 7) : 0;
    if (terminalFunctionKey(s.substr(0, i + 1), sink)) return i + 1;
    if (int key = letterKey(c); key != kNoNamed) {
        namedKey(key, mods, kEventPress, sink);
    } else if (int arrow = rxvtArrow(c); arrow != kNoNamed) {
        namedKey(arrow, kModCtrl, kEventPress, sink);
    } else if (KeyWord k = keypadChar(c); k != kNoKey) {
        sink.key(k);
    } else if (static_cast<unsigned char>(c) < 0x20) {
        return i; // broken off
    }
    return i + 1;
}

std::size_t KeyDecoder::decodeUtf8(std::string_view s, bool final, Sink& sink, std::uint8_t mods) {
    unsigned char lead = static_cast<unsigned char>(s[0]);
    std::size_t length = utf8Length(lead);
    if (length == 0) return 1; // a stray continuation or 8-bit byte: swallowed
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return final ? s.size() : 0;
        if (!continuation(static_cast<unsigned char>(s[i]))) return i;
    }
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
    bool valid = (length == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                 (length == 4 && cp >= 0x10000 && cp <= 0x10FFFF) || length == 2;
    if (valid) unicodeKey(cp, mods, sink);
    return length;
}

// X10 mouse: ESC [ M and three bytes, button + 32, column + 32, row + 32 (xterm mode 1000
// without 1006, and tmux when the outer terminal only speaks X10). The bytes can be anything.
std::size_t KeyDecoder::decodeX10Mouse(std::string_view s, bool final, Sink& sink) {
    if (s.size() < 6) return final ? s.size() : 0;
    auto byte = [&](std::size_t i) { return static_cast<long>(static_cast<unsigned char>(s[i])); };
    long b = byte(3) - 32;
    if (b < 0 || (b & (64 | 128))) return 6; // wheel and extra buttons: nothing on the PC mouse
    mouseReport(static_cast<int>(b & 3), (b & 3) == 3, (b & 32) != 0, byte(4) - 32, byte(5) - 32,
                sink);
    return 6;
}

// ---- control sequences ----

void KeyDecoder::dispatchCsi(char prefix, std::string_view text, char final, Sink& sink) {
    Params p;
    if (!parseParams(text, p)) return; // unknown parameter bytes: swallowed
    if (prefix == '?') {
        // Answers to the start-up queries: kitty keyboard flags (CSI ? flags u) and the primary
        // device attributes (CSI ? ... c), which every terminal answers and so ends the wait.
        if (final == 'u') replies_.keyboardFlags = static_cast<int>(param(p, 0, 0, 0));
        if (final == 'c') replies_.deviceAttributes = true;
        return;
    }
    if (prefix == '<') {
        if (final == 'M' || final == 'm') sgrMouse(p, final == 'm', sink);
        return;
    }
    if (prefix != 0) return; // secondary attributes and other answers
    switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
        // rxvt marks modifiers by the final: ^ Ctrl, $ Shift, @ Ctrl-Shift.
        if (final != '~' && p.size() == 1) {
            std::uint8_t mods = final == '^'   ? kModCtrl
                                : final == '$' ? kModShift
                                               : kModCtrl | kModShift;
            p.push_back({mods + 1L});
        }
        csiTilde(p, sink);
        return;
    }
    case 'u':
        csiU(p, sink);
        return;
    default:
        csiLetter(p, final, sink);
        return;
    }
}

void KeyDecoder::csiTilde(const Params& p, Sink& sink) {
    long n = param(p, 0, 0, -1);
    if (n == 200) { // bracketed paste begins
        paste_ = true;
        pasteCr_ = false;
        return;
    }
    std::uint8_t mods = modsOf(p, 1);
    int event = eventOf(p, 1);
    if (n == 27 && p.size() >= 3) {
        // xterm's modifyOtherKeys form CSI 27 ; m ; code ~ says the same as CSI code ; m u.
        Params u = {{param(p, 2, 0, -1)}, p[1]};
        csiU(u, sink);
        return;
    }
    int key = tildeKey(n);
    if (key == kNoNamed) {
        key = consoleShiftFunctionKey(n);
        if (key != kNoNamed) mods |= kModShift;
    }
    if (key != kNoNamed) namedKey(key, mods, event, sink);
}

void KeyDecoder::csiLetter(const Params& p, char final, Sink& sink) {
    std::uint8_t mods = modsOf(p, 1);
    int event = eventOf(p, 1);
    if (final == 'Z') { // back tab: Shift-Tab
        namedKey(int(NamedKey::Tab), mods | kModShift, event, sink);
        return;
    }
    if (int arrow = rxvtArrow(final); arrow != kNoNamed) {
        namedKey(arrow, kModShift, event, sink);
        return;
    }
    // CSI row ; column R is a cursor position report, never asked for; F3 with modifiers is
    // CSI 1 ; m R.
    if (final == 'R' && param(p, 0, 0, 1) != 1) return;
    if (int key = letterKey(final); key != kNoNamed) namedKey(key, mods, event, sink);
    // CSI I / CSI O (focus) and anything else: swallowed.
}

// CSI code ; modifiers : event ; text u: tmux's extended keys and the kitty keyboard protocol.
// The code is the Unicode value of the unshifted key, or a kitty code for other keys.
void KeyDecoder::csiU(const Params& p, Sink& sink) {
    long code = param(p, 0, 0, -1);
    // tmux 3.3a leaks internal key numbers above Unicode for some keypad keys.
    if (code < 0 || code > 0x10FFFF) return;
    std::uint8_t mods = modsOf(p, 1);
    int event = eventOf(p, 1);
    if (kittyModifierKey(code, event, sink)) return;
    syncKittyModifiers(mods, sink);
    if (event == kEventRelease) return;
    switch (code) {
    case 8:
    case 127:
        namedKey(int(NamedKey::Backspace), mods, event, sink);
        return;
    case 9:
        namedKey(int(NamedKey::Tab), mods, event, sink);
        return;
    case 13:
        namedKey(int(NamedKey::Enter), mods, event, sink);
        return;
    case 27:
        namedKey(int(NamedKey::Escape), mods, event, sink);
        return;
    case 57362: // Pause: Ctrl-Break with Ctrl
        if (mods & kModCtrl) sink.out.push_back(KeyEvent{0x0000});
        return;
    default:
        break;
    }
    if (int key = kittyKeypadNamed(code); key != kNoNamed) {
        namedKey(key, mods, event, sink);
    } else if (KeyWord k = kittyKeypadChar(code); k != kNoKey) {
        sink.key(k);
    } else if (code >= 32 && !(code >= 0xE000 && code <= 0xF8FF)) {
        kittyCharKey(p, code, mods, sink);
    }
    // Other private-use codes (F13 and up, media keys, lock keys) have no PC key.
}

void KeyDecoder::kittyCharKey(const Params& p, long code, std::uint8_t mods, Sink& sink) {
    if (mods & (kModCtrl | kModAlt)) {
        // Ctrl and Alt words depend on the key, not on Shift: Ctrl-Shift-A is Ctrl-A.
        if (code < 127) sink.key(charKeyWord(static_cast<std::uint8_t>(code), mods));
        return;
    }
    if (p.size() >= 3 && !p[2].empty() && p[2][0] > 0) {
        // The text the key types, as the terminal's keyboard layout gives it.
        for (long cp : p[2])
            if (cp > 0 && cp <= 0x10FFFF) unicodeKey(static_cast<char32_t>(cp), 0, sink);
        return;
    }
    long cp = code;
    if (mods & kModShift) {
        if (p[0].size() >= 2 && p[0][1] > 0)
            cp = p[0][1]; // the shifted key, when reported
        else if (code < 127)
            cp = shiftedAscii(static_cast<std::uint8_t>(code));
    }
    unicodeKey(static_cast<char32_t>(cp), 0, sink);
}

// Presses and releases of the modifier keys themselves (kitty with all keys reported) keep the
// shift flags that the Alt and Ctrl lists follow. Scroll Lock presses toggle its flag.
bool KeyDecoder::kittyModifierKey(long code, int event, Sink& sink) {
    std::uint8_t bit = 0;
    switch (code) {
    case 57441:
        bit = kHeldLeftShift;
        break;
    case 57447:
        bit = kHeldRightShift;
        break;
    case 57442:
        bit = kHeldLeftCtrl;
        break;
    case 57448:
        bit = kHeldRightCtrl;
        break;
    case 57443:
    case 57446:
        bit = kHeldLeftAlt;
        break; // Meta is Alt on some keyboards
    case 57449:
    case 57452:
        bit = kHeldRightAlt;
        break;
    case 57359: // Scroll Lock
        if (event == kEventPress) keyState_ ^= kScrollLockOn;
        emitShift(sink);
        return true;
    case 57358:
    case 57360:
    case 57444:
    case 57445:
    case 57450:
    case 57451:
    case 57453:
    case 57454:
        return true; // Caps Lock, Num Lock, Super, Hyper, level shifts: nothing to report
    default:
        return false;
    }
    if (event == kEventRelease)
        keyState_ &= static_cast<std::uint8_t>(~bit);
    else
        keyState_ |= bit;
    emitShift(sink);
    return true;
}

// A key event says which modifiers are held; one whose release was missed (focus moved away
// while it was down) is taken as released. Held ones are never set from here: terminals that
// send modifiers but no releases would leave them stuck.
void KeyDecoder::syncKittyModifiers(std::uint8_t mods, Sink& sink) {
    if (!(mods & kModShift)) keyState_ &= ~(kHeldLeftShift | kHeldRightShift);
    if (!(mods & kModCtrl)) keyState_ &= ~(kHeldLeftCtrl | kHeldRightCtrl);
    if (!(mods & kModAlt)) keyState_ &= ~(kHeldLeftAlt | kHeldRightAlt);
    emitShift(sink);
}

void KeyDecoder::emitShift(Sink& sink) {
    std::uint8_t flags = 0;
    if (keyState_ & kHeldLeftShift) flags |= kShiftLeft;
    if (keyState_ & kHeldRightShift) flags |= kShiftRight;
    if (keyState_ & (kHeldLeftCtrl | kHeldRightCtrl)) flags |= kShiftCtrl;
    if (keyState_ & (kHeldLeftAlt | kHeldRightAlt)) flags |= kShiftAlt;
    if (keyState_ & kScrollLockOn) flags |= kShiftScrollLock;
    if (flags == shiftFlags_) return;
    shiftFlags_ = flags;
    sink.out.push_back(ShiftEvent{flags});
}

void KeyDecoder::namedKey(int key, std::uint8_t mods, int event, Sink& sink) {
    if (event == kEventRelease || key < 0 || key >= kNamedKeyCount) return;
    if (mods == 0) mods = held_;
    if (altPrefix_) mods |= kModAlt;
    sink.key(namedKeyWord(static_cast<NamedKey>(key), mods));
}

void KeyDecoder::unicodeKey(char32_t cp, std::uint8_t mods, Sink& sink) {
    if (altPrefix_) mods |= kModAlt;
    if (auto ch = cp437FromUnicode(cp)) sink.key(charKeyWord(*ch, mods));
    // Characters the code page does not have are swallowed.
}

// ---- mouse ----

// SGR mouse (mode 1006): CSI < button ; column ; row M for a press or motion, m for a release.
// Button 0 left, 1 middle, 2 right; +32 motion; 64.. the wheel, 128.. extra buttons.
void KeyDecoder::sgrMouse(const Params& p, bool release, Sink& sink) {
    if (p.size() < 3) return;
    long b = param(p, 0, 0, 0);
    if (b & (64 | 128)) return; // the wheel and extra buttons have no PC counterpart
    mouseReport(static_cast<int>(b & 3), release, (b & 32) != 0, param(p, 1, 0, 1),
                param(p, 2, 0, 1), sink);
}

void KeyDecoder::mouseReport(int button, bool release, bool motion, long column, long row,
                             Sink& sink) {
    static constexpr std::array<std::uint8_t, 4> kBit = {1, 4, 2, 0}; // left, middle, right
    std::uint8_t bit = kBit[static_cast<std::size_t>(button & 3)];
    if (motion) {
        // buttons unchanged
    } else if (release) {
        // X10 releases do not say which button: all are up.
        mouseButtons_ = bit == 0 ? 0 : static_cast<std::uint8_t>(mouseButtons_ & ~bit);
    } else if (bit == 0) {
        return;
    } else {
        mouseButtons_ |= bit;
    }
    MouseEvent e;
    e.buttons = mouseButtons_;
    e.column = static_cast<int>(std::clamp(column, 1L, 9999L));
    e.row = static_cast<int>(std::clamp(row, 1L, 9999L));
    e.motion = motion;
    sink.out.push_back(e);
}

// ---- bracketed paste ----

// Inside a paste every byte is text until the end marker; escape sequences and control bytes in
// the pasted text are not keys. A marker or UTF-8 character cut off at the end of the bytes read
// so far waits for the next read.
std::size_t KeyDecoder::decodePaste(std::string_view s, bool final, Sink& sink) {
    std::size_t end = s.find(kPasteEnd);
    if (end != std::string_view::npos) {
        pasteText(s.substr(0, end), sink);
        paste_ = false;
        return end + kPasteEnd.size();
    }
    if (final) {
        pasteText(s, sink);
        paste_ = false;
        return s.size();
    }
    std::size_t keep = 0;
    for (std::size_t n = std::min(s.size(), kPasteEnd.size() - 1); n > 0; --n) {
        if (s.substr(s.size() - n) == kPasteEnd.substr(0, n)) {
            keep = n;
            break;
        }
    }
    std::size_t cut = s.size() - keep;
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        unsigned char c = static_cast<unsigned char>(s[cut - back]);
        if (continuation(c)) continue;
        if (utf8Length(c) > back) cut -= back;
        break;
    }
    pasteText(s.substr(0, cut), sink);
    return cut;
}

// Pasted text becomes the keys that type it: CR, LF and CR LF are one Enter each, Tab is Tab,
// other control bytes are dropped.
void KeyDecoder::pasteText(std::string_view text, Sink& sink) {
    std::vector<InputEvent> typed;
    Sink keys{typed};
    pasteKeys(text, keys);
    PasteEvent paste;
    for (const InputEvent& event : typed)
        if (const auto* key = std::get_if<KeyEvent>(&event)) paste.keys.push_back(key->key);
    if (paste.keys.empty()) return;
    // A paste read in pieces stays one event while its pieces wait together.
    if (!sink.out.empty()) {
        if (auto* last = std::get_if<PasteEvent>(&sink.out.back())) {
            last->keys.insert(last->keys.end(), paste.keys.begin(), paste.keys.end());
            return;
        }
    }
    sink.out.push_back(std::move(paste));
}

void KeyDecoder::pasteKeys(std::string_view text, Sink& sink) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool cr = false;
        if (c == '\r' || (c == '\n' && !pasteCr_)) {
            sink.key(namedKeyWord(NamedKey::Enter, 0));
            cr = c == '\r';
        } else if (c == '\t') {
            sink.key(namedKeyWord(NamedKey::Tab, 0));
        } else if (c >= 0x20 && c < 0x7F) {
            sink.key(charKeyWord(c, 0));
        } else if (c >= 0x80) {
            std::size_t used = decodeUtf8(text.substr(i), true, sink, 0);
            i += used;
            pasteCr_ = false;
            continue;
        }
        pasteCr_ = cr;
        ++i;
    }
}

} // namespace brask
