// Reading help sources: directives, text lines with their markup, and the checks of the whole
// book once every source is read (targets by name, numbers, widths, pages, references).
#include "help/compiler/help_compiler.h"

#include "help/help_format.h"
#include "help/help_layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace brask {

namespace {

// Turns source lines into topics of expanded bytes, then checks the finished book. A SourceReader
// takes one source line by line: directives open topics or add index entries, and text goes
// through the markup code into the open topic. A target given by name gets 0 as its number and an
// entry in the book's pending list, because its topic may stand further on or in another source.
// So every source must be read before resolveHelpBook runs, which fills in those numbers first and
// measures the topics after. Errors become messages and reading goes on, so one run can report
// several.
std::string lowered(std::string_view s) {
    std::string out(s);
    // tolower is defined for unsigned char values and EOF; without the cast a byte above 127 would
    // be negative where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the same characters, so it lasts no longer than they do. A \r is taken
// from the end alone, where a CR LF line end leaves it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole number 0..65535, or -1.
int topicNumber(std::string_view s) {
    // from_chars takes no leading blanks and, for an unsigned value, no sign, and the whole of s
    // must be used up: "12" gives 12, while "12a", "-3" and "70000" give -1. For links and index
    // entries -1 means "this is a name", so a topic named "12" cannot be reached by that name.
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty() || value > 0xFFFF) return -1;
    return static_cast<int>(value);
}

// Reads one source: line() for each line in order, then finish(). A topic is open while topic_ is
// not null, and the text functions below line() rely on that without testing it again.
class SourceReader {
public:
    SourceReader(std::string_view file, HelpBook& book, std::vector<std::string>& errors)
        : file_(file), book_(book), errors_(errors) {}

    void line(std::string_view text, int number) {
        line_ = number;
        // The dot must be the first character and a letter must follow, so "..." and ".5" are
        // text.
        if (text.size() >= 2 && text[0] == '.' && std::isalpha(static_cast<unsigned char>(text[1])))
            return directive(text.substr(1));
        if (topic_ == nullptr) {
            if (!trimmed(text).empty()) error("text before the first .topic");
            return;
        }
        textLine(text);
    }
    // The last topic has no .topic line after it to close it, so without this call its text would
    // lack the end byte.
    void finish() { endTopic(); }
    bool ok() const { return ok_; }

private:
    std::string where() const { return std::string(file_) + ":" + std::to_string(line_); }
    void error(std::string_view message) {
        errors_.push_back(where() + ": " + std::string(message));
        ok_ = false;
    }

    void directive(std::string_view d) {
        std::size_t space = d.find(' ');
        std::string_view word = d.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? "" : trimmed(d.substr(space));
        if (word == "rem") return;
        if (word == "topic") return startTopic(rest);
        if (word == "page") {
            if (topic_ == nullptr) return error(".page before the first .topic");
            // Blank lines held back before a page break are dropped, not written.
            flushBlankLines(false);
            topic_->text.push_back(kHelpPageBreak);
            // The page break itself begins a new row, so the first line after it must not add a
            // line break.
            lineStarted_ = false;
            return;
        }
        if (word == "index") return indexEntry(rest);
        error("unknown directive ." + std::string(word));
    }

    void startTopic(std::string_view rest) {
        // The old topic is closed before the new line is checked. If the directive is wrong, the
        // text after it is then reported by line() and does not run on into the previous topic.
        endTopic();
        std::size_t space = rest.find(' ');
        int number = topicNumber(rest.substr(0, space));
        std::string_view name = space == std::string_view::npos ? "" : trimmed(rest.substr(space));
        if (number < 1) return error(".topic needs a number from 1 to 65535 and a name");
        if (name.size() > static_cast<std::size_t>(kHelpMaxNameLength))
            return error("topic name longer than 127 characters");
        book_.topics.push_back(
            {static_cast<std::uint16_t>(number), std::string(name), {}, where()});
        // The pointer is taken anew after push_back, which may move the topics. Pending entries
        // outlive it and therefore store topicIndex_.
        topic_ = &book_.topics.back();
        topicIndex_ = book_.topics.size() - 1;
        lineStarted_ = false;
        blankLines_ = 0;
    }

    void endTopic() {
        // After a refused .topic line no topic is open, and finish() still comes through here.
        if (topic_ == nullptr) return;
        topic_->text.push_back(kHelpEnd);
        topic_ = nullptr;
    }

    void indexEntry(std::string_view target) {
        if (target.empty()) return error(".index needs a topic name or number");
        int number = topicNumber(target);
        // The entry takes its place at once, with 0 for a name, so the index keeps the order of
        // the .index lines whenever the names are resolved.
        book_.index.push_back(number >= 0 ? static_cast<std::uint16_t>(number) : 0);
        if (number < 0)
            book_.pending.push_back(
                {book_.index.size() - 1, 0, std::string(target), where(), true});
    }

