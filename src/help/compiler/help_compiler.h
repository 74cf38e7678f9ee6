// The help compiler: readable help sources in, the bytes of BRASK.HLP out. A build tool only;
// the editor reads its output.
//
// A source is plain text. Lines beginning with "." and a letter are directives, all others text:
//   .topic NUMBER NAME      starts topic NUMBER (1..65535) with that name (at most 127 characters)
//   .page                   a page break
//   .index NAME-OR-NUMBER   appends a topic to the index (the order of these lines is the order
//                           the index shows)
//   .rem ...                a remark, left out
// Inside text:
//   {key TEXT}   attribute 1 (keys, commands)      {em TEXT}    attribute 2 (emphasis)
//   {warn TEXT}  attribute 3 (warnings)            {link TARGET} or {link TARGET|TEXT}
//                a cross-reference to a topic named or numbered TARGET (0 = the topic index),
//                shown as TEXT or else as the target's name
//   {{ and }}    the characters { and }
// Blank lines at the end of a topic are dropped. Characters are taken as they stand (the help
// window shows code page 437 bytes); tabs become blanks to the next multiple of 8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

struct HelpSourceTopic {
    std::uint16_t number = 0;
    std::string name;
    std::vector<std::uint8_t> text; // expanded text, ending with 00h
    std::string where;              // file:line of its .topic line
};

// A cross-reference or index entry whose target is still a name.
struct HelpPendingTarget {
    std::size_t topic = 0;    // index into topics; for an index entry the entry's number
    std::size_t position = 0; // of the low byte of the reference's topic number
    std::string target;
    std::string where;
    bool indexEntry = false;
};

struct HelpBook {
    std::vector<HelpSourceTopic> topics;
    std::vector<std::uint16_t> index;
    std::vector<HelpPendingTarget> pending;
};

// The limits a topic must keep to be shown whole in the help window.
struct HelpLayoutLimits {
    int lineWidth = 51;
    int pageRows = 14;
};

// Reads one source into the book; false with messages ("file:line: text") in `errors`.
// Cross-references by name are resolved by resolveHelpBook, once every source is read.
bool readHelpSource(std::string_view fileName, std::string_view source, HelpBook& book,
                    std::vector<std::string>& errors);

// Resolves the cross-references and index entries given by name, and checks the book: topic
// numbers used once, names unique, every reference and index entry to an existing topic, lines
// no wider and topics no longer than the limits allow (20 pages, 50 references).
bool resolveHelpBook(HelpBook& book, const HelpLayoutLimits& limits,
                     std::vector<std::string>& errors);

// The file: header, name offsets, name table, index, directory and the compressed texts. The
// nibble table holds the 15 most frequent bytes of all texts; the buffer size is the smallest
// that holds every expanded text and lets every topic expand in place. False, with messages,
// when the book does not fit the format (a buffer or name table above 65535 bytes).
bool writeHelpFile(const HelpBook& book, std::vector<std::uint8_t>& file,
                   std::vector<std::string>& errors);

} // namespace brask
