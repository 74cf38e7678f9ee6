// Position markers 0..9 and the last position: setting a marker at the cursor (or clearing it
// when it is already there), showing or hiding the set markers, and jumping to a marker or to
// the position the cursor had before the last command that changed lines.
#include "editor/commands_support.h"

namespace brask {

namespace {

void setMarker(TextEditor& e, int n) {
    TextPos& marker = e.markers[static_cast<std::size_t>(n)];
    std::uint16_t bit = static_cast<std::uint16_t>(1u << n);
    if ((e.markersSet & bit) && marker == e.CursorPos()) {
        marker = TextPos{};
        e.markersSet = static_cast<std::uint16_t>(e.markersSet & ~bit);
    } else {
        marker = e.CursorPos();
        e.markersSet = static_cast<std::uint16_t>(e.markersSet | bit);
        e.options |= efShowMarkers;
    }
    e.redrawAll = true;
}

void toggleMarkers(TextEditor& e) {
    e.options ^= efShowMarkers;
    if (e.markersSet != 0) e.redrawAll = true;
}

} // namespace

bool doMarkerCommand(TextEditor& e, Command command) {
    if (command >= CmdSetMarker0 && command <= CmdSetMarker9)
        setMarker(e, command - CmdSetMarker0);
    else if (command >= CmdJumpMarker0 && command <= CmdJumpMarker9)
        e.JumpToPosition(e.markers[static_cast<std::size_t>(command - CmdJumpMarker0)]);
    else if (command == CmdToggleMarkers)
        toggleMarkers(e);
    else if (command == CmdJumpLastPosition)
        e.JumpToPosition(e.lastPosition);
    else
        return false;
    return true;
}

} // namespace brask
