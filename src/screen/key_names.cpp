// Key names: the table of the extended keys' names by scan code, and its parser.
#include "screen/key_names.h"

#include "screen/cp437.h"
#include "screen/key_decoder_table.h"

#include <array>
#include <optional>

namespace brask {
namespace {

// Names of the extended keys by scan code 00h..A5h; "?" where a code has no name.
constexpr std::array<const char*, 0xA6> kNames = {
    "^Break",  "AltEsc",  "?",       "^@",     "?",       "?",         "?",        "?",
    "?",       "?",       "?",       "?",      "?",       "?", // 00-0D
    "AltBksp", "ShTab",   "AltQ",    "AltW",   "AltE",    "AltR",      "AltT",     "AltY",
    "AltU",    "AltI",    "AltO",    "AltP",   "Alt[",    "Alt]",      "AltEnter", "Ctrl",
    "AltA",    "AltS",    "AltD",    "AltF",   "AltG",    "AltH",      "AltJ",     "AltK",
    "AltL",    "Alt;",    "Alt'",    "Alt`",   "LShift",  "Alt\\",     "AltZ",     "AltX",
    "AltC",    "AltV",    "AltB",    "AltN",   "AltM",    "Alt,",      "Alt.",     "Alt/",
    "RShift",  "PrtSc",   "Alt",     "Space",  "CapLock", "F1",        "F2",       "F3",
    "F4",      "F5",      "F6",      "F7",     "F8",      "F9",        "F10",      "NumLock",
    "ScrLock", "Home",    "Up",      "PgUp",   "Minus",   "Left",      "Center",   "Right",
    "Plus",    "End",     "Down",    "PgDn",   "Ins",     "Del", // 0E-53
    "ShF1",    "ShF2",    "ShF3",    "ShF4",   "ShF5",    "ShF6",      "ShF7",     "ShF8",
    "ShF9",    "ShF10",   "^F1",     "^F2",    "^F3",     "^F4",       "^F5",      "^F6",
    "^F7",     "^F8",     "^F9",     "^F10",   "AltF1",   "AltF2",     "AltF3",    "AltF4",
    "AltF5",   "AltF6",   "AltF7",   "AltF8",  "AltF9",   "AltF10",    "^PrtSc",   "^Left",
    "^Right",  "^End",    "^PgDn",   "^Home", // 72-77
    "Alt1",    "Alt2",    "Alt3",    "Alt4",   "Alt5",    "Alt6",      "Alt7",     "Alt8",
    "Alt9",    "Alt0",    "Alt-",    "Alt=",   "^PgUp",   "F11",       "F12",      "ShF11",
    "ShF12",   "^F11",    "^F12",    "AltF11", "AltF12",  "^Up",       "^Minus",   "^Center",
    "^Plus",   "^Down",   "^Ins",    "^Del",   "^Tab",    "?",         "?", // 78-96
    "AltHome", "AltUp",   "AltPgUp", "?",      "AltLeft", "AltCenter", "AltRight", "?",
    "AltEnd",  "AltDown", "AltPgDn", "AltIns", "AltDel",  "?",         "AltTab", // 97-A5
};
// The index is the scan code, so adding or dropping an entry renames every key after it. The
// length comes from the declared type, A5h + 1 = 166; entries missing at the end would be null
// pointers.
static_assert(kNames.size() == 166);

bool isExtended(KeyWord key) {
    // Low byte E0h counts as extended too, so 48E0h is named <Up> just like 4800h. Parsing <Up>
    // gives back 4800h.
    return charCode(key) == 0x00 || charCode(key) == 0xE0;
}

// The bracketed name of a key word, or nullopt for a plain character.
std::optional<std::string> specialName(KeyWord key) {
    std::uint8_t ch = charCode(key);
    if (isExtended(key)) {
        std::uint8_t scan = scanCode(key);
        // Scan codes from A6h up lie outside the table and share the name <?> with its unnamed
        // entries.
        return std::string("<") + (scan < kNames.size() ? kNames[scan] : "?") + ">";
    }
    // Only the character is looked at from here on, so keys that differ just in scan code share a
    // name: Backspace (0E08h) and Ctrl-H (2308h) are both <BkSp>.
    switch (ch) {
    case 0x08:
        return "<BkSp>";
    case 0x09:
        return "<Tab>";
    case 0x0D:
        return "<Enter>";
    case 0x1B:
        return "<Esc>";
    case 0x7F:
        return "<^BkSp>";
    case 0xFF:
        return "<#255>";
    default:
        break;
    }
    // The letter is the code plus 40h: 0Ah gives 4Ah, <^J>. Code 0 never gets here, since
    // isExtended takes it.
    if (ch < 0x20) return std::string("<^") + static_cast<char>(ch + 0x40) + ">";
    return std::nullopt;
}

// The key word a bracketed name stands for: the keyboard's own word for it.
std::optional<KeyWord> wordForName(std::string_view name) {
    if (name == "BkSp") return namedKeyWord(NamedKey::Backspace, 0);
    if (name == "Tab") return namedKeyWord(NamedKey::Tab, 0);
    if (name == "Enter") return namedKeyWord(NamedKey::Enter, 0);
    if (name == "Esc") return namedKeyWord(NamedKey::Escape, 0);
    if (name == "^BkSp") return namedKeyWord(NamedKey::Backspace, kModCtrl);
    if (name == "#255") return KeyWord{0x00FF};
    // <^@> is left to the table, where it stands at index 3 and gives 0300h.
    if (name.size() == 2 && name[0] == '^' && name[1] >= 0x40 && name[1] <= 0x5F &&
        name[1] != '@') {
        std::uint8_t byte = static_cast<std::uint8_t>(name[1] - 0x40);
        if (byte == 0x08 || byte == 0x09 || byte == 0x0D || byte == 0x1B) {
            // Control codes that have names of their own: <^H> is Ctrl-H, not Backspace.
            return makeKey(asciiScanCode(static_cast<std::uint8_t>(name[1])), byte);
        }
        KeyWord k = controlByteKeyWord(byte);
        if (k != kNoKey) return k;
    }
    // The table uses "?" as a filler; without this check the search would stop at its first one
    // and return 0200h.
    if (name == "?") return std::nullopt;
    // Names must match exactly, case included. The result has character 0: <Up> stands at index
    // 48h and gives 4800h.
    for (std::size_t scan = 0; scan < kNames.size(); ++scan)
        if (name == kNames[scan]) return makeKey(static_cast<std::uint8_t>(scan), 0);
    return std::nullopt;
}

bool nameCharacter(char c) {
    // Excluding '<' and '>' ends a name at the next bracket, and excluding the space and non-ASCII
    // bytes keeps ordinary text after a '<' from being read as a name.
    return c > 0x20 && c < 0x7F && c != '<' && c != '>';
}

// One character of the text (UTF-8, else a code page 437 byte); used is the bytes it took.
std::optional<std::uint8_t> textCharacter(std::string_view s, std::size_t& used) {
    // The caller must pass at least one byte.
    unsigned char lead = static_cast<unsigned char>(s[0]);
    used = 1;
    if (lead < 0x80) return lead;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // A byte that can't start a sequence, or a sequence cut off by the end of the text, is taken
    // as a single code page byte.
    if (length == 0 || length > s.size()) return lead;
    // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for lengths 2, 3 and 4. For é (C3
    // A9) that leaves 3, and 3 << 6 | 29h = E9h.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // used is still 1 here, so only the lead byte is consumed and the bytes after it are read
        // afresh.
        if ((c & 0xC0) != 0x80) return lead;
        cp = cp << 6 | (c & 0x3F);
    }
    used = length;
    // U+2302, the house sign, is the code page's glyph for 7Fh.
    if (cp == 0x2302) return 0x7F;
    return cp437FromUnicode(cp);
}

KeyWord characterKey(std::uint8_t ch) {
    // charKeyWord refuses 127, so this word is put together by hand with scan code 0.
    if (ch == 0x7F) return makeKey(0, 0x7F);
    if (ch < 0x20) {
        // Control characters in the text become the keys that send them: a tab gives 0F09h, a
        // newline gives Ctrl-J, 240Ah.
        KeyWord k = controlByteKeyWord(ch);
        return k != kNoKey ? k : makeKey(0, ch);
    }
    return charKeyWord(ch, 0);
}

} // namespace

