// The help viewer: set-up over the help file, the help procedure, the run loop of the topic
// view, cross-reference movement and following, the history, and the Topic Index as a pick list.
#include "help/help_viewer.h"

#include "widgets/pick_list.h"

#include <algorithm>

namespace brask {

namespace {

// The viewer keeps this many places to go back to; older ones are dropped.
constexpr std::size_t kHistoryLimit = 100;
// Alt-F1 in the index: a caller's command of the pick list, which ends its run.
constexpr Command kCmdIndexBack = 250;
// The high byte is the scan code 68h, the same that the viewer's own key table binds to
// CmdHelpBack.
constexpr KeyWord kKeyAltF1 = 0x6800;
constexpr std::uint32_t kHelpWindowOptions = kWinFramed | kWinClear | kWinDrawContents;

} // namespace

HelpViewer::HelpViewer(Screen& screen, const ColourSet& colours)
    : CommandWindow(screen, kHelpWindowInterior, colours, kHelpWindowOptions, kSourceHelpViewer),
      table_(makeHelpKeyTable()),
      processor_(table_, widgetKeyboardProcs(screen), widgetMouseProcs(screen)) {
    SetCommandProcessor(&processor_);
    nameHeader_ = frame().AddHeader("", headerTopCentre);
    pageHeader_ = frame().AddHeader("", headerBottomRight);
    frame().AddScrollBar(posRightSide, 1, 1);
    SetExplode(1);
}

HelpViewer::~HelpViewer() {
    Erase();
}

// A file found on disk decides the result: if it cannot be opened its status is returned and the
// built-in copy is not tried.
int HelpViewer::Setup(const HelpSearchPlaces& places, std::span<const std::uint8_t> builtIn,
                      bool mouse) {
    std::string path = findHelpFile(places);
    if (path.empty()) return SetupFromBytes(builtIn, mouse);
    release(mouse);
    return file_.open(path);
}

// The old state is released even when bytes is empty and the answer is kHelpStatusNotFound.
int HelpViewer::SetupFromBytes(std::span<const std::uint8_t> bytes, bool mouse) {
    release(mouse);
    return bytes.empty() ? kHelpStatusNotFound : file_.openBytes(bytes);
}

// A new set-up starts from nothing: no file, no topic, no history.
void HelpViewer::release(bool mouse) {
    Erase();
    file_.close();
    place_ = {};
    history_.clear();
    inIndex_ = false;
    mouse_ = mouse;
    if (mouse)
        processor_.SetCpOptions(cpMouse);
    else
        processor_.ClearCpOptions(cpMouse);
}

// Number 0 does nothing and reports nothing. A viewer without an open file gives
// kHelpStatusNoTopic here, whereas Process() gives kHelpStatusNotOpen.
void HelpViewer::showHelpTopic(std::uint16_t number) {
    if (number == 0) return;
    if (!file_.isOpen() || number > file_.header().topicCount) {
        GotError(kHelpStatusNoTopic);
        return;
    }
    // Reference 0 is on no page, so showTopic() selects the page's first one.
    place_ = {number, 1, 0};
    Process();
    Erase();
}

// Starts at place_: the index when its topic is 0, else that topic at the page and reference held
// there, so a later call resumes where the last one stopped. From then on each step comes from a
// topic command or from the index, until one of them says Close.
void HelpViewer::Process() {
    lastCommand = CmdNone;
    if (!file_.isOpen()) {
        GotError(kHelpStatusNotOpen);
        lastCommand = CmdQuit;
        return;
    }
    Step step = Step::Stay;
    if (place_.topic == 0) {
        step = runIndex();
    } else if (!showTopic(place_)) {
        step = Step::Close;
    }
    while (step != Step::Close) {
        if (step == Step::Index) {
            // The topic is recorded before the index opens, so that Alt-F1 in the index finds it
            // on top of the history and returns to it.
            pushHistory();
            step = runIndex();
            continue;
        }
        GetNextCommand();
        step = topicCommand(lastCommand);
    }
}

// Reads, lays out and shows a topic at a page with a reference selected (0: the page's first).
bool HelpViewer::showTopic(const HelpPlace& place) {
    // Reading clears text_ and name_ even when it fails, while place_ and layout_ change only
    // after both reads succeed. A caller that wants to go on after a failure must therefore show
    // the old topic again.
    int status = file_.readTopic(place.topic, text_);
    if (status == 0) status = file_.topicName(place.topic, name_);
    if (status != 0) {
        GotError(static_cast<ErrorCode>(status));
        return false;
    }
    layout_ = layoutHelpTopic(text_, interior().height());
    place_ = place;
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    place_.page = std::clamp(place.page, 1, std::max(1, pageCount()));
    std::vector<int> refs = referencesOnPage();
    // A place from the history keeps its reference if that is still on the page; 0 or a number
    // from another page falls back to the first.
    bool known = std::find(refs.begin(), refs.end(), place.reference) != refs.end();
    if (!known) selectFirstOnPage();
    inIndex_ = false;
    Select();
    setFrameTexts();
    DrawContents();
    return true;
}

// Turns a command into a step for the loop in Process(). Movements are carried out here and stay;
// only closing, the index, following, going back and the mouse can yield another step.
HelpViewer::Step HelpViewer::topicCommand(Command command) {
    switch (command) {
    case CmdQuit:
    case CmdError:
        return Step::Close;
    case CmdHelpNextRef:
    case CmdRight:
        stepReference(1);
        break;
    case CmdHelpPrevRef:
    case CmdLeft:
        stepReference(-1);
        break;
    case CmdDown:
    case CmdScrollDown:
        moveAcrossRows(true);
        break;
    case CmdUp:
    case CmdScrollUp:
        moveAcrossRows(false);
        break;
    case CmdPageUp:
        // May ask for page 0, or below for one past the last; toPage() ignores both.
        toPage(place_.page - 1);
        break;
    case CmdPageDown:
        toPage(place_.page + 1);
        break;
    case CmdLineStart:
    case CmdTextStart:
        toPage(1);
        break;
    case CmdLineEnd:
    case CmdTextEnd:
        toPage(pageCount());
        break;
    case CmdNewLine:
        return follow();
    case CmdHelpIndex:
        return Step::Index;
    case CmdHelpBack:
        return back();
    case CmdMouse:
        return mouseCommand();
    default:
        break; // bound without effect here
    }
    return Step::Stay;
}

// ---- Cross-references -----------------------------------------------------------------------

std::vector<int> HelpViewer::referencesOnPage() const {
    std::vector<int> refs;
    // References are numbered from 1, index + 1, which leaves 0 free to mean none. The list keeps
    // text order, which moveAcrossRows() depends on.
    for (std::size_t i = 0; i < layout_.references.size(); ++i)
        if (layout_.references[i].page == place_.page) refs.push_back(static_cast<int>(i) + 1);
    return refs;
}

void HelpViewer::selectFirstOnPage() {
    std::vector<int> refs = referencesOnPage();
    place_.reference = refs.empty() ? 0 : refs.front();
}

void HelpViewer::toPage(int page) {
    if (page < 1 || page > pageCount() || page == place_.page) return;
    place_.page = page;
    selectFirstOnPage();
    setFrameTexts();
    DrawContents();
}

void HelpViewer::stepReference(int delta) {
    std::vector<int> refs = referencesOnPage();
    if (refs.empty()) return;
    auto at = std::find(refs.begin(), refs.end(), place_.reference);
    int i = at == refs.end() ? 0 : static_cast<int>(at - refs.begin());
    int n = static_cast<int>(refs.size());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. With references 4, 5, 6 and 4 selected, a step of -1 gives (-1 + 3) % 3 = 2, which is
    // 6.
    place_.reference = refs[static_cast<std::size_t>(((i + delta) % n + n) % n)];
    DrawContents();
}

// Down: the reference on the next row that has one (cyclic), the first at or right of the
// current column, else that row's last. Up mirrors it.
void HelpViewer::moveAcrossRows(bool down) {
    std::vector<int> refs = referencesOnPage();
    if (refs.empty()) return;
    const HelpReference* current =
        place_.reference > 0 ? &layout_.references[static_cast<std::size_t>(place_.reference - 1)]
                             : nullptr;
    // With nothing selected the start is just outside the window, so down reaches the first row
    // with a reference and up the last.
    int row = current ? current->row : (down ? 0 : interior().height() + 1);
    int column = current ? current->column : 1;
    std::vector<int> rows;
    for (int r : refs)
        rows.push_back(layout_.references[static_cast<std::size_t>(r - 1)].row);
    // Several references may share a row; sorted and without repeats, the rows can be searched by
    // halving and a neighbour is truly another row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int target = 0;
    if (down) {
        // With rows 2, 5 and 9, down from 5 gives 9 and down from 9 wraps to 2.
        auto next = std::upper_bound(rows.begin(), rows.end(), row);
        target = next == rows.end() ? rows.front() : *next;
    } else {
        // Finds the first row not above the current one, so the one before it is the row wanted:
        // from 5 that is 2, and from 2 it wraps to 9.
        auto prev = std::lower_bound(rows.begin(), rows.end(), row);
        target = prev == rows.begin() ? rows.back() : *(prev - 1);
    }
    int chosen = 0;
    // Within a row the references come from left to right. For columns 5, 20 and 40 and a current
    // column of 30, down takes 40 and up takes 20; from column 50 down runs through all three and
    // keeps 40, the row's last.
    for (int r : refs) {
        const HelpReference& ref = layout_.references[static_cast<std::size_t>(r - 1)];
        if (ref.row != target) continue;
        if (down) {
            if (chosen == 0 || ref.column < column) chosen = r; // that row's last, unless
            if (ref.column >= column) {                         // one stands at or right
                chosen = r;
                break;
            }
        } else if (ref.column <= column) {
            chosen = r; // the nearest at or left of the column
        } else if (chosen == 0) {
            chosen = r; // that row's first
            break;
        }
    }
    // Not 0, because the target row was taken from these same references.
    place_.reference = chosen;
    DrawContents();
}

HelpViewer::Step HelpViewer::follow() {
    if (place_.reference == 0) return Step::Stay;
    std::uint16_t target =
        layout_.references[static_cast<std::size_t>(place_.reference - 1)].target;
    if (target == 0) return Step::Index;
    // Checked before anything is recorded, so a bad target leaves the topic and the history as
    // they are.
    if (target > file_.header().topicCount) {
        GotError(kHelpStatusNoTopic);
        return Step::Stay;
    }
    HelpPlace from = place_;
    pushHistory();
    // On failure the entry just pushed is taken off again and the former topic is read anew, since
    // its text is gone; if that fails as well, the help closes.
    if (!showTopic({target, 1, 0})) {
        history_.pop_back();
        return showTopic(from) ? Step::Stay : Step::Close;
    }
    return Step::Stay;
}

HelpViewer::Step HelpViewer::back() {
    if (history_.empty()) return Step::Stay;
    // Copied before the pop, as showTopic() takes a reference and the entry is about to go. The
    // topic being left is not recorded, so there is no way forward again.
    HelpPlace to = history_.back();
    history_.pop_back();
    return showTopic(to) ? Step::Stay : Step::Close;
}

void HelpViewer::pushHistory() {
    // Topic 0 stands for the index, which is not a place to go back to.
    if (place_.topic == 0) return;
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
    history_.push_back(place_);
}

// ---- The Topic Index ------------------------------------------------------------------------

// Shows the index over the viewer's window until an entry is chosen (its topic is shown), Alt-F1
// (back to the topic shown before) or Esc (the help closes).
HelpViewer::Step HelpViewer::runIndex() {
    // entryText refers to these tables, so they must outlive the list; being declared first, they
    // are destroyed after it.
    HelpTables tables;
    int status = file_.readTables(tables);
    if (status != 0) {
        GotError(static_cast<ErrorCode>(status));
        return Step::Close;
    }
    auto entryText = [&tables](std::uint16_t i, ItemPurpose) {
        // Items count from 1. An entry whose topic is 0 or beyond the name offsets gets
        // kHelpNoName and shows as an empty line instead of reading outside the table.
        std::uint16_t topic = tables.index[i - 1u];
        std::uint16_t offset = topic >= 1 && topic <= tables.nameOffsets.size()
                                   ? tables.nameOffsets[topic - 1u]
                                   : kHelpNoName;
        return PickItem{kItemNormal, decodeHelpName(tables.names, offset)};
    };
    PickList list(screen(), interior(), colours(), kWinFramed | kWinClear,
                  kPickDefaultOptions & ~poShrinkHeight, file_.header().indexWidth + 4,
                  static_cast<std::uint16_t>(tables.index.size()), PickLayout::Column, entryText);
    list.SetPads(2, 2);
    list.frame().AddHeader(" Topic Index ", headerTopCentre);
    list.SetMoreIndicator(" \xB3\xB3 For More ");
    list.SetErrorProc(errorProc);
    list.commandProcessor->AddKey(kCmdIndexBack, 1, kKeyAltF1);
    if (mouse_) list.commandProcessor->SetCpOptions(cpMouse);
    inIndex_ = true;
    for (;;) {
        list.Process();
        if (list.exitCommand == CmdNewLine) {
            // The choice is a position in the index, not a topic number, so it goes through the
            // table.
            std::uint16_t topic = tables.index[list.GetChoice() - 1u];
            list.Erase();
            // The index may name a topic the file does not have. The list was erased already, so
            // it is selected again and run for another choice.
            if (topic == 0 || topic > file_.header().topicCount) {
                GotError(kHelpStatusNoTopic);
                list.Select();
                continue;
            }
            return showTopic({topic, 1, 0}) ? Step::Stay : Step::Close;
        }
        if (list.exitCommand == kCmdIndexBack) {
            if (history_.empty()) continue; // nowhere to go back to
            list.Erase();
            // Goes to the topic Process() recorded when the index was opened from it.
            return back();
        }
        // Esc and every other way out of the list end the help.
        list.Erase();
        return Step::Close;
    }
}

} // namespace brask
