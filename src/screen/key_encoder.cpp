// Key encoder: finds which key (named key or character, with modifiers) gives a key word, then
// writes the bytes the chosen terminal sends for it.
#include "screen/key_encoder.h"

#include "screen/cp437.h"
#include "screen/key_decoder_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace brask {
namespace {

// Turns a key word back into terminal bytes by search: candidate keys and modifiers go through
// namedKeyWord or charKeyWord, and the first whose word equals the wanted one is written in the
// dialect's form. Named keys are tried before characters, and encodeKey itself handles what
// neither search finds. An empty string from a search is an answer, meaning the dialect has no
// bytes for that key, and ends the lookup; only nullopt passes it on. Mouse reports and pastes are
// built straight from their arguments, and no state is kept between calls.
constexpr std::array<std::uint8_t, 4> kModOrder = {0, kModCtrl, kModAlt, kModShift};

std::string csi(const std::string& body) {
    return "\x1b[" + body;
}

std::string modParam(std::uint8_t mods) {
    // The modifier bits plus 1: Shift (1) gives 2, Alt (2) gives 3, Ctrl (4) gives 5.
    return std::to_string(1 + mods);
}

// kitty's CSI u for a key code with modifiers.
std::string csiU(int code, std::uint8_t mods) {
    // Without modifiers the second parameter is left out: plain Esc is ESC [27u, Ctrl-Tab is ESC
    // [9;5u.
    return csi(std::to_string(code) + (mods ? ";" + modParam(mods) : "") + "u");
}

// Cursor block and function keys: final letter or tilde number as xterm sends them.
struct KeyForm {
    // Exactly one of the two fields is non-zero, and callers test it to choose the letter or the
    // tilde form.
    char letter; // CSI 1;m X / SS3 X (F1..F4) / CSI X, or 0
    int tilde;   // CSI n ~ / CSI n;m ~, or 0
};

KeyForm formOf(NamedKey key) {
    switch (key) {
    case NamedKey::Up:
        return {'A', 0};
    case NamedKey::Down:
        return {'B', 0};
    case NamedKey::Right:
        return {'C', 0};
    case NamedKey::Left:
        return {'D', 0};
    case NamedKey::Home:
        return {'H', 0};
    case NamedKey::End:
        return {'F', 0};
    case NamedKey::Center:
        return {'E', 0};
    case NamedKey::Insert:
        return {0, 2};
    case NamedKey::Delete:
        return {0, 3};
    case NamedKey::PageUp:
        return {0, 5};
    case NamedKey::PageDown:
        return {0, 6};
    case NamedKey::F1:
        return {'P', 0};
    case NamedKey::F2:
        return {'Q', 0};
    case NamedKey::F3:
        return {'R', 0};
    case NamedKey::F4:
        return {'S', 0};
    default:
        break;
    }
    // Indexed from F5, so F11 (index 6) gives 23. Tab and the keys after it would run past the
    // end; namedKeyBytes hands those to editingKey first.
    static constexpr std::array<int, 8> kF5Up = {15, 17, 18, 19, 20, 21, 23, 24};
    return {0, kF5Up[static_cast<std::size_t>(int(key) - int(NamedKey::F5))]};
}

bool isFunctionKey(NamedKey key) {
    return key >= NamedKey::F1 && key <= NamedKey::F12;
}

std::string linuxConsoleKey(NamedKey key, std::uint8_t mods) {
    if (isFunctionKey(key)) {
        int n = int(key) - int(NamedKey::F1);
        if (mods == kModShift) {
            // Shifted function keys have tilde numbers of their own instead of a modifier
            // parameter: Shift-F3 (n = 2) is ESC [28~. From Shift-F9 on there is no form.
            static constexpr std::array<int, 8> kShifted = {25, 26, 28, 29, 31, 32, 33, 34};
            return n < 8 ? csi(std::to_string(kShifted[static_cast<std::size_t>(n)]) + "~") : "";
        }
        if (mods != 0) return "";
        // F1 to F5 carry a second bracket, ESC [[A to ESC [[E. F6 and up use formOf's tilde
        // number, 17 for F6.
        if (n < 5) return csi(std::string("[") + static_cast<char>('A' + n));
        return csi(std::to_string(formOf(key).tilde) + "~");
    }
    if (mods != 0) return "";
    if (key == NamedKey::Home) return csi("1~");
    if (key == NamedKey::End) return csi("4~");
    if (key == NamedKey::Center) return csi("G");
    KeyForm f = formOf(key);
    return f.letter ? csi(std::string(1, f.letter)) : csi(std::to_string(f.tilde) + "~");
}

// Tab, Enter, Esc and Backspace.
std::string editingKey(NamedKey key, std::uint8_t mods, KeyDialect dialect) {
    static constexpr std::array<char, 4> kByte = {'\t', '\r', '\x1b', '\x7f'};
    static constexpr std::array<int, 4> kCode = {9, 13, 27, 127};
    // Both arrays follow the enum order Tab, Enter, Escape, Backspace; reordering NamedKey there
    // means reordering them too.
    std::size_t i = static_cast<std::size_t>(int(key) - int(NamedKey::Tab));
    if (dialect == KeyDialect::Kitty) return csiU(kCode[i], mods);
    if (mods == 0) return std::string(1, kByte[i]);
    if (key == NamedKey::Tab && mods == kModShift)
        return dialect == KeyDialect::LinuxConsole ? "\x1b\t" : csi("Z");
    // Alt-Esc is kept out because ESC ESC reads as an Alt prefix before another sequence; outside
    // the console it becomes ESC [27;3u below.
    if (mods == kModAlt && key != NamedKey::Escape) {
        // ESC Tab already means Shift-Tab on the console.
        if (key == NamedKey::Tab && dialect == KeyDialect::LinuxConsole) return "";
        return std::string("\x1b") + kByte[i];
    }
    if (dialect == KeyDialect::LinuxConsole) return "";
    return csiU(kCode[i], mods); // Ctrl-Tab, Ctrl-Enter, Ctrl-Backspace, Alt-Esc: extended keys
}

std::string namedKeyBytes(NamedKey key, std::uint8_t mods, KeyDialect dialect) {
    if (key >= NamedKey::Tab) return editingKey(key, mods, dialect);
    if (dialect == KeyDialect::LinuxConsole) return linuxConsoleKey(key, mods);
    KeyForm f = formOf(key);
    if (f.tilde) return csi(std::to_string(f.tilde) + (mods ? ";" + modParam(mods) : "") + "~");
    // The 1 only fills the first parameter, so that the modifiers land in the second: Ctrl-Up is
    // ESC [1;5A.
    if (mods) return csi("1;" + modParam(mods) + f.letter);
    // Only F1 to F4 get this far, as the later function keys have returned with their tilde
    // numbers.
    if (isFunctionKey(key)) return std::string("\x1bO") + f.letter;
    if (dialect == KeyDialect::Tmux && key == NamedKey::Home) return csi("1~");
    if (dialect == KeyDialect::Tmux && key == NamedKey::End) return csi("4~");
    return csi(std::string(1, f.letter));
}

std::optional<std::string> namedKeyFor(KeyWord key, KeyDialect dialect) {
    for (int k = 0; k < kNamedKeyCount; ++k) {
        // Several modifiers can share a word. No modifier is tried first, so 4800h goes out as
        // plain Up, not Shift-Up, and 011Bh as plain Esc, not Ctrl-Esc.
        for (std::uint8_t mods : kModOrder) {
            if (namedKeyWord(static_cast<NamedKey>(k), mods) == key)
                return namedKeyBytes(static_cast<NamedKey>(k), mods, dialect);
        }
    }
    return std::nullopt;
}

// A character key with Ctrl or Alt: the control byte / ESC prefix, or kitty's CSI u.
std::string modifiedChar(std::uint8_t ch, std::uint8_t mods, KeyDialect dialect) {
    std::uint8_t base = (ch >= 'A' && ch <= 'Z') ? static_cast<std::uint8_t>(ch + 32) : ch;
    if (dialect == KeyDialect::Kitty) return csiU(base, mods);
    if (mods == kModAlt) return std::string("\x1b") + static_cast<char>(base);
    // Ctrl-C: 'c' is 99, less 96 gives byte 3.
    if (base >= 'a' && base <= 'z') return std::string(1, static_cast<char>(base - 96));
    switch (base) {
    case '2':
        // The length is given explicitly, since a string built from a literal would stop at the
        // NUL and come out empty.
        return std::string(1, '\0');
    case '[':
        return "\x1b"; // the same byte as Esc
    case '\\':
        return "\x1c";
    case ']':
        return "\x1d";
    case '6':
        return "\x1e";
    case '-':
        return "\x1f";
    case ' ':
        return dialect == KeyDialect::LinuxConsole ? "" : csiU(' ', mods);
    default:
        return "";
    }
}

std::optional<std::string> charKeyFor(KeyWord key, KeyDialect dialect) {
    // The whole word must match, scan code included: 1E61h is 'a', but 0061h finds nothing here.
    for (int c = 32; c < 127; ++c)
        if (charKeyWord(static_cast<std::uint8_t>(c), 0) == key)
            return std::string(1, static_cast<char>(c));
    // Ctrl and Alt words belong to keys: try each key's unshifted character first.
    static constexpr std::string_view kKeys =
        "abcdefghijklmnopqrstuvwxyz1234567890-=[]\\;',./` @^_";
    // The first key that fits wins: 0300h is found as Ctrl with '2', before '@' is reached, which
    // is why modifiedChar lists '2', '6' and '-'.
    for (char c : kKeys) {
        for (std::uint8_t mods : {kModCtrl, kModAlt})
            if (charKeyWord(static_cast<std::uint8_t>(c), mods) == key)
                return modifiedChar(static_cast<std::uint8_t>(c), mods, dialect);
    }
    return std::nullopt;
}

} // namespace