std::string keyName(KeyWord key) {
    if (auto name = specialName(key)) return *name;
    // This is the raw code page 437 byte, not UTF-8; keyNameUtf8 gives the displayable form.
    return std::string(1, static_cast<char>(charCode(key)));
}

bool keyNameIsSpecial(KeyWord key) {
    return specialName(key).has_value();
}

std::string keyNameUtf8(KeyWord key) {
    if (auto name = specialName(key)) return *name;
    std::string out;
    appendUtf8(out, cp437Glyph(charCode(key)));
    return out;
}

std::string keyNamesUtf8(const std::vector<KeyWord>& keys) {
    std::string out;
    for (KeyWord k : keys)
        out += keyNameUtf8(k);
    return out;
}

KeyParseResult parseKeyNames(std::string_view text) {
    KeyParseResult result;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t j = i + 1;
            while (j < text.size() && nameCharacter(text[j]))
                ++j;
            // A '<' that opens no complete name is an ordinary character: "a < b", "<>" and an
            // unclosed "<Up" are read literally. In "<<Up>" the first '<' is a character and the
            // rest is the Up key.
            if (j > i + 1 && j < text.size() && text[j] == '>') {
                std::string_view name = text.substr(i + 1, j - i - 1);
                auto word = wordForName(name);
                if (!word) {
                    result.ok = false;
                    // The offset counts bytes and points at the '<'. Keys parsed before the error
                    // stay in result.keys.
                    result.errorOffset = i;
                    result.error = "unknown key name <" + std::string(name) + ">";
                    return result;
                }
                result.keys.push_back(*word);
                i = j + 1;
                continue;
            }
        }
        std::size_t used = 1;
        auto ch = textCharacter(text.substr(i), used);
        if (!ch) {
            result.ok = false;
            result.errorOffset = i;
            result.error = "character not in the code page";
            return result;
        }
        result.keys.push_back(characterKey(*ch));
        // Advancing by the bytes consumed keeps i at the start of a character, so errorOffset
        // never points inside a valid UTF-8 sequence.
        i += used;
    }
    return result;
}

} // namespace brask