    // Blank lines are held back until text follows, so a topic or page never ends in them.
    void flushBlankLines(bool keep) {
        for (; keep && blankLines_ > 0; --blankLines_)
            newLine();
        blankLines_ = 0;
    }
    // Breaks stand between lines, not after them: the first line of a topic or page only sets the
    // flag. Two blank lines between A and B give two breaks here from flushBlankLines and a third
    // for B itself, which leaves two empty rows.
    void newLine() {
        if (lineStarted_) topic_->text.push_back(kHelpLineBreak);
        lineStarted_ = true;
    }

    void textLine(std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (trimmed(text).empty()) {
            if (lineStarted_) ++blankLines_; // blank lines at a topic's or page's start are dropped
            return;
        }
        flushBlankLines(true);
        newLine();
        markup(text);
    }

    void put(char c) {
        if (c == '\t') {
            // At column 3 this writes five blanks and stops at column 8; at column 8 it writes
            // eight, since the test comes after the step.
            do
                topic_->text.push_back(' ');
            while (++column_ % 8 != 0);
            return;
        }
        std::uint8_t b = static_cast<std::uint8_t>(c);
        if (b < 32 && b != 0) b = ' '; // control characters would act as switches
        // 00h marks the end of a topic's text, so a NUL let through would cut the topic short.
        if (b == 0) return error("NUL character in text");
        topic_->text.push_back(b);
        ++column_;
    }

    void markup(std::string_view text) {
        // Only put() moves the column, so switches and reference bytes, which take no room on the
        // screen, do not shift the tab stops.
        column_ = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            // Doubled braces are tested first, or "{{" would open a span. A single } outside a
            // span is taken as text.
            if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
                put(c);
                ++i;
            } else if (c == '{') {
                // A span ends at the first } on the same line, so it cannot run over a line end.
                std::size_t close = text.find('}', i);
                if (close == std::string_view::npos) return error("{ without }");
                span(text.substr(i + 1, close - i - 1));
                i = close;
            } else {
                put(c);
            }
        }
    }

    void span(std::string_view inner) {
        if (inner.find('{') != std::string_view::npos) return error("markup inside markup");
        std::size_t space = inner.find(' ');
        std::string_view word = inner.substr(0, space);
        // Just one blank is taken off, so further blanks before the text are kept and shown.
        std::string_view body = space == std::string_view::npos ? "" : inner.substr(space + 1);
        std::uint8_t attr = word == "key" ? 1 : word == "em" ? 2 : word == "warn" ? 3 : 0;
        if (attr != 0) {
            // The same byte switches the attribute on and off again, which is why it stands on
            // both sides of the text.
            topic_->text.push_back(attr);
            for (char c : body)
                put(c);
            topic_->text.push_back(attr);
            return;
        }
        if (word != "link") return error("unknown markup {" + std::string(word) + " ...}");
        std::size_t bar = body.find('|');
        std::string_view target = trimmed(body.substr(0, bar));
        std::string_view shown = bar == std::string_view::npos ? "" : body.substr(bar + 1);
        if (target.empty()) return error("{link} needs a target");
        int number = topicNumber(target);
        std::vector<std::uint8_t>& t = topic_->text;
        t.push_back(kHelpRefStart);
        // The two number bytes go in low byte first: topic 300 (012Ch) is stored as 2Ch 01h. For a
        // name both are 0, and `at` tells resolveHelpBook where to write the number later.
        std::size_t at = t.size();
        t.push_back(static_cast<std::uint8_t>(number < 0 ? 0 : number & 0xFF));
        t.push_back(static_cast<std::uint8_t>(number < 0 ? 0 : number >> 8));
        t.push_back(kHelpRefMark);
        if (number < 0)
            book_.pending.push_back({topicIndex_, at, std::string(target), where(), false});
        // Text left empty is filled in with the target's name when the book is resolved.
        if (shown.empty()) shown = number < 0 ? target : std::string_view("Topic Index");
        for (char c : shown)
            put(c);
        t.push_back(kHelpRefMark);
    }

    std::string_view file_;
    HelpBook& book_;
    std::vector<std::string>& errors_;
    HelpSourceTopic* topic_ = nullptr;
    std::size_t topicIndex_ = 0;
    int line_ = 0;
    int column_ = 0;
    int blankLines_ = 0;
    bool lineStarted_ = false;
    bool ok_ = true;
};

// The shown characters of the first line wider than `width`, for the message that names it.
std::string firstWideLine(const std::vector<std::uint8_t>& text, int width) {
    std::string line;
    for (std::size_t i = 0; i < text.size() && text[i] != kHelpEnd; ++i) {
        std::uint8_t b = text[i];
        if (b == kHelpLineBreak || b == kHelpPageBreak) {
            if (static_cast<int>(line.size()) > width) return line;
            line.clear();
        } else if (b == kHelpRefStart) {
            // The number bytes must be passed over unread: for topic 5 they are 05h 00h, and the
            // 00h would be taken for the end of the text.
            i += 2;
        } else if (b > kHelpRefMark) {
            line += static_cast<char>(b);
        }
    }
    // The last line has no break after it and is measured here.
    return static_cast<int>(line.size()) > width ? line : std::string();
}

