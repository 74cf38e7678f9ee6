// SET UP: the tool names, the four error markers and the permanent parameters. Besides its
// fields the dialog offers marker presets on F2 and shows, as the markers are typed, what they
// make of the last compile's screen rows (or, before any compile, of a message row of the chosen
// preset's tool): how many rows they keep and the line number read from the first.
#include "shell/marker_test.h"
#include "shell/setup_dialogs.h"

#include "config/marker_presets.h"
#include "shell/app_context.h"
#include "ui/key_table.h"

namespace brask {

namespace {

constexpr Command CmdMarkerPreset = 220;
constexpr int kPresetRow = 8, kPresetColumn = 33;
constexpr int kTestRow = 13, kTestColumn = 3, kTestWidth = 74;
constexpr int kFirstMarkerField = 2, kLastMarkerField = 5;

struct SetUpState {
    AppContext& app;
    int preset; // the preset chosen last, -1 for none
};

void drawFixedTexts(AppContext& app) {
    struct Text {
        int row, column;
        std::string_view text;
    };
    static constexpr Text kTexts[] = {
        {7, 39, "<- Don't need an EXTension"},
        {9, 33, "<- Msg used by product to signify an error"},
        {10, 33, "<- Same as above, if more than 1 needed"},
        {11, 33, "<- Used by product to show error line number"},
        {12, 33, "<- Same as above, if more than 1 needed"},
        {14, 3, "Perminent Parameters"},
        {16, 3, "^Perminent Parameters are ALWAYS sent to the Assembler/Compiler"},
        {18, 32, "<- Name of LINKER you wish to use"},
        {19, 32, "<- Name of EXTERNAL DEBUGGER you wish to use"},
        {21, 18, " Refer to the documentation for more details "},
    };
    for (const Text& t : kTexts)
        drawDialogText(app, t.text, t.row, t.column);
}

void drawPresetName(SetUpState& s) {
    std::string text = "<- F2 Presets: ";
    text += s.preset >= 0 ? markerPresets()[static_cast<std::size_t>(s.preset)].name : "none";
    text.resize(44, ' ');
    drawDialogText(s.app, text, kPresetRow, kPresetColumn);
}

void drawMarkerTest(SetUpState& s, const ConfigRecord& markers) {
    const MarkerPreset* sample =
        s.preset >= 0 ? &markerPresets()[static_cast<std::size_t>(s.preset)] : nullptr;
    std::string text = markerTestLine(markers, s.app.lastCaptureRows, sample);
    text.resize(kTestWidth, ' ');
    drawDialogText(s.app, text, kTestRow, kTestColumn);
}

// The record's markers with the one being typed in place of its stored value.
ConfigRecord markersWhileTyping(const ConfigRecord& config, int field, const std::string& text) {
    ConfigRecord markers = config;
    StoredString<5>* edited[] = {&markers.beginErrorFlag1, &markers.beginErrorFlag2,
                                 &markers.errorLineFlag1, &markers.errorLineFlag2};
    edited[field - kFirstMarkerField]->set(text);
    return markers;
}

void choosePreset(SetUpState& s, FieldDialog& dialog) {
    s.preset = nextMarkerPreset(s.preset);
    applyMarkerPreset(markerPresets()[static_cast<std::size_t>(s.preset)], s.app.config);
    for (int f = kFirstMarkerField; f <= kLastMarkerField; ++f)
        drawDialogField(s.app, dialog.fields[static_cast<std::size_t>(f - 1)]);
    drawPresetName(s);
    drawMarkerTest(s, s.app.config);
}

} // namespace

void SetUpDialog(AppContext& app) {
    ConfigRecord& c = app.config;
    SetUpState state{app, matchingMarkerPreset(c)};
    KeyTable presetKey({3, 0, 0x3C, CmdMarkerPreset, 0}, 8); // F2
    FieldDialog dialog;
    dialog.interior = {2, 6, 77, 20};
    dialog.title = " SET UP BRASK \xB3 <ESC> To Exit ";
    dialog.extraKeys = &presetKey;
    dialog.fields = {
        storedField("Assembler/Compiler Name : ", 7, 3, 8, 8, c.assemblerName),
        storedField("Begin Error Flag 1 : ", 9, 3, 5, 5, c.beginErrorFlag1),
        storedField("Begin Error Flag 2 : ", 10, 3, 5, 5, c.beginErrorFlag2),
        storedField("Error Line Flag  1 : ", 11, 3, 5, 5, c.errorLineFlag1),
        storedField("Error Line Flag  2 : ", 12, 3, 5, 5, c.errorLineFlag2),
        storedField("", 15, 3, 71, 71, c.permanentParams),
        storedField("Linker Name   : ", 18, 3, 12, 12, c.linkerName),
        storedField("Debugger Name : ", 19, 3, 12, 12, c.debuggerName),
    };
    dialog.drawTexts = [&state] {
        drawFixedTexts(state.app);
        drawPresetName(state);
        drawMarkerTest(state, state.app.config);
    };
    dialog.afterEdit = [&state, &dialog](int, Command exit) {
        if (exit == CmdMarkerPreset)
            choosePreset(state, dialog);
        else
            drawMarkerTest(state, state.app.config); // Esc may have put the old marker back
    };
    dialog.editing = [&state](int field, const std::string& text) {
        if (field < kFirstMarkerField || field > kLastMarkerField) return;
        drawMarkerTest(state, markersWhileTyping(state.app.config, field, text));
    };
    runFieldDialog(app, dialog);
}

} // namespace brask
