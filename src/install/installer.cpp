// The installer's run, screen by screen.
#include "install/installer.h"

#include "install/product_search.h"
#include "platform/dos_error.h"
#include "platform/path.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace brask {

namespace {

constexpr std::uint8_t kBannerAttr = 0x70;
constexpr std::uint8_t kPlainAttr = 0x07;
constexpr std::uint8_t kBrightAttr = 0x0F;
constexpr std::uint8_t kBlinkAttr = 0xF0;
constexpr KeyWord kEnterChar = 0x0D;
constexpr KeyWord kEscChar = 0x1B;
// The search shows the directory it is in at most this often: drawing every one of a whole
// disk's directories would cost more than the search.
constexpr std::chrono::milliseconds kProgressInterval{50};

// Sits on row 1. A clearScreen wipes it, so the screens that show it draw it again; finalScreen
// goes without.
void banner(Screen& screen) {
    screen.writeText(installerBanner(), 1, 1, kBannerAttr);
}

// A row of the screen as text without its trailing blanks, for the user's own screen: a control
// character (one that a directory name brought) is shown as "?", so that it cannot act on the
// terminal once the installer has given it back.
std::string screenRow(const Screen& screen, int row) {
    std::string text = screen.readRow(Screen::kColumns, row, 1);
    // On a row of nothing but blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so
    // the whole text is erased and the row comes out empty.
    text.erase(text.find_last_not_of(' ') + 1);
    // The cast in the test matters where char is signed: without it bytes from 80h up would count
    // as negative, fall below 20h and turn into "?".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Rows first..last of the screen as closing text, blank rows between messages kept.
void keepRows(const Screen& screen, int first, int last, std::vector<std::string>& out) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(screenRow(screen, row));
    // Drops the blank rows at the bottom but not those at the top. Rows holding "a", "", "b", "",
    // "" add three entries to out, after whatever it already holds.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    out.insert(out.end(), rows.begin(), rows.end());
}

void introScreen(Screen& screen) {
    screen.clearScreen();
    banner(screen);
    static constexpr std::string_view rows[] = {
        " This program will search your entire disk looking for Assemblers/Compilers.",
        " If any are found, it will create BRASK CNF Files for each of the Languages.",
        " These CNF Files can be loaded from BRASK whenever you wish to use that",
        " particular language. The CNF Files will take on the name of the ",
        " Assembler/Compiler, but with an extension of 'CNF'. Ex. MASM.CNF",
        " Currently, BRASK can Auto-Configure for: ",
    };
    // The six plain texts take rows 3 to 8, and the bright product list follows on row 9. Another
    // text here would run into that row.
    int row = 3;
    for (std::string_view text : rows)
        screen.writeText(text, row++, 1, kPlainAttr);
    screen.writeText(" TPC, TASM, TCC, MASM, WASM, nasm, gcc, tcc (Tiny C) and fpc (Free Pascal)",
                     9, 1, kBrightAttr);
    screen.writeText(
        " Any products not on the above list will have to be configured by you. See the", 10, 1,
        kPlainAttr);
    screen.writeText(" BRASK DOC File for more details.", 11, 1, kPlainAttr);
    screen.writeText(" BE SURE AND COPY THIS INSTALL PROGRAM TO THE DRIVE/DIRECTORY YOU WISH TO",
                     15, 1, kPlainAttr);
    screen.writeText(" INSTALL BRASK ONTO. PRESS <ENTER> TO CONTINUE OR <ESC> TO ABORT.", 16, 1,
                     kPlainAttr);
    // Written over the word already on row 16. Columns 29 and 52 are where ENTER and ESC fall in
    // that sentence, just inside their angle brackets, so rewording it means counting the columns
    // again.
    screen.writeText("ENTER", 16, 29, kBlinkAttr);
    screen.writeText("ESC", 16, 52, kBlinkAttr);
}

// The search, showing each directory as it goes (at most every kProgressInterval).
ProductSearch searchScreen(Screen& screen, const InstallerSetup& setup) {
    screen.clearScreen();
    banner(screen);
    screen.writeText(" Step 1, Searching for Assemblers/Compilers.....", 2, 2, kPlainAttr);
    screen.flush();
    // Starting one full interval in the past lets the first directory through at once: the
    // difference is then at least 50 ms.
    std::chrono::milliseconds lastShown = screen.time().now() - kProgressInterval;
    // The callback holds screen and lastShown by reference, and lastShown ends with this function.
    // After the return the search may be read for its results but must not be run again.
    ProductSearch search([&](std::string_view dir) {
        std::chrono::milliseconds now = screen.time().now();
        if (now - lastShown < kProgressInterval) return;
        lastShown = now;
        // Clears what a longer directory name left on the row. fillRect takes the column before
        // the row, while writeText takes the row first.
        screen.fillRect(2, 5, Screen::kColumns, 5, ' ', kBrightAttr);
        screen.writeText(" Searching Directory: " + std::string(dir) + std::string(36, ' '), 5, 2,
                         kBrightAttr);
        screen.flush();
    });
    search.searchPathDirectories(setup.pathValue, setup.currentDir);
    std::string root =
        setup.walkRoot.empty() ? ProductSearch::mountPointOf(setup.currentDir) : setup.walkRoot;
    search.walkFileSystem(root);
    return search;
}

// A path shown in the space left on a row: its end, after "...", when it is too long.
std::string fitPath(std::string_view path, std::size_t room) {
    if (path.size() <= room) return std::string(path);
    // With room 74 and a path of 80 characters this gives "..." and the last 71. Room must be at
    // least 3, since the subtraction is unsigned.
    return "..." + std::string(path.substr(path.size() - (room - 3)));
}

// A report shown in the space left on a row: its start, before "...", when it is too long, so
// that the file it is about and the verdict stay and only the end of the reason goes.
std::string fitReport(std::string_view text, std::size_t room) {
    if (text.size() <= room) return std::string(text);
    // With room 78 a longer text keeps its first 75 characters and gets "...". As in fitPath, room
    // must be at least 3.
    return std::string(text.substr(0, room - 3)) + "...";
}

// Writes down to the last row but one and stops there, so a long list is cut. A start row already
// past that limit, as a long product list gives in confirmScreen, writes nothing.
void leftOutNotes(Screen& screen, const std::vector<std::string>& leftOut, int row) {
    if (leftOut.empty() || row > screen.rows() - 1) return;
    screen.writeText(" Left out, the path is too long for a CNF File:", row++, 2, kPlainAttr);
    for (const std::string& path : leftOut) {
        if (row > screen.rows() - 1) break;
        // Three blanks and at most 74 characters of path, from column 2, end at column 78 at the
        // latest.
        screen.writeText("   " + fitPath(path, 74), row++, 2, kPlainAttr);
    }
}

bool confirmScreen(Screen& screen, const ProductSearch& search) {
    banner(screen);
    screen.writeText(" Step 2, Verifying Language Products.....", 2, 2, kPlainAttr);
    screen.writeText("I Found these Assemblers/Compilers: ", 4, 2, kPlainAttr);
    // The rows below the list move with its length: three products take rows 6 to 8, the question
    // goes to row 12 and the left-out notes start at row 14.
    int found = static_cast<int>(search.found().size());
    for (int i = 0; i < found; ++i)
        screen.writeText(search.found()[i].path, 6 + i, 2, kBrightAttr);
    screen.writeText("Do you want me to create BRASK CNF Files for these Products (Y/N) ? [Y] ",
                     9 + found, 2, kBrightAttr);
    leftOutNotes(screen, search.leftOut(), 11 + found);
    // Enter takes the [Y] shown as the default and Esc counts as N. Other keys are ignored and the
    // loop reads again.
    for (;;) {
        KeyWord key = screen.readKeyWord();
        int ch = std::toupper(charCode(key));
        if (ch == kEnterChar || ch == 'Y') return true;
        if (ch == kEscChar || ch == 'N') return false;
    }
}

void notFoundScreen(Screen& screen, const std::vector<std::string>& leftOut,
                    std::vector<std::string>& closing) {
    banner(screen);
    screen.writeText(" I could NOT find any Assemblers or Compilers on your system.", 3, 2,
                     kPlainAttr);
    screen.writeText("Be sure and run INSTALL from the Drive that contains these programs.", 5, 2,
                     kPlainAttr);
    leftOutNotes(screen, leftOut, 7);
    // Reads the messages back from the screen, left-out notes included, so it has to run before
    // finalScreen clears them. Starting at row 3 leaves the banner out.
    keepRows(screen, 3, screen.rows(), closing);
    // An empty line between these messages and the ones finalScreen appends to the same list.
    closing.emplace_back();
}

// The reason a file could not be written, in words.
std::string writeErrorText(int error) {
    // Codes without a text of their own share the default; proofText adds the number, which still
    // tells them apart.
    switch (error) {
    case dosFileNotFound:
        return "File not found";
    case dosPathNotFound:
        return "Path not found";
    case dosAccessDenied:
        return "Access denied";
    case dosWriteFault:
        return "Write fault (disk full?)";
    default:
        return "DOS error";
    }
}

// What the final screen says about one product's options file.
struct FileReport {
    std::string fileName;
    int writeError = 0;
    ProofResult proof;
    // Tells "no proof runner was given" from "the runner could not try this product". Both leave
    // proof.tried false, but the first reads "written" and the second "written, not tested".
    bool proofRun = false;
};

std::string proofText(const FileReport& report) {
    std::string text = " " + report.fileName;
    // Pads the name to 14 characters so that the verdicts line up: " MASM.CNF" has 9 and gets 5
    // blanks. A longer name still gets one blank.
    text.resize(std::max<std::size_t>(text.size() + 1, 14), ' ');
    // A failed write decides the line by itself, even when a proof was run for the product.
    if (report.writeError)
        return text + "NOT WRITTEN: " + writeErrorText(report.writeError) + " (" +
               std::to_string(report.writeError) + ")";
    if (!report.proofRun) return text + "written";
    const ProofResult& p = report.proof;
    if (!p.tried) return text + "written, not tested: " + p.note;
    text += p.compiled ? "compile works, " : "compile FAILED, ";
    if (p.errorLineFound)
        text += "error line found (" + std::to_string(p.errorLine) + ")";
    else
        text += "error line NOT found (read " + std::to_string(p.errorLine) + ", expected " +
                std::to_string(p.expectedLine) + ")";
    // The note explains a failure, so it is left off when both checks succeeded.
    if (!p.note.empty() && (!p.compiled || !p.errorLineFound)) text += " " + p.note;
    return text;
}

std::vector<FileReport> createFiles(Screen& screen, const InstallerSetup& setup,
                                    const std::vector<FoundProduct>& found, ConfigRecord& record,
                                    bool& homeFits) {
    banner(screen);
    screen.writeText(" Step 3, Creating BRASK CNF Files....", 2, 2, kPlainAttr);
    std::vector<FileReport> reports;
    for (const FoundProduct& product : found) {
        FileReport report;
        report.fileName = optionsFileName(product);
        // The row is reused for the next product; the trailing blanks cover the end of a longer
        // name before it.
        screen.writeText(" Creating CNF File For : " + report.fileName + std::string(10, ' '), 4, 2,
                         kBrightAttr);
        screen.flush();
        // The call must stay on the left of &&. The other way round, once homeFits is false the
        // fields of later products would not be set, and their files would be written with the
        // previous product's values.
        homeFits = setProductFields(record, product, setup.currentDir) && homeFits;
        report.writeError = writeConfigFile(joinPath(setup.currentDir, report.fileName), record);
        if (setup.proof) {
            screen.writeText(" Trying " + std::string(productTitle(product.product)) +
                                 " on a correct and a faulty program..." + std::string(20, ' '),
                             6, 2, kPlainAttr);
            screen.flush();
            // Works from the record just filled in, which the next turn of the loop changes, so
            // the proof has to come before it.
            report.proof = setup.proof(record, product);
            report.proofRun = true;
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

void finalScreen(Screen& screen, int created, const std::vector<FileReport>& reports, bool homeFits,
                 std::vector<std::string>& closing) {
    screen.clearScreen();
    screen.writeText(std::string(kFinalPrefix) + std::to_string(created) + " Products. ", 2, 2,
                     kBrightAttr);
    if (created > 0)
        screen.writeText(" Be sure and add any Linkers and Debuggers you wish to use.", 4, 2,
                         kPlainAttr);
    int row = 6;
    for (const FileReport& report : reports) {
        if (row > screen.rows() - 1) break;
        screen.writeText(fitReport(proofText(report), 78), row++, 2, kPlainAttr);
    }
    // Row is the next free row here, and the note goes one below it to leave a gap. The test keeps
    // row + 1 on the screen; when the reports fill the screen the note is dropped.
    if (!homeFits && row < screen.rows())
        screen.writeText(
            " The current directory is too long for a CNF File: BRASK Directory left empty.",
            row + 1, 1, kPlainAttr);
    keepRows(screen, 2, screen.rows(), closing);
}

} // namespace

std::string installerBanner() {
    std::string text = " BRASK Auto-Configure Install Facility  [V.One]  for Linux terminals";
    // Pads the text to the full width, so that the banner's attribute colours the whole row.
    text.resize(Screen::kColumns, ' ');
    return text;
}

InstallerOutcome runInstaller(Screen& screen, const InstallerSetup& setup) {
    InstallerOutcome outcome;
    screen.setCursorShape(CursorKind::Hidden);
    screen.setTextAttr(kPlainAttr);
    introScreen(screen);
    // Esc is the one key that aborts; with another key the search begins.
    if (charCode(screen.readKeyWord()) == kEscChar) {
        screen.clearScreen();
        screen.writeText(" BRASK Auto-Configure Aborted. ", 2, 1, kBrightAttr);
        screen.flush();
        outcome.exitCode = kInstallExitAborted;
        // Taken from the screen, so the message must already be on row 2. Three empty lines follow
        // it.
        outcome.closingText = {screenRow(screen, 2), "", "", ""};
        return outcome;
    }
    ConfigRecord record{}; // zero-filled once, reused for every product
    ProductSearch search = searchScreen(screen, setup);
    // Neither confirmScreen nor notFoundScreen clears the screen, so the search's progress rows
    // have to go here.
    screen.clearScreen();
    std::vector<FileReport> reports;
    bool homeFits = true;
    if (search.found().empty()) {
        notFoundScreen(screen, search.leftOut(), outcome.closingText);
    } else if (confirmScreen(screen, search)) {
        screen.clearScreen();
        reports = createFiles(screen, setup, search.found(), record, homeFits);
    }
    // Counts files written, whatever their proof said. After an N at the question reports is
    // empty, so the final screen names 0 products and the exit code stays kInstallExitDone.
    for (const FileReport& report : reports)
        if (report.writeError == 0) ++outcome.created;
    finalScreen(screen, outcome.created, reports, homeFits, outcome.closingText);
    screen.flush();
    outcome.closingText.insert(outcome.closingText.end(), 4, "");
    return outcome;
}

} // namespace brask