// The first page (between page breaks) with more rows than the window shows: its number and
// its first line; 0 when every page fits. Such a page would flow onto a page of its own.
int overfullPage(const std::vector<std::uint8_t>& text, int rows, std::string& firstLine) {
    int page = 1;
    // Rows count from 1, so with 14 rows the page may hold 13 line breaks; the 14th opens row 15
    // and the page is reported.
    int row = 1;
    std::string first;
    bool inFirst = true;
    for (std::size_t i = 0; i < text.size() && text[i] != kHelpEnd; ++i) {
        std::uint8_t b = text[i];
        if (b == kHelpPageBreak) {
            ++page, row = 1, first.clear(), inFirst = true;
        } else if (b == kHelpLineBreak) {
            inFirst = false;
            if (++row > rows) {
                firstLine = first;
                return page;
            }
        } else if (b == kHelpRefStart) {
            i += 2;
        } else if (b > kHelpRefMark && inFirst) {
            first += static_cast<char>(b);
        }
    }
    return 0;
}

} // namespace

// Adds to what the book already holds. Each source gets a reader of its own, so a topic ends with
// its source. The result speaks for this source alone, even when `errors` already had messages.
bool readHelpSource(std::string_view fileName, std::string_view source, HelpBook& book,
                    std::vector<std::string>& errors) {
    SourceReader reader(fileName, book, errors);
    int number = 0;
    while (!source.empty()) {
        std::size_t end = source.find('\n');
        reader.line(source.substr(0, end), ++number);
        // The last line may lack its \n. When the source does end in \n, the loop condition stops
        // it and no extra empty line is read.
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
    reader.finish();
    return reader.ok();
}

bool resolveHelpBook(HelpBook& book, const HelpLayoutLimits& limits,
                     std::vector<std::string>& errors) {
    // `errors` may already hold messages from reading; only those added from here on make the call
    // fail.
    std::size_t before = errors.size();
    std::map<std::string, std::uint16_t> byName;
    std::map<std::uint16_t, const HelpSourceTopic*> byNumber;
    for (const HelpSourceTopic& t : book.topics) {
        // emplace keeps the first entry, so when a number or name is used twice the later topic is
        // the one reported, and links by that name go to the first.
        if (!byNumber.emplace(t.number, &t).second)
            errors.push_back(t.where + ": topic " + std::to_string(t.number) + " defined twice");
        if (!t.name.empty() && !byName.emplace(lowered(t.name), t.number).second)
            errors.push_back(t.where + ": topic name \"" + t.name + "\" used twice");
    }
    for (const HelpPendingTarget& p : book.pending) {
        auto found = byName.find(lowered(p.target));
        if (found == byName.end()) {
            errors.push_back(p.where + ": no topic named \"" + p.target + "\"");
            continue;
        }
        if (p.indexEntry) {
            book.index[p.topic] = found->second;
        } else {
            // The placeholder bytes are overwritten in place. The text keeps its length, so the
            // positions of the other pending references stay right.
            std::vector<std::uint8_t>& text = book.topics[p.topic].text;
            text[p.position] = static_cast<std::uint8_t>(found->second & 0xFF);
            text[p.position + 1] = static_cast<std::uint8_t>(found->second >> 8);
        }
    }
    // Names that were not found are dropped too. Their places keep the 0, which the checks below
    // let pass as the topic index, so each gets one message and not two.
    book.pending.clear();
    for (std::uint16_t entry : book.index)
        if (entry != 0 && !byNumber.count(entry))
            errors.push_back("index: no topic " + std::to_string(entry));
    // This has to follow the loop over the pending names, as the layout reads the reference
    // numbers out of the text.
    for (const HelpSourceTopic& t : book.topics) {
        HelpTopicLayout layout = layoutHelpTopic(t.text, limits.pageRows);
        std::string head = t.where + ": topic " + std::to_string(t.number) + " ";
        if (layout.widestLine > limits.lineWidth)
            errors.push_back(head + "has a line of " + std::to_string(layout.widestLine) +
                             " characters; the window shows " + std::to_string(limits.lineWidth) +
                             ": \"" + firstWideLine(t.text, limits.lineWidth) + "\"");
        std::string firstLine;
        if (int page = overfullPage(t.text, limits.pageRows, firstLine); page != 0)
            errors.push_back(head + "page " + std::to_string(page) + " has more than " +
                             std::to_string(limits.pageRows) + " rows: \"" + firstLine +
                             "\"; put a .page in it");
        // The messages here and below spell out 20 and 50, so they must change together with the
        // constants.
        if (layout.pagesInText > kHelpMaxPages)
            errors.push_back(head + "fills " + std::to_string(layout.pagesInText) +
                             " pages; at most 20 can be shown");
        if (layout.referencesInText > kHelpMaxReferences)
            errors.push_back(head + "has more than 50 cross-references");
        for (const HelpReference& r : layout.references)
            if (r.target != 0 && !byNumber.count(r.target))
                errors.push_back(head + "refers to topic " + std::to_string(r.target) +
                                 ", which does not exist");
    }
    return errors.size() == before;
}

} // namespace brask
