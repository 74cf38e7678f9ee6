// The display names of key words ("<F9>", "<AltX>", "<^Left>", "<Enter>", plain characters) and
// the parser that reads a text in that notation back into key words, for key editors, test
// scripts and diagnostics.
#pragma once

#include "screen/key_word.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

// The name of a key word: a code page 437 character for a plain key, else a name in angle
// brackets. Special names (the bracketed ones) are drawn highlighted by the key editor.
std::string keyName(KeyWord key);
bool keyNameIsSpecial(KeyWord key);

// The same name as UTF-8 text (the character drawn as its glyph), for logs and scripts.
std::string keyNameUtf8(KeyWord key);

// The names of several keys, one after another.
std::string keyNamesUtf8(const std::vector<KeyWord>& keys);

struct KeyParseResult {
    std::vector<KeyWord> keys;
    bool ok = true;
    std::size_t errorOffset = 0; // where an unknown name starts, when !ok
    std::string error;
};

// Reads names back: "<F9>abc<AltX>" gives F9, a, b, c, Alt-X. Text is UTF-8 (bytes that are not
// UTF-8 are taken as code page 437 characters); characters get the US keyboard's scan codes. A
// '<' that does not start a name ("a < b", "<>") is the character itself. An unknown name in
// brackets ("<Entr>") or "<?>" is an error.
KeyParseResult parseKeyNames(std::string_view text);

} // namespace brask
