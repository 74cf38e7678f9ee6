// The help viewer: one window over the open help file with two faces, the paged view of a topic
// (highlighting, cross-references that can be selected and followed, the page indicator) and the
// Topic Index as a pick list, with a history of visited topics that Alt-F1 goes back through.
// It lives from start-up to the end of the program; each help request runs it until Esc.
#pragma once

#include "help/help_file.h"
#include "help/help_layout.h"
#include "ui/command_processor.h"
#include "ui/command_window.h"
#include "ui/key_table.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace brask {

// Error source number of the help viewer, passed to error and help procedures.
constexpr std::uint8_t kSourceHelpViewer = 9;

// The viewer's own commands besides the shared ones.
constexpr Command CmdHelpBack = 55;    // Alt-F1
constexpr Command CmdHelpIndex = 56;   // F1
constexpr Command CmdHelpNextRef = 57; // Tab
constexpr Command CmdHelpPrevRef = 58; // Shift-Tab

constexpr std::size_t kHelpKeyTableCapacity = 200;
KeyTable makeHelpKeyTable();

// The window: interior columns 15 to 65, rows 7 to 20.
inline constexpr WindowRect kHelpWindowInterior{15, 7, 65, 20};

// The help file wanted first in the current directory, then beside the program, then in the
// share/brask directory of an installed program, then in each directory of PATH.
inline constexpr const char* kHelpFileName = "BRASK.HLP";
struct HelpSearchPlaces {
    std::string programPath; // the running program's file
    std::string pathVariable;
};
// The file found, or an empty string.
std::string findHelpFile(const HelpSearchPlaces& places);

struct HelpPlace {
    std::uint16_t topic = 0;
    int page = 1;
    int reference = 0; // 1-based on the page's topic, 0 = none
};

class HelpViewer : public CommandWindow {
public:
    HelpViewer(Screen& screen, const ColourSet& colours);
    ~HelpViewer() override;

    // Sets the viewer up (again): releases the previous file, then looks for the help file and
    // opens it; when none is found the built-in copy is used. 0, or the status number of the file
    // found (2, 8, 8220, a DOS error). mouse: enable the mouse for the viewer's keys.
    int Setup(const HelpSearchPlaces& places, std::span<const std::uint8_t> builtIn, bool mouse);
    // Sets the viewer up over a file's bytes (tests, and the built-in copy).
    int SetupFromBytes(std::span<const std::uint8_t> bytes, bool mouse);
    const HelpFile& file() const { return file_; }
    // Where the help came from: the file's path, or empty for the built-in copy.
    const std::string& source() const { return file_.path(); }

    // The help procedure: 0 does nothing; a number above the topic count reports 18221 and
    // shows nothing; any other makes that topic current at page 1 and runs the viewer until it
    // is closed, then removes the window.
    void showHelpTopic(std::uint16_t number);
    // Runs the viewer at its current topic (the index when there is none).
    void Process() override;
    void DrawContents() override;

    // The state the viewer keeps between requests.
    const HelpPlace& place() const { return place_; }
    const std::vector<HelpPlace>& history() const { return history_; }
    const HelpTopicLayout& layout() const { return layout_; }
    const std::string& topicName() const { return name_; }
    int pageCount() const { return static_cast<int>(layout_.pages.size()); }
    bool showingIndex() const { return inIndex_; }

    CommandProcessor& processor() { return processor_; }

private:
    enum class Step : std::uint8_t { Stay, Close, Index };
    bool showTopic(const HelpPlace& place);
    Step topicCommand(Command command);
    Step runIndex();
    void selectFirstOnPage();
    void toPage(int page);
    void moveAcrossRows(bool down);
    void stepReference(int delta);
    Step follow();
    Step back();
    Step mouseCommand();
    void setFrameTexts();
    void drawPage();
    std::uint8_t textAttr(std::uint8_t attr, bool selected) const;
    std::vector<int> referencesOnPage() const;
    int referenceLength(const HelpReference& ref) const;
    void pushHistory();
    void release(bool mouse);

    KeyTable table_;
    CommandProcessor processor_;
    HelpFile file_;
    std::vector<std::uint8_t> text_;
    HelpTopicLayout layout_;
    std::string name_;
    HelpPlace place_;
    std::vector<HelpPlace> history_;
    int nameHeader_ = 0;
    int pageHeader_ = 0;
    bool inIndex_ = false;
    bool mouse_ = false;
};

} // namespace brask
