// Editing commands of the one-line prompts on the bare text, and the number check.
#include "widgets/entry_text.h"

#include "widgets/entry_key_table.h"

#include <algorithm>
#include <climits>

namespace brask {

namespace {

// Only the space separates words; a tab or a punctuation mark counts as part of a word.
bool isBlank(char c) {
    return c == ' ';
}

// 0-based index of the character at 1-based position p.
std::size_t at(int p) {
    // p must be at least 1, since 0 would wrap round to a huge index.
    return static_cast<std::size_t>(p - 1);
}

// Looks at the character before the cursor, first passing blanks and then the word in front of
// them. In "ab cd" both position 4 and position 3 lead to 1, and position 6 leads to 4.
int wordLeft(const EntryText& line) {
    int p = line.cursor;
    while (p > 1 && isBlank(line.text[at(p - 1)]))
        --p;
    while (p > 1 && !isBlank(line.text[at(p - 1)]))
        --p;
    return p;
}

// Passes the rest of the current word and then the blanks behind it. In "ab cd" position 1 leads
// to 4; from 4 there is no further word, so the result is 6, behind the text.
int wordRight(const EntryText& line) {
    int p = line.cursor;
    const int end = line.length() + 1;
    while (p < end && !isBlank(line.text[at(p)]))
        ++p;
    while (p < end && isBlank(line.text[at(p)]))
        ++p;
    return p;
}

void eraseRange(EntryText& line, int from, int to) { // positions from .. to - 1
    if (to > from) line.text.erase(at(from), static_cast<std::size_t>(to - from));
}

} // namespace

// Text and cursor are public and can be set separately, so typing and editing both call this
// before they index the text. An empty text gives cursor 1.
void EntryText::clampCursor() {
    cursor = std::clamp(cursor, 1, length() + 1);
}

// Judges the character alone and not its place: "5-3" can be typed and is refused later by
// checkEntryNumber.
bool entryCharAllowed(EntryKind kind, std::uint8_t ch) {
    if (kind != EntryKind::number) return true;
    return ch == ' ' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

bool typeEntryChar(EntryText& line, std::uint8_t ch, bool insert) {
    line.clampCursor();
    const char c = static_cast<char>(ch);
    if (insert) {
        if (line.length() >= line.maxLength) return false;
        line.text.insert(at(line.cursor), 1, c);
    } else if (line.cursor <= line.length()) {
        // Overwriting leaves the length as it is, so it works in a full text too; the limit is
        // tested only where the text grows.
        line.text[at(line.cursor)] = c;
    } else {
        if (line.length() >= line.maxLength) return false;
        line.text.push_back(c);
    }
    ++line.cursor;
    return true;
}

bool applyEntryEdit(EntryText& line, Command command) {
    line.clampCursor();
    const int end = line.length() + 1;
    // A reference, so every assignment to p below moves the line's own cursor.
    int& p = line.cursor;
    switch (command) {
    case CmdLineStart:
        p = 1;
        break;
    case CmdLineEnd:
        p = end;
        break;
    case CmdLeft:
        p = std::max(1, p - 1);
        break;
    case CmdRight:
        p = std::min(end, p + 1);
        break;
    case CmdWordLeft:
        p = wordLeft(line);
        break;
    case CmdWordRight:
        p = wordRight(line);
        break;
    case CmdBackspace:
        if (p > 1) {
            // The cursor steps back first, so that the range erased is the character that stood
            // before it.
            --p;
            eraseRange(line, p, p + 1);
        }
        break;
    case CmdDeleteChar:
        // Behind the text both ends equal p, and eraseRange does nothing.
        eraseRange(line, p, std::min(end, p + 1));
        break;
    case CmdDeleteToLineEnd:
        eraseRange(line, p, end);
        break;
    case CmdDeleteToLineStart:
        eraseRange(line, 1, p);
        p = 1;
        break;
    case CmdDeleteLine:
        line.text.clear();
        p = 1;
        break;
    case CmdDeleteWord:
        // The blanks after the word go with it: at position 1 "ab cd" becomes "cd". On a blank,
        // only the blanks up to the next word are deleted.
        eraseRange(line, p, wordRight(line));
        break;
    default:
        return false;
    }
    return true;
}

// A code that no case and no range below names ends the edit, so a new command meant to have no
// effect must be added to the ignored ones.
EntryAction entryAction(Command command) {
    switch (command) {
    case CmdInsertChar:
        return EntryAction::type;
    case CmdLiteral:
        return EntryAction::literal;
    case CmdQuit:
        return EntryAction::cancel;
    case CmdRestoreLine:
        return EntryAction::restore;
    case CmdToggleInsert:
        return EntryAction::toggleInsert;
    case CmdHelp:
        return EntryAction::help;
    case CmdLineStart:
    case CmdLineEnd:
    case CmdLeft:
    case CmdRight:
    case CmdWordLeft:
    case CmdWordRight:
    case CmdBackspace:
    case CmdDeleteChar:
    case CmdDeleteToLineEnd:
    case CmdDeleteToLineStart:
    case CmdDeleteLine:
    case CmdDeleteWord:
        return EntryAction::edit;
    default:
        break;
    }
    // No effect in a prompt: 0, 5, 14, 15, 20 to 23, 34 to 39, 48 and 50 to 199.
    if (command == CmdNone || command == CmdError || command == 14 || command == 15 ||
        (command >= 20 && command <= 23) || (command >= 34 && command <= 39) || command == 48 ||
        (command >= 50 && command <= 199))
        return EntryAction::ignore;
    return EntryAction::finish; // 6, 12, 13, 3, 40 to 47, 49, and 200 and above
}

// With width 10, 20 characters of at most 255 and the cursor at 21, the first character shown is
// 12, which leaves a cell for the cursor. If maxLength is 20, the last slot is 20 and the result
// is 11.
int entryFirstVisible(const EntryText& line, int width, int oldFirst) {
    width = std::max(width, 1);
    // The last position that needs a cell: behind the text, unless the text is full (a cursor
    // behind a full text cannot type there, so the text's last character is kept in view).
    const int lastSlot = std::max(1, std::min(line.length() + 1, line.maxLength));
    const int p = std::min(line.cursor, lastSlot);
    int first = std::max(oldFirst, 1);
    if (p < first) first = p;
    if (p > first + width - 1) first = p - width + 1;
    // No empty cells at the end while text is scrolled away at the start.
    if (lastSlot - first + 1 < width) first = std::max(1, lastSlot - width + 1);
    return first;
}

// `value` is written only on success, so the caller's number survives a refused text.
ErrorCode checkEntryNumber(std::string_view text, int low, int high, std::int16_t& value) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return kEntryInvalidNumber;
    std::size_t e = text.find_last_not_of(' ');
    std::string_view t = text.substr(b, e - b + 1);
    bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    // A "-" with nothing behind it ends here.
    if (t.empty()) return kEntryInvalidNumber;
    long long n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return kEntryInvalidNumber;
        // The cap leaves room for another multiplication by 10 and is still far beyond any int
        // limit, so a very long number is reported as out of range.
        n = std::min<long long>(n * 10 + (c - '0'), LLONG_MAX / 20); // no overflow on long texts
    }
    if (negative) n = -n;
    // Equal limits stand for the whole range, so a range of one single value cannot be asked for.
    if (low == high) {
        low = INT16_MIN;
        high = INT16_MAX;
    }
    if (n < low || n > high) return kEntryValueOutOfRange;
    value = static_cast<std::int16_t>(n);
    return 0;
}

std::string_view entryErrorMessage(ErrorCode code) {
    // The remainder drops the added class: 27001 and 7001 give the same message.
    switch (code % 10000) {
    case kEntryInvalidNumber:
        return "Invalid number";
    case kEntryValueOutOfRange:
        return "Value not in valid range";
    default:
        return "Error";
    }
}

} // namespace brask
