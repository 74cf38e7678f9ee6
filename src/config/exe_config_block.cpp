// The settings block as initialised data of the program, and its synchronisation with the
// program file at start-up and shutdown.
#include "config/exe_config_block.h"

#include "config/exe_block_file.h"
#include "config/home_directory.h"
#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "platform/safe_save.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brask {

namespace {

// The marker is written letter by letter and only ever read from the block itself, so its byte
// run occurs once in the program file: here, at the start of the block.
constexpr StoredString<5> blockMarkerValue() {
    StoredString<5> s{};
    s.length = 5;
    s.chars[0] = 'T';
    s.chars[1] = 'O';
    s.chars[2] = 'V';
    s.chars[3] = 'A';
    s.chars[4] = 'K';
    return s;
}

constexpr ExeConfigBlock deliveredBlock() {
    ExeConfigBlock b{};
    b.blockMarker = blockMarkerValue();
    b.savedConfigFileName = storedString<90>("BRASK.CNF");
    b.lastFileName = storedString<90>("NONAME");
    b.mouseEnabled = 1;
    b.externalProgram1 = storedString<90>("DIR");
    b.externalProgram2 = storedString<90>("FORMAT A:");
    b.externalProgram3 = storedString<90>("FORMAT B:");
    b.firstStartState = kFirstStartNever;
    b.widgetColours = defaultWidgetColours();
    b.colourMarker = storedString<10>("BRASKCOLOR");
    constexpr std::uint8_t colours[kElementColourCount] = {0x0E, 0x0E, 0x1F, 0x60, 0x5E, 0x17,
                                                           0x70, 0x4E, 0x7E, 0x78, 0x70, 0x70,
                                                           0x71, 0x4F, 0x4E, 0x6F, 0x1F, 0x0C};
    constexpr std::uint8_t mono[kElementMonoCount] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70,
                                                      0x07, 0x07, 0x70, 0x70, 0x70, 0x70, 0x70,
                                                      0x70, 0x70, 0x70, 0x07, 0x70, 0x07};
    for (std::size_t i = 0; i < kElementColourCount; ++i)
        b.elementColours[i] = colours[i];
    for (std::size_t i = 0; i < kElementMonoCount; ++i)
        b.elementMono[i] = mono[i];
    return b;
}

// Initialised, writable data: the loader maps these bytes straight from the program file, so
// what the last shutdown stored is what the program starts with. `used` keeps the compiler from
// dropping or folding it.
[[gnu::used]] constinit ExeConfigBlock exeConfigBlock = deliveredBlock();

std::string readProgramFile() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string_view path(buf, static_cast<std::size_t>(n));
    // A program file replaced while it runs is shown with this suffix.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) path.remove_suffix(deleted.size());
    return std::string(path);
}

// The program file's block is replaced only when the bytes at the marker really are a block:
// the whole block lies inside the file and its colour label stands where it belongs. A file
// that merely holds the marker bytes elsewhere is left alone.
bool looksLikeBlock(ExeBlockFile& file, std::uint32_t position, const ExeConfigBlock& block) {
    StoredString<10> label{};
    if (!file.readAt(position + offsetof(ExeConfigBlock, colourMarker), &label, sizeof label))
        return false;
    return label.view() == block.colourMarker.view();
}

void takeOverNames(const ExeConfigBlock& block, ConfigRecord& record) {
    record.configFileName.setWhole(block.savedConfigFileName.view());
    record.homeDir.setWhole(block.savedHomeDir.view());
}

void storeNames(const ConfigRecord& record, ExeConfigBlock& block) {
    block.savedConfigFileName.setWhole(record.configFileName.view());
    block.savedHomeDir.setWhole(record.homeDir.view());
}

bool sameBlock(const ExeConfigBlock& a, const ExeConfigBlock& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The block of the running program as its file holds it: the data the loader mapped from that
// file, copied at the first use of the block, before anything can change it. (A copy made at run
// time: the marker's bytes stay once in the program file.)
const ExeConfigBlock& blockAsLoaded() {
    static const ExeConfigBlock loaded = exeConfigBlock;
    return loaded;
}

} // namespace

ExeConfigBlock& liveExeConfigBlock() {
    blockAsLoaded();
    return exeConfigBlock;
}

const std::string& runningProgramFile() {
    static const std::string file = readProgramFile();
    return file;
}

std::string perUserBlockFile() {
    std::string dir = perUserDirectory();
    if (dir.empty()) return {};
    return joinPath(dir, kPerUserBlockFileName);
}

