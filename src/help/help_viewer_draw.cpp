// The help viewer on the screen: the frame texts (topic name, page indicator), the page drawn in
// its attributes with the cross-references and the selected one, the page slider, and the mouse
// on references and on the frame's scrolling controls.
#include "help/help_viewer.h"

#include <algorithm>

namespace brask {

namespace {

// Pairs of the widget colour set the topic text is drawn in.
constexpr int kPairHelpText = 0;
constexpr int kPairHelpAttr1 = 25;
constexpr int kPairHelpAttr2 = 26;
constexpr int kPairHelpAttr3 = 27;
constexpr int kPairHelpRef = 28;
constexpr int kPairHelpSelectedRef = 29;

constexpr std::size_t kNameRoom = 60; // the topic name's header, blanks included
constexpr const char* kPageIndicator = " PgUp/PgDn For More ";

std::string pageIndicator(int page, int pages) {
    if (pages < 2) return {};
    std::string text = kPageIndicator;
    bool previous = page > 1;
    bool next = page < pages;
    if (!previous) text.replace(1, 4, "    ");
    if (!next) text.replace(6, 4, "    ");
    if (!(previous && next)) text[5] = ' ';
    return text;
}

} // namespace

void HelpViewer::setFrameTexts() {
    std::string name = name_.empty() ? std::string() : " " + name_ + " ";
    frame().ChangeHeaderText(nameHeader_, name.substr(0, kNameRoom));
    frame().ChangeHeaderText(pageHeader_, pageIndicator(place_.page, pageCount()));
    frame().ChangeScrollRange(posRightSide, 1, std::max(1, pageCount()), false);
    frame().SetScrollValue(posRightSide, place_.page);
    if (onScreen()) frame().Draw();
}

std::uint8_t HelpViewer::textAttr(std::uint8_t attr, bool selected) const {
    int pair = kPairHelpText;
    switch (attr) {
    case kHelpAttr1:
        pair = kPairHelpAttr1;
        break;
    case kHelpAttr1 + 1:
        pair = kPairHelpAttr2;
        break;
    case kHelpAttr3:
        pair = kPairHelpAttr3;
        break;
    case kHelpRefAttr:
        pair = selected ? kPairHelpSelectedRef : kPairHelpRef;
        break;
    default:
        break;
    }
    return screen().pickAttr(colours()[static_cast<std::size_t>(pair)]);
}

void HelpViewer::DrawContents() {
    if (!onScreen() || inIndex_) return;
    drawPage();
}

// Draws the current page from its start with the attribute stack in force there.
void HelpViewer::drawPage() {
    const WindowRect& in = interior();
    screen().fillRect(in.left, in.top, in.right, in.bottom, ' ', textAttr(0, false));
    if (layout_.pages.empty()) return;
    const HelpPage& page = layout_.pages[static_cast<std::size_t>(place_.page - 1)];
    std::size_t end = place_.page < pageCount()
                          ? layout_.pages[static_cast<std::size_t>(place_.page)].start
                          : layout_.end;
    HelpAttrStack attrs = page.attrs;
    // The reference being drawn: the last one that starts before this point.
    int reference = 0;
    for (std::size_t r = 0; r < layout_.references.size(); ++r)
        if (layout_.references[r].textPosition <= page.start) reference = static_cast<int>(r) + 1;
    int row = 1;
    int column = 1;
    for (std::size_t i = page.start; i < end && i < text_.size(); ++i) {
        std::uint8_t b = text_[i];
        if (b == kHelpEnd || b == kHelpPageBreak) break;
        if (b >= kHelpAttr1 && b <= kHelpAttr3) {
            attrs.toggle(b);
        } else if (b == kHelpRefMark) {
            attrs.toggle(kHelpRefAttr);
        } else if (b == kHelpRefStart) {
            reference = 0; // one past the 50 that can be selected unless found
            for (std::size_t r = 0; r < layout_.references.size(); ++r)
                if (layout_.references[r].textPosition == i + 4)
                    reference = static_cast<int>(r) + 1;
            i += 2;
        } else if (b == kHelpLineBreak) {
            ++row;
            column = 1;
        } else {
            if (column <= in.width() && row <= in.height()) {
                bool selected = reference != 0 && reference == place_.reference;
                screen().writeCell(in.top + row - 1, in.left + column - 1,
                                   Cell{b, textAttr(attrs.top(), selected)});
            }
            ++column;
        }
    }
    screen().moveCursor(in.left, in.top);
}

// Characters of a reference's text: up to its closing 05h, or the end of its line.
int HelpViewer::referenceLength(const HelpReference& ref) const {
    int length = 0;
    for (std::size_t i = ref.textPosition; i < text_.size(); ++i) {
        std::uint8_t b = text_[i];
        if (b == kHelpRefMark || b == kHelpEnd || b == kHelpLineBreak || b == kHelpPageBreak) break;
        if (b > kHelpAttr3) ++length;
    }
    return length;
}

HelpViewer::Step HelpViewer::mouseCommand() {
    if (!(processor_.cpOptions() & cpMouse)) return Step::Stay;
    const MouseClass& where = ClassifyMouse();
    if (where.posClass == posInterior) {
        int row = screen().pointerRow() - interior().top + 1;
        int column = screen().pointerColumn() - interior().left + 1;
        for (int r : referencesOnPage()) {
            const HelpReference& ref = layout_.references[static_cast<std::size_t>(r - 1)];
            if (ref.row != row || column < ref.column ||
                column >= ref.column + std::max(1, referenceLength(ref)))
                continue;
            if (r == place_.reference) return follow();
            place_.reference = r;
            DrawContents();
            return Step::Stay;
        }
        return Step::Stay;
    }
    switch (where.region) {
    case regionUpArrow:
        toPage(place_.page - 1);
        break;
    case regionDownArrow:
        toPage(place_.page + 1);
        break;
    case regionTrack:
        toPage(std::clamp(static_cast<int>(where.value), 1, std::max(1, pageCount())));
        break;
    default:
        break;
    }
    return Step::Stay;
}

} // namespace brask
