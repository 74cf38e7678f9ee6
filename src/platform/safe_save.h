// The safe save: every file BRASK writes goes through here, so a failed write never leaves a
// damaged file where a good one was. New bytes go to a temporary file beside the old one, are
// flushed to disk and renamed into place; the old file's permissions and owner are kept.
#pragma once

#include <string>
#include <string_view>

namespace brask {

struct SaveOptions {
    // Write to the target of a symbolic link and leave the link as it is. When off, the name
    // itself is replaced (a link there becomes a plain file).
    bool followSymlinks = true;
    // Write into the old file itself where a rename would split a hard link (more than one
    // name), where the old owner cannot be given to a new file, or where the directory cannot
    // take a new file. A failure in place puts the old bytes back. When off, always rename.
    bool keepHardLinks = true;
};

// Saves `bytes` as the whole content of `path`; returns 0 or a DOS error number, and on failure
// the old file is as it was. Devices (/dev/null, a terminal) are written directly.
int safeSave(const std::string& path, std::string_view bytes, SaveOptions options = {});

// True when `path` (symbolic links followed) is a regular file that holds exactly these bytes.
bool fileHoldsBytes(const std::string& path, std::string_view bytes);

// The safe save of a settings file that is written at every shutdown: left out when the file
// holds these bytes already, so that an unchanged file keeps its inode and times and costs no
// flush to disk. 0 then, as for a save.
int saveIfChanged(const std::string& path, std::string_view bytes);

// The backup step before a save: when the file exists, its content is copied to its backup name
// (backupName), replacing an older backup, with the file's permissions and times. The file
// itself is never moved or changed, so a failed backup or a failed save after it loses nothing.
// A missing file, a device, or a file that is its own backup name (X.BAK) needs no backup: 0.
int makeBackup(const std::string& path);

// The name a save of `path` writes to: symbolic links followed to their final target (which
// need not exist yet). Returns a DOS error number (31 for a loop of links).
int resolveSaveTarget(const std::string& path, std::string& target);

} // namespace brask
