// Reads the keys script of an end-to-end case into queued events and runner
// steps.
#include "support/key_script.h"

#include "screen/key_names.h"
#include "support/glyph_text.h"

#include <charconv>
#include <sstream>

namespace brask {
namespace {

// A carriage return is dropped at the end alone, where a CRLF line leaves it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The number must fill the whole text: "5x", "+5", " 5" and an empty text fail, as does a value
// too large for an int. A minus sign is accepted, so callers check the range themselves.
bool toInt(std::string_view text, int& value) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc{} && end == text.data() + text.size();
}

// The key of one typed character (UTF-8), as "!text" types it.
std::optional<KeyWord> plainKey(char32_t glyph) {
    // Goes through the key name parser, so a typed character gives the same key word as in a key
    // line. Anything that does not come out as exactly one key is refused.
    std::string text;
    putUtf8(text, glyph);
    KeyParseResult parsed = parseKeyNames(text);
    if (!parsed.ok || parsed.keys.size() != 1) return std::nullopt;
    return parsed.keys.front();
}

// Joins names with '+' into the bits of the mouse event: "left+right" gives 1 | 2 = 3. One unknown
// name refuses the whole list.
std::optional<std::uint8_t> buttonMask(std::string_view names) {
    std::uint8_t mask = 0;
    while (!names.empty()) {
        auto plus = names.find('+');
        auto name = names.substr(0, plus);
        if (name == "left")
            mask |= 1;
        else if (name == "right")
            mask |= 2;
        else if (name == "middle")
            mask |= 4;
        else
            return std::nullopt;
        names = plus == names.npos ? std::string_view{} : names.substr(plus + 1);
    }
    return mask;
}

// Reads one script: read() hands each line to a directive method or to addKeys(), and these append
// to script_ through addEvent() and addStep(). line_ counts from 1 and marks both steps and error
// messages. read() moves script_ out at the end, so a reader serves for one script.
class ScriptReader {
public:
    std::optional<KeyScript> read(std::string_view text, std::string& error);

private:
    bool directive(std::string_view line, std::string& error);
    bool text(std::string_view rest, std::string& error);
    bool repeat(std::string_view rest, std::string& error);
    bool click(std::string_view rest, std::string& error);
    bool mouse(std::string_view rest, std::string& error);
    bool shift(std::string_view rest, std::string& error);
    bool snapshot(std::string_view rest, std::string& error);
    bool resize(std::string_view rest, std::string& error);
    bool addKeys(std::string_view line, int times, std::string& error);
    void addEvent(InputEvent event);
    void addStep(ScriptStep step);

