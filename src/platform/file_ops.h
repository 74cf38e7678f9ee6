// File services with DOS error numbers: an open file handle, whole-file reading, and the
// operations on names (exists, delete, rename, attributes, size, time, current directory).
// Opening an existing file falls back to a unique case-insensitive match of its name.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace brask {

// DOS attribute bits as the directory search and getFileInfo report them.
inline constexpr std::uint8_t attrReadOnly = 0x01;
inline constexpr std::uint8_t attrHidden = 0x02;
inline constexpr std::uint8_t attrSystem = 0x04;
inline constexpr std::uint8_t attrVolume = 0x08;
inline constexpr std::uint8_t attrDirectory = 0x10;
inline constexpr std::uint8_t attrArchive = 0x20;

// The name under which an existing file is found: `path` itself when it exists, else the one
// entry of its directory that equals its file-name part ignoring case. Returns false (and leaves
// `found` alone) when there is no such file or more than one entry matches.
bool findExistingName(const std::string& path, std::string& found);

enum class OpenMode { read, write, readWrite };
enum class SeekFrom { start, current, end };

// An open file. Move-only; the destructor closes it. Every operation returns a DOS error number.
class DosFile {
public:
    DosFile() = default;
    ~DosFile();
    DosFile(DosFile&& other) noexcept;
    DosFile& operator=(DosFile&& other) noexcept;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // Opens an existing file (with the case-insensitive fallback). A directory gives 5. Opening
    // never waits on a pipe without a writer.
    int open(const std::string& path, OpenMode mode);
    // Creates the file as named, or truncates it (mode 0666 less the umask for a new file).
    // Saving a text should use safeSave instead, which never damages the old file.
    int create(const std::string& path);

    int read(void* data, std::size_t size, std::size_t& got);
    int write(const void* data, std::size_t size); // a short write gives 29
    int seek(std::int64_t offset, SeekFrom from, std::int64_t& position);
    int size(std::int64_t& bytes) const;
    int close();

    bool isOpen() const { return fd_ >= 0; }
    // The DOS device-information question "is this the console?": true for a terminal.
    bool isTerminal() const;
    int descriptor() const { return fd_; }
    // The name the file was opened under (the case-insensitive match when that was used).
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

// Writes all of `bytes` to an open descriptor, going on after an interrupted write: 0, or the
// DOS error number (a write that takes nothing gives 29).
int writeAll(int fd, std::string_view bytes);

// Reads at most `maxBytes` bytes of a file (with the case-insensitive fallback) into `bytes`;
// `fileSize` receives the whole size (for a device or pipe: the bytes read). Missing file: 2.
int readFileBytes(const std::string& path, std::string& bytes, std::int64_t& fileSize,
                  std::size_t maxBytes = SIZE_MAX);

// True when the file can be opened for reading (directories do not count).
bool fileExists(const std::string& path);

// True when the name is a terminal device (a block written there would land on the screen).
bool isTerminalDevice(const std::string& path);

int deleteFile(const std::string& path);
// Renames without replacing: an existing `to` gives 5, as DOS does.
int renameFile(const std::string& from, const std::string& to);

struct FileInfo {
    std::uint8_t attributes = 0;
    std::int64_t size = 0;
    std::time_t modified = 0;
    bool isDirectory = false;
    bool isRegular = false;
};
// Follows symbolic links; uses the case-insensitive fallback.
int getFileInfo(const std::string& path, FileInfo& info);

// DOS attribute byte of a file seen through lstat-like data: directory, regular, hidden (dot
// name other than "." and ".."), read-only when this user may not write it.
std::uint8_t dosAttributes(std::string_view name, bool isDirectory, bool isRegular, bool writable);

// DOS packed date and time (date in the high word, time in the low word, local time).
std::uint32_t packDosDateTime(std::time_t t);

// What identifies a file's contents as last seen: which file the name led to (through links),
// its size and its modification time to the nanosecond. A name that led nowhere has exists false.
struct FileStamp {
    std::string name;
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp fileStamp(const std::string& path);
// The name leads to other contents than the stamp saw: another file, or the same one changed.
bool changedSince(const FileStamp& stamp);

int currentDirectory(std::string& dir);
int changeDirectory(const std::string& dir);

} // namespace brask