std::string encodeKey(KeyWord key, KeyDialect dialect) {
    // kNoKey has to stop here: charKeyWord returns it for pairs such as Ctrl-1, so the character
    // search could take it for a real key.
    if (isMousePseudoKey(key) || key == kNoKey) return "";
    if (auto bytes = namedKeyFor(key, dialect)) return *bytes;
    if (auto bytes = charKeyFor(key, dialect)) return *bytes;
    std::uint8_t ch = charCode(key);
    if (key == 0x0000) return dialect == KeyDialect::Kitty ? csiU(57362, kModCtrl) : "";
    // These words have scan code 0 because asciiScanCode knows only ASCII. For example 0082h is é
    // and goes out as the bytes C3 A9.
    if (ch >= 0x80 && scanCode(key) == 0) {
        std::string out; // a character of the upper half, typed as its Unicode character
        appendUtf8(out, cp437Glyph(ch));
        return out;
    }
    if (ch >= 1 && ch < 0x20 && controlByteKeyWord(ch) == key && ch != 0x1B)
        return std::string(1, static_cast<char>(ch));
    return "";
}

std::string encodeMouse(MouseButton button, bool press, int column, int row, MouseFormat format) {
    int b = static_cast<int>(button);
    if (format == MouseFormat::Sgr) {
        return csi("<" + std::to_string(b) + ";" + std::to_string(column) + ";" +
                   std::to_string(row) + (press ? "M" : "m"));
    }
    // Each coordinate is one byte, offset by 32: column 10 becomes 42, and 223 is the limit
    // because 32 + 223 = 255.
    auto coordinate = [](int v) { return static_cast<char>(32 + std::clamp(v, 1, 223)); };
    std::string out = csi("M");
    // A release is sent as button 3 here, so the report doesn't tell which button went up; the SGR
    // form keeps the button and changes only the final letter.
    out += static_cast<char>(32 + (press ? b : 3));
    out += coordinate(column);
    out += coordinate(row);
    return out;
}

std::string encodePaste(const std::string& text) {
    // The text passes byte for byte, so a newline in it stays a newline and is not turned into
    // Enter's carriage return.
    return "\x1b[200~" + text + "\x1b[201~";
}

} // namespace brask