bool blockKeptPerUser(const std::string& programFile) {
    struct stat st;
    if (programFile.empty() || ::stat(programFile.c_str(), &st) != 0) return false;
    if ((st.st_mode & 0222) == 0) return true;
    // The new file is renamed over the old one, so its directory must take a new name too.
    std::string_view part = directoryPart(programFile);
    std::string dir(part.empty() ? std::string_view(".") : part);
    return ::access(programFile.c_str(), W_OK) != 0 || ::access(dir.c_str(), W_OK | X_OK) != 0;
}

bool blockFromBytes(std::string_view bytes, ExeConfigBlock& block) {
    if (bytes.size() != sizeof(ExeConfigBlock)) return false;
    ExeConfigBlock stored;
    std::memcpy(&stored, bytes.data(), sizeof stored);
    if (std::memcmp(&stored.blockMarker, &block.blockMarker, sizeof stored.blockMarker) != 0)
        return false;
    if (std::memcmp(&stored.colourMarker, &block.colourMarker, sizeof stored.colourMarker) != 0)
        return false;
    block = stored;
    return true;
}

void copyElementColoursToWidgets(ExeConfigBlock& block, bool colourScreen) {
    block.widgetColours[0].colour = colourScreen ? block.elementColours[0] : block.elementMono[0];
    block.widgetColours[2].colour = colourScreen ? block.elementColours[1] : block.elementMono[1];
}

bool takeFirstStart(ExeConfigBlock& block, bool documentExists) {
    if (block.firstStartState == kFirstStartNever) block.firstStartState = kFirstStartUnderWay;
    if (block.firstStartState != kFirstStartUnderWay) return false;
    if (documentExists) block.lastFileName.set(kFirstStartDocument);
    block.firstStartState = kFirstStartDone;
    return true;
}

bool rememberLastFile(ExeConfigBlock& block, std::string_view name) {
    return block.lastFileName.setWhole(name);
}

namespace {

// The block of a user who may not write the program file. At start-up a whole stored block
// replaces the one in memory and its names are taken over; true when that happened. At shutdown
// the block is written there; true when it was.
bool readPerUserBlock(ConfigRecord& record, ExeConfigBlock& block) {
    std::string file = perUserBlockFile();
    std::string bytes;
    std::int64_t size = 0;
    if (file.empty() || readFileBytes(file, bytes, size, sizeof(ExeConfigBlock) + 1) != dosOk)
        return false;
    if (!blockFromBytes(bytes, block)) return false;
    takeOverNames(block, record);
    return true;
}

int writePerUserBlock(const ConfigRecord& record, ExeConfigBlock& block) {
    storeNames(record, block);
    if (int error = makePerUserDirectory()) return error;
    return saveIfChanged(perUserBlockFile(),
                         std::string_view(reinterpret_cast<const char*>(&block), sizeof block));
}

// The block is written over the one at the marker unless the bytes there are the same.
void writeBlockAt(ExeBlockFile& file, const ExeConfigBlock& block) {
    const std::uint32_t at = file.foundPosition();
    if (!looksLikeBlock(file, at, block)) return;
    ExeConfigBlock stored;
    if (file.readAt(at, &stored, sizeof stored) && sameBlock(stored, block)) return;
    file.writeAt(at, &block, sizeof block);
}

} // namespace

bool isImageBlock(const ExeConfigBlock& block, const std::string& programFile) {
    return &block == &exeConfigBlock && !programFile.empty() && programFile == runningProgramFile();
}

int syncConfigBlock(bool atStart, ConfigRecord& record, ExeConfigBlock& block,
                    const std::string& programFile) {
    if (blockKeptPerUser(programFile)) {
        if (!atStart) return writePerUserBlock(record, block);
        if (readPerUserBlock(record, block)) return dosOk;
    }
    const bool image = isImageBlock(block, programFile);
    if (atStart && image) {
        // The running program's own block is its file's block: nothing to search for.
        takeOverNames(block, record);
        return dosOk;
    }
    if (!atStart) {
        storeNames(record, block);
        if (image && sameBlock(blockAsLoaded(), block)) return dosOk;
    }
    constexpr std::uint16_t kSearchBuffer = 4096;
    ExeBlockFile file;
    if (int error = file.open(programFile, BlockFileTime::system, kSearchBuffer)) return error;
    if (file.findMarker(&block.blockMarker, sizeof block.blockMarker, 0)) {
        if (atStart)
            takeOverNames(block, record);
        else
            writeBlockAt(file, block);
    }
    return file.close();
}

int syncConfigBlock(bool atStart) {
    return syncConfigBlock(atStart, liveConfigRecord(), liveExeConfigBlock(), runningProgramFile());
}

} // namespace brask
