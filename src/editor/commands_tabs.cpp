// Tab: fixed stops every tabSize columns, or smart tabs that line the cursor up with the words
// of the line above (or, failing that, of the next non-empty line below). In insert mode inside
// the text the gap is filled with blanks; otherwise only the cursor moves.
#include "editor/commands_support.h"

#include <algorithm>
#include <string>

namespace brask {

namespace {

// The next word start of a line from column c: 0 for an empty line, c beyond its end, else the
// column after the rest of a word under c and the blanks after it (at most length + 1).
int nextWordStart(std::string_view line, int c) {
    int length = static_cast<int>(line.size());
    if (length == 0) return 0;
    if (c > length) return c;
    auto at = [&](int col) { return line[static_cast<std::size_t>(col - 1)]; };
    while (c <= length && at(c) != ' ')
        ++c;
    while (c <= length && at(c) == ' ')
        ++c;
    return c;
}

int fixedTarget(const TextEditor& e) {
    int size = std::max<int>(e.tabSize, 1);
    return size * ((e.column - 1) / size + 1) + 1;
}

// 0 when smart tabs find no target right of the cursor.
int smartTarget(TextEditor& e) {
    int t = e.currentLine > 1 ? nextWordStart(e.GetLine(e.currentLine - 1), e.column) : 0;
    if (t > e.column) return t;
    if (t != 0 && e.column <= e.LineTextLength()) return 0;
    for (int n = e.currentLine + 1; n <= e.lineCount; ++n) {
        if (e.LineLength(n) == 0) continue;
        t = nextWordStart(e.GetLine(n), 1);
        return t > e.column ? t : 0;
    }
    return 0;
}

void moveTo(TextEditor& e, int t) {
    int length = e.LineTextLength();
    if ((e.options & efInsert) && e.column <= length) {
        int gap = t - e.column;
        if (t > e.rightMargin || gap >= kMaxLineLength - length || !e.RoomFor(gap)) return;
        e.lineText.insert(static_cast<std::size_t>(e.column - 1), static_cast<std::size_t>(gap),
                          ' ');
        e.AdjustForInsert(e.currentLine, e.column, gap);
        e.column = static_cast<std::uint8_t>(t);
        return;
    }
    e.column = static_cast<std::uint8_t>(std::min(t, kMaxLineCopy));
}

} // namespace

void doTabCommand(TextEditor& e) {
    int t = (e.options & efSmartTabs) ? smartTarget(e) : fixedTarget(e);
    if (t > e.column) moveTo(e, t);
}

} // namespace brask
