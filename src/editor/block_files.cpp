// Block files: reading a file into the text at the cursor as the new block, writing the block to
// a file through the safe save, and printing it by piping it to the print spooler (lpr). Block
// files follow the line-end rules of text files: a file with LF line ends is read with CR LF in
// the buffer, and a block of a text kept with LF line ends is written with them and no Ctrl-Z.
#include "editor/block_support.h"
#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/safe_save.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brask {

namespace {

constexpr std::uint16_t kPromptReadBlock = 39003;
constexpr std::uint16_t kPromptWriteBlock = 39002;
constexpr std::string_view kUnableToOpen = "Unable to open file";
constexpr std::string_view kReadError = "Error reading file";
constexpr std::string_view kWriteError = "Error writing to file";
constexpr std::string_view kCloseError = "Error closing file";
constexpr std::string_view kFileEmpty = "File is empty";
constexpr std::string_view kCannotWriteScreen = "Cannot write file to screen";
// The print spooler the block goes to, looked up on the PATH.
constexpr const char* kPrintCommand = "lpr";

ErrorCode dosCode(int error) {
    return static_cast<ErrorCode>(kErrDosBase + error);
}

// Inserts the bytes at the cursor as the new shown block.
void insertAsBlock(TextEditor& e, const std::string& bytes) {
    if (bytes.empty()) return; // a file of a Ctrl-Z and what follows it adds nothing
    long dest = CursorOffset(e);
    long length = static_cast<long>(bytes.size());
    KeptPositions kept = PositionsToOffsets(e, false);
    e.ShiftText(static_cast<std::uint16_t>(dest), static_cast<int>(length));
    std::memcpy(e.text + dest - 1, bytes.data(), bytes.size());
    e.RecountText();
    e.ResetLineCache();
    OffsetsToPositions(e, kept, dest, length);
    e.blockBegin = e.CursorPos();
    e.blockEnd = PositionOfOffset(e, dest + length);
    e.options |= efBlockShown;
    FinishBlockInsert(e);
}

// Reads the open file's text (up to its first Ctrl-Z, in the buffer's line ends) when it fits.
// Reports and returns false on an empty file, a read failure or a lack of room.
bool readBlockText(TextEditor& e, DosFile& file, std::string& out) {
    std::int64_t size = 0;
    long room = static_cast<long>(e.bufferSize) - e.textLength - 2;
    // One byte more than fits is enough to know that the text does not fit.
    std::string raw(static_cast<std::size_t>(std::max(room, 0L) + 1), '\0');
    std::size_t got = 0;
    if (int error = file.read(raw.data(), raw.size(), got)) {
        e.GotError(dosCode(error), kReadError);
        return false;
    }
    raw.resize(got);
    if (got == 0 && (file.size(size) != dosOk || size == 0)) {
        e.GotError(kErrFileEmpty, kFileEmpty);
        return false;
    }
    LineEndStyle style = detectLineEnds(raw);
    std::size_t eof = raw.find(static_cast<char>(kCtrlZ));
    if (eof != std::string::npos) raw.resize(eof);
    out = toBufferText(raw, style);
    return e.RoomFor(static_cast<long>(out.size()));
}

// The block's bytes as they go to a file: the text's own line ends, and for a text with CR LF
// line ends the Ctrl-Z after them unless efNoEofMark is set.
std::string blockFileBytes(TextEditor& e, const BlockOffsets& block, bool toPrinter) {
    std::string_view bytes(reinterpret_cast<const char*>(e.text + block.begin - 1),
                           static_cast<std::size_t>(std::max(block.length(), 0L)));
    // The spooler takes Linux text; a file keeps the line ends of the text the block is from
    // (a Linux text with a line that ends in a CR character with CR LF, as the whole text is
    // saved, so that the block reads back line for line).
    LineEndStyle style = toPrinter ? LineEndStyle::linuxText : writingStyle(bytes, e.lineEnds);
    std::string out = toFileBytes(bytes, style);
    if (!toPrinter && e.lineEnds == LineEndStyle::dosText && !(e.options & efNoEofMark))
        out += static_cast<char>(kCtrlZ);
    return out;
}

// Starts the spooler with its input on a pipe and its output thrown away (it must not write
// over the screen); gives the pipe's writing end, or -1 with the error.
int startSpooler(pid_t& child, int& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = dosErrorFromErrno(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(kPrintCommand), nullptr};
    int rc = ::posix_spawnp(&child, kPrintCommand, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        error = dosErrorFromErrno(rc);
        return -1;
    }
    return fds[1];
}

// Pipes the bytes to the spooler; 0, or a DOS error number when it could not be started, the
// bytes could not be handed over or it reported a failure.
int printBytes(std::string_view bytes) {
    pid_t child = 0;
    int error = dosOk;
    int fd = startSpooler(child, error);
    if (fd < 0) return error;
    // A spooler that ends early must not take the editor down with SIGPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    error = writeAll(fd, bytes);
    ::close(fd);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (error == dosOk && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        error = dosGeneralFailure;
    return error;
}

} // namespace

void TextEditor::ReadBlock() {
    std::string name;
    if (!PromptFileName(kPromptReadBlock, "File to read: ", name, false, true) || name.empty())
        return;
    if (!PrepareCursorLine(*this)) return;
    DosFile file;
    if (int error = file.open(name, OpenMode::read)) {
        GotError(dosCode(error), kUnableToOpen);
        return;
    }
    std::string bytes;
    bool fits = readBlockText(*this, file, bytes);
    int closeError = file.close();
    if (fits) insertAsBlock(*this, bytes);
    if (closeError != dosOk) GotError(dosCode(closeError), kCloseError);
}

void TextEditor::WriteBlock(bool toPrinter) {
    if (!RequireBlock(false)) return;
    std::string name;
    if (!toPrinter &&
        (!PromptFileName(kPromptWriteBlock, "File to write to: ", name, true, false) ||
         name.empty()))
        return;
    FlushLine(false);
    std::string bytes = blockFileBytes(*this, BlockToOffsets(*this), toPrinter);
    if (toPrinter) {
        if (int error = printBytes(bytes)) GotError(dosCode(error), kUnableToOpen);
        return;
    }
    if (isTerminalDevice(name)) {
        GotError(kErrCannotWriteScreen, kCannotWriteScreen);
        return;
    }
    if (int error = safeSave(name, bytes)) {
        // The safe save reports one error for the whole write: a full or failing disk is a
        // write error, anything else means the file could not be made.
        GotError(dosCode(error), error == dosWriteFault ? kWriteError : kUnableToOpen);
    }
}

} // namespace brask
