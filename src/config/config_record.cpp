// The options record: defaults, options files, and the editor settings of a window.
#include "config/config_record.h"

#include "config/home_directory.h"

#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "platform/safe_save.h"

#include <algorithm>
#include <cstring>

namespace brask {

ConfigRecord& liveConfigRecord() {
    static ConfigRecord record = [] {
        ConfigRecord r{};
        setConfigDefaults(r);
        return r;
    }();
    return record;
}

void setConfigDefaults(ConfigRecord& record) {
    record = ConfigRecord{};
    record.formatByte = kEditorFormatByte;
    record.defaultExt.set("PAS");
    record.extendedLines = 0;
    record.smartTabs = 0;
    record.wordWrap = 0;
    record.makeBackups = 1;
    record.rightMargin = 70;
    record.tabSize = 5;
    record.configFileName.set(kDefaultConfigFileName);
}

std::string configRecordBytes(const ConfigRecord& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

void configRecordFromBytes(std::string_view bytes683, ConfigRecord& record) {
    record = ConfigRecord{};
    std::memcpy(&record, bytes683.data(), std::min(bytes683.size(), sizeof record));
}

int readConfigFile(const std::string& path, ConfigRecord& record) {
    FileInfo info;
    if (int error = getFileInfo(path, info)) return error;
    if (!info.isRegular) return dosAccessDenied;
    std::string bytes;
    std::int64_t fileSize = 0;
    if (int error = readFileBytes(path, bytes, fileSize, kConfigRecordSize)) return error;
    if (bytes.size() < kConfigRecordSize) return kConfigFileTooShort;
    configRecordFromBytes(bytes, record);
    return dosOk;
}

int writeConfigFile(const std::string& path, const ConfigRecord& record) {
    return safeSave(path, configRecordBytes(record));
}

namespace {

bool holdsDirectory(std::string_view name) {
    return name.find('/') != std::string_view::npos;
}

} // namespace

bool loadConfigAtStart(ConfigRecord& record) {
    std::string name(record.configFileName.view());
    if (name.empty()) return false;
    // A project may keep its own options file in the directory it is worked in; without one
    // there, the file in the home directory counts. A name with a directory is read as it stands.
    if (readConfigFile(name, record) == dosOk) return true;
    // Only a regular file counts as there: a directory of that name is passed over, so that the
    // home directory's file is read (and not replaced at shutdown by the defaults).
    FileInfo info;
    if (holdsDirectory(name) || (getFileInfo(name, info) == dosOk && info.isRegular)) return false;
    std::string home = homeDirectoryFor(record);
    if (home.empty()) return false;
    return readConfigFile(joinPath(home, name), record) == dosOk;
}

std::string shutdownConfigPath(const ConfigRecord& record) {
    std::string_view name = record.configFileName.view();
    if (holdsDirectory(name)) return std::string(name);
    return homeFileFor(record, name);
}

int saveConfigAtShutdown(const ConfigRecord& record) {
    if (record.configFileName.empty()) return dosFileNotFound;
    // An options file found at start-up under another case (brask.cnf for BRASK.CNF) is the one
    // written back, so that no second file appears beside it.
    std::string path = shutdownConfigPath(record);
    std::string existing;
    if (findExistingName(path, existing)) path = existing;
    const std::string bytes = configRecordBytes(record);
    if (fileHoldsBytes(path, bytes)) return dosOk; // unchanged: nothing to make or write
    if (!holdsDirectory(record.configFileName.view())) {
        if (int error = prepareHomeDirectoryFor(record)) return error;
    }
    return safeSave(path, bytes);
}

EditorSettings applyEditorOptions(const ConfigRecord& record) {
    EditorSettings s;
    s.smartTabs = storedOn(record.smartTabs);
    s.wordWrap = storedOn(record.wordWrap);
    s.makeBackups = storedOn(record.makeBackups);
    s.tabSize = record.tabSize;
    s.rightMargin = record.rightMargin;
    return s;
}

namespace {

std::uint8_t byteValue(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// A stored boolean keeps its byte while its meaning stays the same, so a record that went
// through a window unchanged is written back exactly as it was read.
void storeBool(std::uint8_t& field, bool on) {
    if (storedOn(field) != on) field = storedBool(on);
}

} // namespace

void captureEditorOptions(const EditorSettings& settings, ConfigRecord& record) {
    storeBool(record.smartTabs, settings.smartTabs);
    record.tabSize = byteValue(settings.tabSize);
    storeBool(record.makeBackups, settings.makeBackups);
    record.rightMargin = byteValue(settings.rightMargin);
    storeBool(record.wordWrap, settings.wordWrap);
}

} // namespace brask
