// Keys typed while a child runs: the editor has decoded them into PC key words, and the child
// wants terminal bytes. Named keys go through the model's keyboard encoder, which follows the
// modes the child set (application cursor keys, keypad); characters go as UTF-8, Ctrl
// characters as their control byte (the pseudo-terminal turns Ctrl-C into an interrupt), and Alt
// keys as ESC and the key's character, as xterm sends them.
#include "screen/cp437.h"
#include "screen/key_decoder_table.h"
#include "tools/child_screen.h"

#include <vterm.h>

#include <unordered_map>

namespace brask {

namespace {

struct ChildKey {
    VTermKey key = VTERM_KEY_NONE; // a named key, or
    char32_t ch = 0;               // a character with the modifier
    VTermModifier mod = VTERM_MOD_NONE;
};

VTermKey vtermKeyOf(NamedKey key) {
    switch (key) {
    case NamedKey::Up:
        return VTERM_KEY_UP;
    case NamedKey::Down:
        return VTERM_KEY_DOWN;
    case NamedKey::Left:
        return VTERM_KEY_LEFT;
    case NamedKey::Right:
        return VTERM_KEY_RIGHT;
    case NamedKey::Home:
        return VTERM_KEY_HOME;
    case NamedKey::End:
        return VTERM_KEY_END;
    case NamedKey::PageUp:
        return VTERM_KEY_PAGEUP;
    case NamedKey::PageDown:
        return VTERM_KEY_PAGEDOWN;
    case NamedKey::Insert:
        return VTERM_KEY_INS;
    case NamedKey::Delete:
        return VTERM_KEY_DEL;
    case NamedKey::Center:
        return VTERM_KEY_KP_5;
    case NamedKey::Tab:
        return VTERM_KEY_TAB;
    case NamedKey::Enter:
        return VTERM_KEY_ENTER;
    case NamedKey::Escape:
        return VTERM_KEY_ESCAPE;
    case NamedKey::Backspace:
        return VTERM_KEY_BACKSPACE;
    default:
        break;
    }
    int n = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
}

VTermModifier vtermModOf(std::uint8_t mods) {
    int mod = 0;
    if (mods & kModShift) mod |= VTERM_MOD_SHIFT;
    if (mods & kModAlt) mod |= VTERM_MOD_ALT;
    if (mods & kModCtrl) mod |= VTERM_MOD_CTRL;
    return static_cast<VTermModifier>(mod);
}

using KeyMap = std::unordered_map<KeyWord, ChildKey>;

// Every key word the keyboard can give, mapped back to the key and modifiers that make it. The
// plainest combination comes first and wins where two give the same word.
KeyMap buildKeyMap() {
    KeyMap map;
    constexpr std::uint8_t kModOrder[] = {0, kModShift, kModCtrl, kModAlt};
    for (std::uint8_t mods : kModOrder) {
        for (int k = 0; k < kNamedKeyCount; ++k) {
            NamedKey key = static_cast<NamedKey>(k);
            KeyWord word = namedKeyWord(key, mods);
            if (word == kNoKey) continue;
            map.try_emplace(word, ChildKey{vtermKeyOf(key), 0, vtermModOf(mods)});
        }
    }
    // Alt with a character key: the unshifted character of that key with ESC in front.
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        if (ch >= 'A' && ch <= 'Z') continue;
        KeyWord word = charKeyWord(static_cast<std::uint8_t>(ch), kModAlt);
        if (word != kNoKey)
            map.try_emplace(word, ChildKey{VTERM_KEY_NONE, char32_t(ch), VTERM_MOD_ALT});
    }
    return map;
}

const KeyMap& keyMap() {
    static const KeyMap map = buildKeyMap();
    return map;
}

} // namespace

bool ChildScreen::sendKey(KeyWord key) {
    if (key == kNoKey || isMousePseudoKey(key)) return false;
    std::uint8_t ch = charCode(key);
    // Enter, Tab, Esc and Backspace carry characters but are named keys for the encoder (Backspace
    // becomes DEL, which a Linux terminal's erase character is).
    auto found = keyMap().find(key);
    bool named = found != keyMap().end() && found->second.key != VTERM_KEY_NONE;
    if (ch != 0 && ch != 0xE0 && !named) {
        if (ch < 0x20 || ch == 0x7F) {
            char byte = static_cast<char>(ch);
            output_.append(&byte, 1);
        } else {
            std::string utf8;
            appendUtf8(utf8, cp437Glyph(ch));
            output_ += utf8;
        }
        return true;
    }
    if (found == keyMap().end()) {
        // Keys of the numeric keypad and the like that the table lacks: grey cursor keys carry
        // E0h and the scan code of the plain key.
        if (ch == 0xE0) return sendKey(makeKey(scanCode(key), 0));
        return false;
    }
    const ChildKey& k = found->second;
    if (k.key != VTERM_KEY_NONE)
        vterm_keyboard_key(vt_, k.key, k.mod);
    else
        vterm_keyboard_unichar(vt_, static_cast<uint32_t>(k.ch), k.mod);
    return true;
}

} // namespace brask
