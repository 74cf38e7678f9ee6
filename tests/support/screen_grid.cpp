// Glyph and attribute grids of a screen, their parsers and the cell-level difference report.
#include "support/screen_grid.h"

#include "support/glyph_text.h"

#include <cstdio>
#include <sstream>

namespace brask {
namespace {

// Letters for attributes in order of first appearance; '.' (any), '|' and blanks are left out.
constexpr std::string_view kAttrLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/%@$&^~?!<>()[]{}";

// The mask keeps the result at two digits, so 0x107 gives "07" and a negative value does not
// spread to eight.
std::string hexByte(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// The views point into text, which must outlive them. A final newline adds no empty line, while
// one in the middle counts: "a\n\nb\n" gives "a", "" and "b". A carriage return before the newline
// is dropped, so files with CRLF line ends read the same.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Checks that a row holds exactly `columns` glyphs and then '|'.
bool splitRow(std::string_view line, int columns, int number, std::vector<char32_t>& glyphs,
              std::string& error) {
    glyphs = utf8Glyphs(line);
    // The size is compared first, so back() is not reached for an empty line. With 80 columns the
    // row needs 81 glyphs, which catches trailing blanks that an editor has cut off.
    if (static_cast<int>(glyphs.size()) != columns + 1 || glyphs.back() != U'|') {
        error = "row " + std::to_string(number) + " must hold " + std::to_string(columns) +
                " cells and then '|' (it holds " + std::to_string(glyphs.size()) + " glyphs)";
        return false;
    }
    glyphs.pop_back();
    return true;
}

std::string glyphsText(const std::vector<char32_t>& glyphs) {
    std::string text;
    for (char32_t glyph : glyphs)
        putUtf8(text, glyph);
    return text;
}

std::string attrName(const std::optional<int>& attr) {
    return attr ? hexByte(*attr) : std::string("any");
}

} // namespace

std::string rowGlyphs(const CellBuffer& screen, int row) {
    std::string text;
    for (int column = 1; column <= screen.columns(); ++column)
        putUtf8(text, cellGlyph(screen.at(row, column).ch));
    return text;
}

std::string screenText(const CellBuffer& screen) {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row)
        text += rowGlyphs(screen, row) + "|\n";
    return text;
}

std::string attrText(const CellBuffer& screen) {
    std::map<int, char> letters;
    std::string legend = "legend:";
    std::string grid;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            int attr = screen.at(row, column).attr;
            auto found = letters.find(attr);
            if (found == letters.end()) {
                // The number of attributes seen so far picks the next letter: the first gets 'a',
                // the second 'b'. Once the letters run out, every further attribute shares '#',
                // which gets no legend entry, so parseAttrText refuses such a grid instead of
                // reading it wrongly.
                char letter =
                    letters.size() < kAttrLetters.size() ? kAttrLetters[letters.size()] : '#';
                found = letters.emplace(attr, letter).first;
                if (letter != '#') legend += std::string(" ") + letter + "=" + hexByte(attr);
            }
            grid += found->second;
        }
        grid += "|\n";
    }
    return legend + "\n" + grid;
}

// Fills only rows and leaves attrs empty. The number of rows is not checked here; diffScreenText
// reports a wrong count.
std::optional<ExpectedGrid> parseScreenText(std::string_view text, int columns,
                                            std::string& error) {
    ExpectedGrid grid;
    int number = 0;
    for (auto line : splitLines(text)) {
        std::vector<char32_t> glyphs;
        if (!splitRow(line, columns, ++number, glyphs, error)) return std::nullopt;
        grid.rows.push_back(std::move(glyphs));
    }
    return grid;
}

std::optional<ExpectedGrid> parseAttrText(std::string_view text, int columns, std::string& error) {
    auto lines = splitLines(text);
    if (lines.empty() || !lines.front().starts_with("legend:")) {
        error = "the first line must be the legend (\"legend: a=07 b=1F ...\")";
        return std::nullopt;
    }
    std::map<char32_t, int> legend;
    std::istringstream entries{std::string(lines.front().substr(7))};
    for (std::string entry; entries >> entry;) {
        unsigned value = 0;
        // The length test comes first, so that entry[1] and the two characters after '=' exist
        // when they are read.
        if (entry.size() != 4 || entry[1] != '=' ||
            std::sscanf(entry.c_str() + 2, "%2x", &value) != 1) {
            error = "bad legend entry \"" + entry + "\" (want letter=hex, as a=1F)";
            return std::nullopt;
        }
        // The cast keeps a byte above 127 from turning into a huge key where char is signed. A
        // letter listed twice takes its last value.
        legend[static_cast<unsigned char>(entry[0])] = static_cast<int>(value);
    }
    ExpectedGrid grid;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<char32_t> letters;
        if (!splitRow(lines[i], columns, static_cast<int>(i), letters, error)) return std::nullopt;
        std::vector<std::optional<int>> row;
        for (char32_t letter : letters) {
            // Tested before the legend is searched, so '.' means any attribute even if the legend
            // lists it.
            if (letter == U'.') {
                row.push_back(std::nullopt);
                continue;
            }
            auto found = legend.find(letter);
            if (found == legend.end()) {
                error = "row " + std::to_string(i) + " uses a letter missing from the legend";
                return std::nullopt;
            }
            row.push_back(found->second);
        }
        // Here rows holds the attribute letters, not screen glyphs. They are moved only now
        // because the loop above reads them.
        grid.rows.push_back(std::move(letters));
        grid.attrs.push_back(std::move(row));
    }
    return grid;
}

