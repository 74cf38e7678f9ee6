// The settings block inside the editor's own program file: 665 bytes of initialised data that
// begin with a marker, so that the program can find them in its file and store the current
// values there at shutdown. The running program sees the stored values as its initial data.
#pragma once

#include "config/config_record.h"
#include "config/stored_string.h"
#include "screen/attributes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brask {

inline constexpr std::size_t kWidgetColourCount = 31;
inline constexpr std::size_t kElementColourCount = 18;
inline constexpr std::size_t kElementMonoCount = 20;

struct ExeConfigBlock {
    StoredString<5> blockMarker;          // length 5 and the marker letters; never changed
    StoredString<90> savedConfigFileName; // configFileName at the last shutdown
    StoredString<90> lastFileName;        // the file to open when the command line names none
    StoredString<90> savedHomeDir;        // homeDir at the last shutdown; where the program is
    std::uint8_t mouseEnabled;            // boolean
    StoredString<90> externalProgram1;    // command lines of the three external programs
    StoredString<90> externalProgram2;
    StoredString<90> externalProgram3;
    std::uint8_t firstStartState;  // 0 never started, 1 first start under way, 2 done
    ColourSet widgetColours;       // the widget colour set: 31 pairs
    StoredString<10> colourMarker; // fixed label in front of the editor's own colours
    std::uint8_t elementColours[kElementColourCount];
    std::uint8_t elementMono[kElementMonoCount];
};

inline constexpr std::size_t kExeConfigBlockSize = 665;
static_assert(sizeof(ExeConfigBlock) == kExeConfigBlockSize);
static_assert(alignof(ExeConfigBlock) == 1);
static_assert(sizeof(ColourSet) == 2 * kWidgetColourCount);
static_assert(offsetof(ExeConfigBlock, savedConfigFileName) == 6);
static_assert(offsetof(ExeConfigBlock, lastFileName) == 97);
static_assert(offsetof(ExeConfigBlock, savedHomeDir) == 188);
static_assert(offsetof(ExeConfigBlock, mouseEnabled) == 279);
static_assert(offsetof(ExeConfigBlock, externalProgram1) == 280);
static_assert(offsetof(ExeConfigBlock, externalProgram2) == 371);
static_assert(offsetof(ExeConfigBlock, externalProgram3) == 462);
static_assert(offsetof(ExeConfigBlock, firstStartState) == 553);
static_assert(offsetof(ExeConfigBlock, widgetColours) == 554);
static_assert(offsetof(ExeConfigBlock, colourMarker) == 616);
static_assert(offsetof(ExeConfigBlock, elementColours) == 627);
static_assert(offsetof(ExeConfigBlock, elementMono) == 645);

inline constexpr std::uint8_t kFirstStartNever = 0;
inline constexpr std::uint8_t kFirstStartUnderWay = 1;
inline constexpr std::uint8_t kFirstStartDone = 2;

// The block of this program, as stored in its file. There is exactly one.
ExeConfigBlock& liveExeConfigBlock();

// The program file: the running executable as the system names it (/proc/self/exe), wherever
// the program was started from. Empty when the system does not say.
const std::string& runningProgramFile();

// The file that keeps the block for one user when the program file is not theirs to write (a
// shared install): BRASK.SET in the per-user directory.
inline constexpr std::string_view kPerUserBlockFileName = "BRASK.SET";
std::string perUserBlockFile();

// True when the program file exists but this user may not replace it (the file or its directory
// is not writable, or the file has no write permission bit at all): the block is then kept in
// perUserBlockFile. A missing program file stores nothing anywhere.
bool blockKeptPerUser(const std::string& programFile);

// A stored block is taken only when it is exactly one block with both of its labels in place.
bool blockFromBytes(std::string_view bytes, ExeConfigBlock& block);

// Start-up: the colour entries of widget pairs 0 and 2 take the effective attributes (colour or
// monochrome, as the screen is) of element pairs 0 and 1.
void copyElementColoursToWidgets(ExeConfigBlock& block, bool colourScreen);

inline constexpr std::string_view kFirstStartDocument = "BRASK2.DOC";

// Start-up: advances the first-start state (0 becomes 1; 1 becomes 2, and then lastFileName
// becomes BRASK2.DOC when `documentExists`). Returns true on the first start, when the command
// line is not to be consulted.
bool takeFirstStart(ExeConfigBlock& block, bool documentExists);

// Remembers the file of the active window as lastFileName. A name longer than the field holds
// is not stored (a cut path would open another file next time): false, and the old name stays.
bool rememberLastFile(ExeConfigBlock& block, std::string_view name);

// True for the running program's own block with its own program file: the block the loader
// mapped from that file.
bool isImageBlock(const ExeConfigBlock& block, const std::string& programFile);

// atStart: when the program file holds the block, configFileName and homeDir of the record are
// taken from savedConfigFileName and savedHomeDir (a value too long for the record is not taken
// over, since a cut path names another file). The running program's own block (isImageBlock) is
// in its file by construction, so the file is not read for it. At shutdown: the record's two
// names go into the block and the whole block replaces the one in the program file, unless the
// file holds those bytes already (for the running program: the block as it was at start-up), so
// that an unchanged block leaves the program file untouched and is not searched for. When the
// user may not write the program file, the per-user block file stands in for it: read at
// start-up in place of the block in memory when it holds a whole block, written at shutdown with
// the safe save when its bytes change. Every failure is silent; the result (0, a DOS error or
// the status of the block file) is for tests.
int syncConfigBlock(bool atStart, ConfigRecord& record, ExeConfigBlock& block,
                    const std::string& programFile);
int syncConfigBlock(bool atStart);

} // namespace brask
