// The options record: the 683 bytes that describe the user's language tools and the editor's
// default options, and that are, unchanged, the whole content of an options file (.CNF). This
// file holds the layout, the defaults, the reading and writing of options files and the mapping
// of the editor options to and from an editor window's settings.
#pragma once

#include "config/stored_string.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

// Every field is bytes, so the layout is packed and byte order does not arise; the offsets are
// checked below.
struct ConfigRecord {
    std::uint8_t formatByte;         // 55 from the editor's defaults, 0 from the installer
    StoredString<3> defaultExt;      // without the dot
    StoredString<5> beginErrorFlag1; // marks a line of tool output as an error message
    StoredString<5> beginErrorFlag2;
    StoredString<5> errorLineFlag1; // stands next to the source line number in a message
    StoredString<5> errorLineFlag2; // holding "/B": the number stands before it
    std::uint8_t extendedLines;     // boolean: 43/50-line mode was last chosen
    std::uint8_t smartTabs;         // boolean
    std::uint8_t makeBackups;       // boolean
    std::uint8_t wordWrap;          // boolean
    std::uint8_t rightMargin;
    std::uint8_t tabSize;
    StoredString<65> configFileName; // the options file this record belongs to
    StoredString<65> homeDir;        // the editor's own directory
    StoredString<65> assemblerDir;
    StoredString<65> assemblerParams;
    StoredString<65> linkerParams;
    StoredString<65> programParams;
    StoredString<65> debuggerDir;
    StoredString<65> linkerDir;
    StoredString<12> assemblerName;
    StoredString<12> debuggerName;
    StoredString<12> linkerName;
    StoredString<80> permanentParams;
};

inline constexpr std::size_t kConfigRecordSize = 683;
static_assert(sizeof(ConfigRecord) == kConfigRecordSize);
static_assert(alignof(ConfigRecord) == 1);
static_assert(offsetof(ConfigRecord, defaultExt) == 1);
static_assert(offsetof(ConfigRecord, beginErrorFlag1) == 5);
static_assert(offsetof(ConfigRecord, errorLineFlag2) == 23);
static_assert(offsetof(ConfigRecord, extendedLines) == 29);
static_assert(offsetof(ConfigRecord, tabSize) == 34);
static_assert(offsetof(ConfigRecord, configFileName) == 35);
static_assert(offsetof(ConfigRecord, homeDir) == 101);
static_assert(offsetof(ConfigRecord, assemblerDir) == 167);
static_assert(offsetof(ConfigRecord, assemblerParams) == 233);
static_assert(offsetof(ConfigRecord, linkerParams) == 299);
static_assert(offsetof(ConfigRecord, programParams) == 365);
static_assert(offsetof(ConfigRecord, debuggerDir) == 431);
static_assert(offsetof(ConfigRecord, linkerDir) == 497);
static_assert(offsetof(ConfigRecord, assemblerName) == 563);
static_assert(offsetof(ConfigRecord, debuggerName) == 576);
static_assert(offsetof(ConfigRecord, linkerName) == 589);
static_assert(offsetof(ConfigRecord, permanentParams) == 602);

inline constexpr std::uint8_t kEditorFormatByte = 55;
inline constexpr std::string_view kDefaultConfigFileName = "BRASK.CNF";

// The one live record of the editor program, owned by the configuration subsystem.
ConfigRecord& liveConfigRecord();

// All 683 bytes zero, then the editor's defaults: format 55, extension "PAS", backups on, right
// margin 70, tab size 5, options file "BRASK.CNF"; every other string empty.
void setConfigDefaults(ConfigRecord& record);

// The record as the 683 bytes of an options file, and back. Reading takes the bytes as they are:
// no field is checked (a string whose length byte is too large reads as its whole capacity).
std::string configRecordBytes(const ConfigRecord& record);
void configRecordFromBytes(std::string_view bytes683, ConfigRecord& record);

// Result codes of reading an options file besides the DOS error numbers: the file holds fewer
// than 683 bytes. Such a file is never a whole record, so it is refused and the record is left
// exactly as it was.
inline constexpr int kConfigFileTooShort = 13; // DOS "invalid data"

// Reads the first 683 bytes of an options file into the record (a longer file's rest is
// ignored). Returns 0, a DOS error number (2 for a missing file; 5 for a directory) or
// kConfigFileTooShort; on any failure the record is unchanged.
int readConfigFile(const std::string& path, ConfigRecord& record);

// Writes the record as the only content of the file, replacing it in one step so that a failed
// write leaves the old file whole. Returns 0 or a DOS error number.
int writeConfigFile(const std::string& path, const ConfigRecord& record);

// Start-up: the record is replaced by the content of the options file `configFileName`. A name
// without a directory is looked for in the current directory first, then in the home directory
// (homeDirectoryFor); a name with a directory is read as it stands. When no such file exists, or
// on any read failure, the record keeps its values. Returns whether a file was read.
bool loadConfigAtStart(ConfigRecord& record);

// The file the record is written to at shutdown: the home directory (homeDirectoryFor: `homeDir`,
// or the per-user directory when it is empty) joined with `configFileName`. A `configFileName`
// that holds a directory of its own (typed with a path when the options were written) is used as
// it stands, so the shutdown write lands in the file that start-up reads.
std::string shutdownConfigPath(const ConfigRecord& record);

// Shutdown: writes the record to shutdownConfigPath, making the per-user directory first when
// that is where it goes; a file that holds the record's bytes already is left as it is. Failures
// are silent (the result is for tests and logs only).
int saveConfigAtShutdown(const ConfigRecord& record);

// The editor options of one window as the record knows them. The shell maps these to and from
// the editor's option bits, tab size and right margin.
struct EditorSettings {
    bool smartTabs = false;
    bool wordWrap = false;
    bool makeBackups = true;
    int tabSize = 5;
    int rightMargin = 70;
    friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// The settings a new editor window gets from the record.
EditorSettings applyEditorOptions(const ConfigRecord& record);

// Copies the active window's settings back into the record (when the user asks to quit).
// Tab size and right margin are bytes in the record; values outside 0..255 are clamped.
void captureEditorOptions(const EditorSettings& settings, ConfigRecord& record);

} // namespace brask
