// File reading and writing of an editor: ReadFile loads a whole file as the new text (a missing
// file starts an empty text under its name), WriteFile saves the text through the safe save
// after the optional backup, and the file commands of the key table (edit another file, save,
// save as, save and leave, save and edit another) are built on them.
#include "editor/editor_files.h"

#include "editor/text_editor.h"
#include "platform/dos_error.h"
#include "platform/file_ops.h"
#include "platform/safe_save.h"

#include <algorithm>
#include <cstring>

namespace brask {

namespace {

constexpr std::string_view kPathNotFound = "Path not found";
constexpr std::string_view kUnableToOpen = "Unable to open file";
constexpr std::string_view kTooLarge = "File too large to edit";
constexpr std::string_view kReadError = "Error reading file";
constexpr std::string_view kCloseError = "Error closing file";
constexpr std::string_view kWriteError = "Error writing to file";
constexpr std::string_view kTruncated = "File truncated";

// A file's bytes, read up to a little more than the buffer can take, so that a file that does
// not fit is known without reading all of it.
struct RawFile {
    std::string bytes;
    long size = 0;
    int closeError = 0;
};

int readRaw(DosFile& file, std::size_t maxBytes, RawFile& raw) {
    raw.bytes.resize(maxBytes);
    std::size_t got = 0;
    if (int error = file.read(raw.bytes.data(), maxBytes, got)) return error;
    raw.bytes.resize(got);
    std::int64_t size = 0;
    if (file.size(size) != dosOk) size = 0; // a pipe or device: what was read counts
    raw.size = static_cast<long>(std::max<std::int64_t>(size, static_cast<std::int64_t>(got)));
    raw.closeError = file.close();
    return dosOk;
}

// A fatal error pending on the window stops file operations; a warning reported and cleared
// earlier, or a passing failure of the window's frame, does not.
bool fatalErrorPending(TextEditor& editor) {
    return isFatalError(editor.GetLastError());
}

// A Ctrl-Z ends the text. In a DOS file that is its end-of-file mark; a Linux file has none,
// so a Ctrl-Z there that has more of the file after it leaves that part out of the text, and the
// user is told so as for a truncated file.
bool endsBeforeItsData(const FittedText& fitted) {
    std::size_t end = fitted.text.find(static_cast<char>(kCtrlZ));
    return fitted.style == LineEndStyle::linuxText && end != std::string::npos &&
           end + 1 < fitted.text.size();
}

// Why saving this text would lose part of its file, or empty when it holds all of it: the file
// was cut to fit, or a Ctrl-Z ends the text with more than end-of-file padding after it (in a
// DOS file too, where the Ctrl-Z is the end mark, and in a binary file opened by mistake).
std::string_view cutReason(const FittedText& fitted) {
    if (fitted.truncated) return "File was cut to fit at load";
    std::size_t end = fitted.text.find(static_cast<char>(kCtrlZ));
    if (end == std::string::npos) return {};
    if (fitted.text.find_first_not_of(static_cast<char>(kCtrlZ), end) == std::string::npos)
        return {};
    return "Text ends at a Ctrl-Z, file goes on";
}

constexpr std::uint16_t kPromptSaveCut = 39010;
constexpr std::uint16_t kPromptOverwriteChanged = 39011;

} // namespace

bool FileExists(std::string_view name) {
    return fileExists(std::string(name));
}

void MakeBackup(std::string_view name) {
    (void)makeBackup(std::string(name));
}

FittedText FitFileToBuffer(std::string_view fileBytes, std::size_t limit, bool truncate) {
    FittedText fitted;
    fitted.style = detectLineEnds(fileBytes);
    std::size_t size = bufferTextSize(fileBytes, fitted.style);
    // A full text saved with its final Ctrl-Z is one byte over the limit, but its text fits:
    // it must load again.
    bool endMark = size == limit + 1 && !fileBytes.empty() && fileBytes.back() == kCtrlZ;
    if (size <= limit || endMark) {
        fitted.text = toBufferText(fileBytes, fitted.style);
        if (endMark) fitted.text.pop_back();
        return fitted;
    }
    fitted.tooLarge = true;
    if (!truncate) return fitted;
    fitted.truncated = true;
    fitted.text = toBufferText(fileBytes.substr(0, limit), fitted.style);
    std::size_t cut = limit;
    // A line end made from one LF must not be cut in two: its CR would become text.
    if (fitted.style == LineEndStyle::linuxText && fitted.text.size() > limit &&
        fitted.text[limit - 1] == '\r' && fitted.text[limit] == '\n')
        --cut;
    fitted.text.resize(std::min(cut, fitted.text.size()));
    return fitted;
}

// ---- Reading ------------------------------------------------------------------------------

void TextEditor::ReadFile(std::string_view name, long& size, ErrorCode errorBase) {
    size = 0;
    if (fatalErrorPending(*this)) return;
    std::string path(name);
    const std::size_t limit = bufferSize - 3u;
    FittedText fitted; // a missing file gives the empty new text of a Linux file
    DosFile file;
    int error = file.open(path, OpenMode::read);
    if (error == dosPathNotFound) return GotError(errorBase + kErrPathNotFound, kPathNotFound);
    if (error != dosOk && error != dosFileNotFound)
        return GotError(static_cast<ErrorCode>(errorBase + error), kUnableToOpen);
    if (error == dosOk) {
        path = file.name(); // the name the file was found under
        RawFile raw;
        // One byte more than a full text and its final Ctrl-Z, so that a longer file is known.
        if (int readError = readRaw(file, limit + 2, raw))
            return GotError(static_cast<ErrorCode>(readError), kReadError);
        size = raw.size;
        fitted = FitFileToBuffer(raw.bytes, limit, options & efTruncateLarge);
        if (fitted.tooLarge && !fitted.truncated)
            return GotError(errorBase + kErrFileTooLarge, kTooLarge);
        if (fitted.truncated || endsBeforeItsData(fitted))
            GotError(kErrFileTruncated, kTruncated);
        else if (raw.closeError != 0 && raw.size > 0)
            GotError(static_cast<ErrorCode>(kErrDosBase + raw.closeError), kCloseError);
        if (fatalErrorPending(*this)) return;
    }
    std::size_t n = fitted.text.size();
    std::memcpy(text, fitted.text.data(), n);
    if (n == 0 || text[n - 1] != kCtrlZ) text[n] = kCtrlZ;
    cutAtLoad = cutReason(fitted).empty() ? std::string() : path;
    cutWhy = cutReason(fitted);
    disk = fileStamp(path);
    fileName = path;
    lineEnds = fitted.style;
    ResetText();
    options |= efNameChanged;
}

// ---- Writing ------------------------------------------------------------------------------

// A save over the file the text came from asks first, default No, when the text holds less than
// that file or another program changed the file since it was loaded or last saved.
bool TextEditor::ConfirmOverwrite() {
    if (!cutAtLoad.empty() && cutAtLoad == fileName) {
        std::string question = std::string(cutWhy) + ": a save drops the rest. Save?";
        if (PromptYesNo(kPromptSaveCut, question, false, false) != kAnswerYes) return false;
    }
    if (disk.name == fileName && fileExists(fileName) && changedSince(disk)) {
        if (PromptYesNo(kPromptOverwriteChanged, "File changed on disk since loaded. Overwrite?",
                        false, false) != kAnswerYes)
            return false;
    }
    return true;
}

void TextEditor::WriteFile() {
    if (fileName.empty()) return;
    if (!ConfirmOverwrite()) return;
    if (options & efMakeBackups) MakeBackup(fileName);
    std::size_t length = textLength - ((options & efNoEofMark) ? 1u : 0u);
    std::string_view bytes(reinterpret_cast<const char*>(text), length);
    // A Linux text with a line that ends in a CR character goes out with CR LF line ends, and
    // still without the final Ctrl-Z.
    LineEndStyle style = writingStyle(bytes, lineEnds);
    if (style != lineEnds && !bytes.empty() && bytes.back() == kCtrlZ) bytes.remove_suffix(1);
    if (int error = writeTextFile(fileName, bytes, style)) {
        // The safe save reports one DOS error for the whole save; a full or failing disk is a
        // write error, anything else means the file could not be opened or replaced.
        std::string_view message = error == dosWriteFault ? kWriteError : kUnableToOpen;
        GotError(static_cast<ErrorCode>(kErrDosBase + error), message);
        return;
    }
    options &= ~efModified;
    textChanged = false;
    if (cutAtLoad == fileName) cutAtLoad.clear();
    disk = fileStamp(fileName);
}

// ---- File commands ------------------------------------------------------------------------

namespace {
constexpr std::uint16_t kPromptNewFile = 39004;
constexpr std::uint16_t kPromptSaveChanged = 39008;
constexpr std::uint16_t kPromptWriteTo = 39009;

// Edits another file in this editor, asking first whether a modified text is to be saved.
void editAnotherFile(TextEditor& editor) {
    bool discard = false;
    if (editor.options & efModified) {
        int answer = editor.PromptYesNo(kPromptSaveChanged, "File modified. Save it?", true, false);
        if (answer == kAnswerQuit) return;
        if (answer == kAnswerYes) {
            editor.FlushLine(true);
            editor.WriteFile();
            editor.UpdateStatus();
            // A save that failed keeps the text: it is not given up for another file.
            if (fatalErrorPending(editor) || (editor.options & efModified)) return;
        } else {
            discard = true;
        }
    }
    std::string answer = editor.fileName;
    if (!editor.PromptFileName(kPromptNewFile, "New file: ", answer, false, false) ||
        answer.empty())
        return;
    if (answer == editor.fileName && !discard) return; // already being edited
    long size = 0;
    editor.ReadFile(answer, size, kErrDosBase);
    if (!fatalErrorPending(editor)) editor.LoadLine(editor.currentLine, true);
}
} // namespace

bool TextEditor::DoFileCommand(Command command) {
    if (command < CmdNewFile || command > CmdSaveNew) return false;
    if (!hadFileName) return true; // an editor without a file (the error list) has none of them
    switch (command) {
    case CmdSaveFile:
        FlushLine(true);
        WriteFile();
        break;
    case CmdSaveAs: {
        std::string answer = fileName;
        if (!PromptFileName(kPromptWriteTo, "File to write to: ", answer, true, false) ||
            answer.empty())
            break;
        fileName = answer;
        FlushLine(true);
        WriteFile();
        options |= efNameChanged;
        break;
    }
    case CmdSaveExit:
        FlushLine(true);
        WriteFile();
        exitProcess = true; // the caller decides what a failed save means
        break;
    case CmdSaveNew:
        FlushLine(true);
        WriteFile();
        if (fatalErrorPending(*this)) break;
        UpdateStatus();
        editAnotherFile(*this);
        break;
    default:
        editAnotherFile(*this);
        break;
    }
    return true;
}

} // namespace brask