// Each expected row must have at least as many glyphs as the screen has columns, so parse the grid
// with the screen's own width.
std::string diffScreenText(const ExpectedGrid& expected, const CellBuffer& actual) {
    std::ostringstream report;
    if (static_cast<int>(expected.rows.size()) != actual.rows())
        report << "expected " << expected.rows.size() << " rows, the screen has " << actual.rows()
               << "\n";
    int shownRows = 0;
    // Only rows present on both sides are compared; a missing or extra row shows up just in the
    // count line above.
    int rows = std::min(static_cast<int>(expected.rows.size()), actual.rows());
    for (int row = 1; row <= rows; ++row) {
        const auto& want = expected.rows[static_cast<std::size_t>(row - 1)];
        std::string marks;
        std::string cells;
        for (int column = 1; column <= actual.columns(); ++column) {
            char32_t got = cellGlyph(actual.at(row, column).ch);
            char32_t glyph = want[static_cast<std::size_t>(column - 1)];
            // A NUL and a blank look the same on the screen.
            bool same = got == glyph || (glyph == U' ' && actual.at(row, column).ch == 0);
            // One mark per column, also for cells that match, so that each '^' stands under its
            // column in the printed rows.
            marks += same ? ' ' : '^';
            // The limit is tested before adding, so the last entry may run past 200 bytes. Later
            // differences in the row still get their '^'.
            if (!same && cells.size() < 200) {
                std::string one;
                putUtf8(one, glyph);
                one += "'->'";
                putUtf8(one, got);
                cells += " col " + std::to_string(column) + " '" + one + "'";
            }
        }
        if (marks.find('^') == std::string::npos) continue;
        // Counting goes on after the twelfth row for the closing line: 15 differing rows print 12
        // and then "(3 more rows differ)".
        if (++shownRows > 12) continue;
        report << "row " << row << ":" << cells << "\n  expected " << glyphsText(want)
               << "|\n  actual   " << rowGlyphs(actual, row) << "|\n           " << marks << "\n";
    }
    if (shownRows > 12) report << "(" << shownRows - 12 << " more rows differ)\n";
    return report.str();
}

// Needs a grid from parseAttrText of the screen's width; one from parseScreenText has no attribute
// rows, so nothing but the count would be reported.
std::string diffAttrText(const ExpectedGrid& expected, const CellBuffer& actual) {
    std::ostringstream report;
    if (static_cast<int>(expected.attrs.size()) != actual.rows())
        report << "expected " << expected.attrs.size() << " attribute rows, the screen has "
               << actual.rows() << "\n";
    int lines = 0;
    int rows = std::min(static_cast<int>(expected.attrs.size()), actual.rows());
    for (int row = 1; row <= rows; ++row) {
        const auto& want = expected.attrs[static_cast<std::size_t>(row - 1)];
        // Runs of cells with the same wrong attribute are reported as one line.
        for (int column = 1; column <= actual.columns();) {
            auto wanted = want[static_cast<std::size_t>(column - 1)];
            int got = actual.at(row, column).attr;
            if (!wanted || *wanted == got) {
                ++column;
                continue;
            }
            // last is a 1-based column, so as an index into want it already names the next cell.
            // If columns 3 to 5 want 07 and hold 1F, last moves from 3 to 5 and the scan resumes
            // at 6. Both the wanted and the actual value must stay the same, so a change in either
            // starts a new run, and no run crosses a row end.
            int last = column;
            while (last < actual.columns() && want[static_cast<std::size_t>(last)] == wanted &&
                   actual.at(row, last + 1).attr == got)
                ++last;
            // Counts every run but prints the first 40, which keeps a wholly wrong screen
            // readable.
            if (++lines <= 40)
                report << "row " << row << " cols " << column << "-" << last << ": expected "
                       << attrName(wanted) << ", got " << hexByte(got) << "\n";
            column = last + 1;
        }
    }
    if (lines > 40) report << "(" << lines - 40 << " more runs differ)\n";
    return report.str();
}

} // namespace brask
