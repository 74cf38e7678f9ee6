// The file picker on the pick list: one list per listing (so that its window fits the entries),
// the walk through directories, and the name picked.
#include "widgets/file_picker.h"

#include "widgets/file_listing.h"
#include "widgets/pick_list.h"

#include <algorithm>
#include <memory>

namespace brask {

namespace {

constexpr WindowRect kPickerInterior{10, 9, 55, 20};
constexpr int kCellWidth = 17; // 2 fill characters, the 13-character text, 2 fill characters
constexpr std::uint8_t kCellPad = 2;
constexpr std::uint32_t kPickerWindow = kWinFramed | kWinClear;

// The pick list of one listing, drawn as the picker shows it.
class ListingView {
public:
    // The bar starts on entry `start` (0-based) when there is one.
    ListingView(Screen& screen, const FilePickerSetup& setup, const FileListing& listing,
                std::size_t start)
        : listing_(listing),
          list_(screen, kPickerInterior, *setup.widgetColours, kPickerWindow, kPickDefaultOptions,
                kCellWidth, count(listing), PickLayout::Snaking,
                [this](std::uint16_t item, ItemPurpose purpose) { return text(item, purpose); }) {
        list_.SetPads(kCellPad, kCellPad);
        list_.SetFrameChars(kFrameCharsDouble);
        WindowFrame& frame = list_.frame();
        frame.frameColour = setup.frame;
        frame.headerColour = setup.frame;
        frame.AddHeader(pickerHeaderText(listing.mask.text()), headerTopCentre);
        frame.AddShadow();
        frame.AddScrollBar(posRightSide, 1, std::max<int>(1, count(listing)));
        frame.AddScrollBar(posBottomSide, 1, std::max<int>(1, count(listing)));
        list_.itemAttrs[kItemNormal][0] = setup.entries;
        list_.itemAttrs[kItemAlternate][0] = setup.entries;
        list_.EnableLetterSearch();
        if (setup.mouse && list_.commandProcessor != nullptr)
            list_.commandProcessor->SetCpOptions(cpMouse);
        list_.errorProc = [&setup, &screen](std::uint8_t, ErrorCode& code, std::string_view m) {
            if (setup.report)
                setup.report(code, m);
            else
                screen.bell();
        };
        if (start < listing.entries.size()) list_.SetChoice(static_cast<std::uint16_t>(start + 1));
    }

    bool made() const { return list_.createStatus() == 0; }
    PickList& list() { return list_; }
    // The entry under the bar, or nullptr when there is none.
    const ListedEntry* chosen() const {
        std::size_t k = list_.GetChoice();
        return k >= 1 && k <= listing_.entries.size() ? &listing_.entries[k - 1] : nullptr;
    }

private:
    static std::uint16_t count(const FileListing& listing) {
        return static_cast<std::uint16_t>(
            std::min<std::size_t>(listing.entries.size(), kMaxPickerEntries));
    }
    PickItem text(std::uint16_t item, ItemPurpose purpose) const {
        const ListedEntry& e = listing_.entries[item - 1];
        PickItem p;
        p.kind = e.directory ? kItemAlternate : kItemNormal;
        if (purpose != ItemPurpose::Kind) p.text = entryCellText(e);
        return p;
    }

    const FileListing& listing_;
    PickList list_;
};

void report(Screen& screen, const FilePickerSetup& setup, ErrorCode code, std::string_view text) {
    if (setup.report)
        setup.report(code, text);
    else
        screen.bell();
}

// The entries beyond what the list can show are not offered: the user is told so.
void reportCut(Screen& screen, const FilePickerSetup& setup, const FileListing& listing) {
    if (listing.entries.size() > kMaxPickerEntries)
        report(screen, setup, kErrTooManyFiles, "Too many files");
}

// Where Enter on a directory leads: the listed directory with that name, the name part kept.
ListingMask enter(const ListingMask& from, const ListedEntry& dir) {
    ListingMask next = normaliseMask(from.listDir + dir.name + "/");
    next.filePart = from.filePart;
    return next;
}

} // namespace

std::string pickFile(Screen& screen, const FilePickerSetup& setup, std::string_view mask) {
    FileListing listing = listFiles(mask);
    if (listing.entries.empty()) report(screen, setup, kErrNoMatchingFiles, "No matching files");
    reportCut(screen, setup, listing);
    // The bar starts on the first file, or on the first entry when there is none.
    std::size_t start = listing.firstFile;
    for (;;) {
        ListingView view(screen, setup, listing, start);
        if (!view.made()) {
            report(screen, setup, view.list().createStatus(), "Insufficient memory");
            return {};
        }
        view.list().Process(); // an empty listing reports "No items to pick" and ends
        const ListedEntry* chosen = view.chosen();
        if (view.list().exitCommand != CmdNewLine || chosen == nullptr) return {};
        if (!chosen->directory) return listing.mask.listDir + chosen->name;
        FileListing next = listFiles(enter(listing.mask, *chosen));
        if (next.error != 0) {
            // A directory that cannot be read: the user stays where the bar was.
            report(screen, setup, kErrCannotReadDirectory, "Cannot read directory");
            start = static_cast<std::size_t>(chosen - listing.entries.data());
            continue;
        }
        listing = std::move(next);
        reportCut(screen, setup, listing);
        start = listing.firstFile;
    }
}

} // namespace brask