    KeyScript script_;
    int line_ = 0;
};

// Events in a row share one step, even across lines, and the step keeps the line of its first
// event. Two key lines, a !snapshot and another key line thus give three steps: Events, Snapshot,
// Events.
void ScriptReader::addEvent(InputEvent event) {
    if (script_.steps.empty() || script_.steps.back().kind != ScriptStep::Kind::Events)
        addStep({ScriptStep::Kind::Events, {}, {}, {}, line_});
    script_.steps.back().events.push_back(event);
}

void ScriptReader::addStep(ScriptStep step) {
    step.line = line_;
    script_.steps.push_back(std::move(step));
}

// The line is parsed in full before the first event is added, then its keys are queued times over,
// in order.
bool ScriptReader::addKeys(std::string_view line, int times, std::string& error) {
    auto keys = parseKeyLine(line, error);
    if (!keys) return false;
    for (int i = 0; i < times; ++i)
        for (KeyWord key : *keys)
            addEvent(KeyEvent{key});
    return true;
}

bool ScriptReader::text(std::string_view rest, std::string& error) {
    // Walks code points, not bytes, so a character of several UTF-8 bytes is one key. Events added
    // ahead of a refused character do not get out, since read() returns no script after an error.
    for (char32_t glyph : utf8Glyphs(rest)) {
        auto key = plainKey(glyph);
        if (!key) return error = "no key types \"" + std::string(rest) + "\"", false;
        addEvent(KeyEvent{*key});
    }
    return true;
}

bool ScriptReader::repeat(std::string_view rest, std::string& error) {
    int times = 0;
    auto blank = rest.find(' ');
    // The split is at the first blank, and what follows is taken as written: in "!repeat 3
    // <Down>" the second blank belongs to the keys and is typed each time.
    if (blank == rest.npos || !toInt(rest.substr(0, blank), times) || times < 1)
        return error = "want !repeat COUNT KEYS", false;
    return addKeys(rest.substr(blank + 1), times, error);
}

bool ScriptReader::click(std::string_view rest, std::string& error) {
    std::istringstream args{std::string(rest)};
    int column = 0, row = 0;
    // When the line ends after the row, the extraction below fails and leaves "left" in place. A
    // word that is not a number leaves column or row at 0, which the range check refuses.
    std::string buttons = "left", extra;
    args >> column >> row >> buttons >> extra;
    auto mask = buttonMask(buttons);
    if (!mask || column < 1 || row < 1 || !extra.empty())
        return error = "want !click COLUMN ROW [left|right|middle|left+right]", false;
    addEvent(MouseEvent{*mask, column, row, false});
    // The release is an event of its own with an empty mask at the same place.
    addEvent(MouseEvent{0, column, row, false});
    return true;
}

bool ScriptReader::mouse(std::string_view rest, std::string& error) {
    std::istringstream args{std::string(rest)};
    // The -1 tells a missing mask from a written 0, which is valid and means that no button is
    // held. The upper limit of 7 is all three buttons, 1 + 2 + 4.
    int buttons = -1, column = 0, row = 0;
    std::string extra;
    args >> buttons >> column >> row >> extra;
    if (buttons < 0 || buttons > 7 || column < 1 || row < 1 || !extra.empty())
        return error = "want !mouse BUTTONS COLUMN ROW (buttons: 1 left, 2 right, 4 middle)", false;
    addEvent(MouseEvent{static_cast<std::uint8_t>(buttons), column, row, false});
    return true;
}

bool ScriptReader::shift(std::string_view rest, std::string& error) {
    std::istringstream args{std::string(rest)};
    std::uint8_t flags = 0;
    for (std::string name; args >> name;) {
        if (name == "ctrl")
            flags |= kShiftCtrl;
        else if (name == "alt")
            flags |= kShiftAlt;
        else if (name == "scroll")
            flags |= kShiftScrollLock;
        else if (name == "shift")
            flags |= kShiftLeft;
        else
            return error = "unknown modifier \"" + name + "\"", false;
    }
    // The event carries the full set of held modifiers, not a change: "!shift ctrl" after "!shift
    // alt" leaves Ctrl alone, and a bare "!shift" sends 0.
    addEvent(ShiftEvent{flags});
    return true;
}

bool ScriptReader::snapshot(std::string_view rest, std::string& error) {
    auto name = trimmed(rest);
    // The name becomes part of a file name, screen.NAME, so a slash would point into another
    // directory.
    if (name.empty() || name.find_first_of(" /") != name.npos)
        return error = "want !snapshot NAME (one word)", false;
    addStep({ScriptStep::Kind::Snapshot, {}, std::string(name), {}, line_});
    return true;
}

bool ScriptReader::resize(std::string_view rest, std::string& error) {
    auto x = rest.find('x');
    ScreenSize size;
    // Each side is trimmed before the strict number check, so "80 x 43" is read like "80x43".
    if (x == rest.npos || !toInt(trimmed(rest.substr(0, x)), size.columns) ||
        !toInt(trimmed(rest.substr(x + 1)), size.rows) || size.columns < 1 || size.rows < 1)
        return error = "want !resize COLUMNSxROWS", false;
    addStep({ScriptStep::Kind::Resize, {}, {}, size, line_});
    return true;
}

bool ScriptReader::directive(std::string_view line, std::string& error) {
    using Reader = bool (ScriptReader::*)(std::string_view, std::string&);
    // Maps each directive word to its method; a new directive needs an entry here besides its
    // method, or it is reported as unknown.
    static constexpr std::pair<std::string_view, Reader> kDirectives[] = {
        {"!text", &ScriptReader::text},     {"!repeat", &ScriptReader::repeat},
        {"!click", &ScriptReader::click},   {"!mouse", &ScriptReader::mouse},
        {"!shift", &ScriptReader::shift},   {"!snapshot", &ScriptReader::snapshot},
        {"!resize", &ScriptReader::resize},
    };
    auto space = line.find(' ');
    auto word = line.substr(0, space);
    // A directive without arguments gets an empty rest; whether that is an error is up to its
    // method.
    auto rest = space == line.npos ? std::string_view{} : line.substr(space + 1);
    for (const auto& [name, reader] : kDirectives)
        if (word == name) return (this->*reader)(rest, error);
    error = "unknown directive \"" + std::string(word) + "\"";
    return false;
}

std::optional<KeyScript> ScriptReader::read(std::string_view text, std::string& error) {
    while (!text.empty()) {
        ++line_;
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == text.npos ? std::string_view{} : text.substr(end + 1);
        // Needed besides the trimming below because addKeys() gets the line itself, where a
        // carriage return would be read as a key.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto content = trimmed(line);
        if (content.empty() || content.front() == '#') continue;
        // Directives get the trimmed text, key lines the untrimmed one, since blanks are keys: "
        // <Enter>" types two blanks and Enter. A line that starts with '#' or '!' is not read as
        // keys; "!text #" types such a character.
        bool good = content.front() == '!' ? directive(content, error) : addKeys(line, 1, error);
        if (!good) {
            error = "keys line " + std::to_string(line_) + ": " + error;
            return std::nullopt;
        }
    }
    return std::move(script_);
}

} // namespace

std::optional<KeyScript> parseKeyScript(std::string_view text, std::string& error) {
    return ScriptReader().read(text, error);
}

std::optional<std::vector<KeyWord>> parseKeyLine(std::string_view line, std::string& error) {
    KeyParseResult parsed = parseKeyNames(line);
    if (!parsed.ok) {
        // The parser's offset counts from 0, the reported column from 1.
        error = parsed.error + " at column " + std::to_string(parsed.errorOffset + 1) +
                " (use !text for literal text)";
        return std::nullopt;
    }
    return std::move(parsed.keys);
}

} // namespace brask
