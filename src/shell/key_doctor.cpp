// The key doctor: what each key means to BRASK, and the screen that shows keys as they arrive.
#include "shell/key_doctor.h"

#include "editor/key_tables.h"
#include "screen/key_names.h"
#include "screen/tty_terminal.h"
#include "shell/shell_key_table.h"
#include "shell/shell_state.h"
#include "ui/command_processor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace brask {

namespace {

// Shows, key by key, the bytes the terminal sent, the key they became and the command that key
// leads to. The run loop collects raw bytes first, then drains keys and mouse clicks; each key
// takes the bytes gathered so far and is looked up by feeding it to a command processor built on
// the editor and shell key tables. The result goes into a short log, and the key is struck off the
// list of shortcuts not yet seen. The screen is repainted after a turn that brought a key or
// click, and the loop ends on three Escs in a row or a hang-up.
constexpr KeyWord kEscKey = 0x011B;
constexpr int kQuitEscapes = 3;
constexpr int kLogTop = 3, kLogRows = 10;
constexpr int kMissingTop = 14, kMissingRows = 5;
constexpr int kHintTop = 20, kHintRows = 4;
constexpr std::uint8_t kTitleAttr = 0x70, kTextAttr = 0x07, kNameAttr = 0x0F, kRuleAttr = 0x08;
// Bytes that arrived without becoming a key (query answers, mouse reports) are dropped after
// this long; the Esc pause of the decoder is far shorter.
constexpr std::chrono::milliseconds kStrayBytes{150};

// Ten consecutive scan codes with character code 0; KeyMeanings::meaning turns them into macros A
// to J.
bool isMacroHotkey(KeyWord key) {
    return charCode(key) == 0 && scanCode(key) >= 0x78 && scanCode(key) <= 0x81;
}

// The single extended keys of a key table that a terminal can send, in its order.
void addExtendedKeys(const KeyTable& table, std::vector<KeyWord>& keys) {
    std::span<const std::uint8_t> b = table.bytes();
    // The table is a run of records, each a length byte followed by that many bytes, and a length
    // of 0 ends it. A record of length 3 at index 0 puts the next one at index 4.
    for (std::size_t at = 0; at < b.size() && b[at] != 0; at += 1 + b[at]) {
        // A record reaching past the end of the table stops the scan before its bytes are read.
        if (at + 1 + b[at] > b.size()) break;
        // The pseudo keys (pasted text, the mouse buttons) are from E8h up.
        if (b[at] != 3 || b[at + 1] != 0 || b[at + 2] >= scanCode(kPastePseudoKey)) continue;
        KeyWord key = makeKey(b[at + 2], 0);
        // Keys already collected are skipped, so a key found in both tables is listed once, at its
        // earlier place.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
}

std::string hexBytes(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (char c : bytes) {
        // The cast matters where char is signed: a byte such as E2h would otherwise be widened to
        // a negative int and print as ffffffe2. The buffer holds exactly two digits, a blank and
        // the closing zero.
        std::snprintf(buf, sizeof buf, "%02x ", static_cast<unsigned char>(c));
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

} // namespace

// A private command processor whose input is the queue instead of the keyboard. The processor is
// declared last because members are built in declaration order and its setup uses the tables; its
// callbacks also hold this, so the object must stay at one address, which the unique_ptr in
// KeyMeanings ensures.
struct KeyMeanings::Tables {
    Tables()
        : editor(makeEditorKeyTable()), shell(makeShellKeyTable()),
          processor(editor,
                    KeyProcs{[this] { return next(); }, [this] { return !queue.empty(); }}) {
        addShellKeysToEditorTable(processor);
        processor.SetSecondaryTable(&shell);
        processor.SetCpOptions(cpSecondaryFirst);
    }
    // Keys for the processor; running out marks a sequence still waiting for its second key.
    KeyWord next() {
        if (queue.empty()) {
            ranOut = true;
            return kNoKey;
        }
        KeyWord key = queue.front();
        queue.pop_front();
        return key;
    }
    KeyTable editor;
    KeyTable shell;
    std::deque<KeyWord> queue;
    bool ranOut = false;
    CommandProcessor processor;
};

KeyMeanings::KeyMeanings() : tables_(std::make_unique<Tables>()) {
    // The order here is the order on screen, where the list is cut off when its rows are full, so
    // the shell's keys come before the editor's. The editor table goes last, which lets the
    // duplicate check skip keys already added.
    addExtendedKeys(tables_->shell, shortcuts_);
    shortcuts_.push_back(kKeyF10);
    shortcuts_.push_back(kKeyAltX);
    for (int i = 1; i <= 10; ++i)
        shortcuts_.push_back(makeKey(static_cast<std::uint8_t>(0x77 + i), 0));
    addExtendedKeys(tables_->editor, shortcuts_);
}

KeyMeanings::~KeyMeanings() = default;

KeyMeaning KeyMeanings::meaning(const std::vector<KeyWord>& keys) {
    KeyMeaning m;
    if (keys.size() == 1 && isMacroHotkey(keys[0])) {
        // Scan code 78h gives 1 and the letter A; 81h gives 10 and the letter J.
        int n = scanCode(keys[0]) - 0x77;
        m.text = "plays macro " + std::string(1, "ABCDEFGHIJ"[n - 1]) + " (Macros menu)";
        return m;
    }
    // The whole sequence is queued afresh on each call, so the second key of a pair is looked up
    // together with its first. If the processor asks for more than was queued, next() sets ranOut,
    // and that is how a prefix is recognised.
    tables_->queue.assign(keys.begin(), keys.end());
    tables_->ranOut = false;
    KeyWord last = 0;
    Command command = tables_->processor.GetCommand(last);
    if (tables_->ranOut) {
        m.prefix = true;
        m.text = "first of two keys: press the second";
        return m;
    }
    m.command = command;
    m.text = command == CmdNone ? "nothing" : commandText(command);
    if (command >= CmdUserFirst) m.text += " (shell)";
    return m;
}

namespace {

struct LoggedKey {
    std::string bytes;
    KeyWord key = 0;
    std::string name;
    std::string meaning;
};

class KeyDoctor {
public:
    // The setup is kept by reference and must outlive this object. total_ is fixed here, while
    // missing_ shrinks as keys arrive.
    KeyDoctor(Screen& screen, const KeyDoctorSetup& setup) : screen_(screen), setup_(setup) {
        for (KeyWord key : meanings_.shortcuts())
            missing_.push_back(key);
        total_ = static_cast<int>(missing_.size());
    }
    int run();

private:
    void takeBytes();
    void takeKey(KeyWord key);
    void draw();
    void drawLog();
    void drawMissing();
    void drawHints();
    void rule(int row, const std::string& title);
    std::vector<std::string> hints() const;

    Screen& screen_;
    const KeyDoctorSetup& setup_;
    KeyMeanings meanings_;
    std::deque<LoggedKey> log_;
    std::vector<KeyWord> missing_;
    int total_ = 0;
    std::vector<KeyWord> pending_; // a prefix waiting for its second key
    std::string bytes_;            // bytes not yet shown with a key
    std::chrono::milliseconds bytesSince_{0};
    int escapes_ = 0;
    bool altSeen_ = false;
};

// Adds newly arrived bytes to those waiting for a key. The age counts from the first waiting byte
// and is not renewed by later ones; old bytes are dropped only on a call that brings nothing new.
void KeyDoctor::takeBytes() {
    if (!setup_.rawInput) return;
    std::string more = setup_.rawInput();
    if (more.empty()) {
        if (!bytes_.empty() && screen_.time().now() - bytesSince_ > kStrayBytes) bytes_.clear();
        return;
    }
    if (bytes_.empty()) bytesSince_ = screen_.time().now();
    bytes_ += more;
}

// When several keys arrive in one turn, the first takes all the waiting bytes and the others show
// none.
void KeyDoctor::takeKey(KeyWord key) {
    LoggedKey entry;
    entry.bytes = hexBytes(bytes_);
    bytes_.clear();
    entry.key = key;
    entry.name = keyName(key);
    pending_.push_back(key);
    KeyMeaning m = meanings_.meaning(pending_);
    if (pending_.size() == 2) entry.name = keyName(pending_[0]) + " " + entry.name;
    entry.meaning = m.text;
    // A prefix stays pending for one more key at most. It has its own log row, and the second
    // key's row shows both names; after two keys the list is emptied even if the processor wants a
    // third.
    if (!m.prefix || pending_.size() >= 2) pending_.clear();
    log_.push_back(entry);
    while (static_cast<int>(log_.size()) > kLogRows)
        log_.pop_front();
    std::erase(missing_, key);
    // One extended key from these ranges is enough to remove the Alt hint for the rest of the run.
    if (charCode(key) == 0 &&
        ((scanCode(key) >= 0x10 && scanCode(key) <= 0x32) ||
         (scanCode(key) >= 0x68 && scanCode(key) <= 0x71) || isMacroHotkey(key)))
        altSeen_ = true;
    // Any other key, a mouse click included, sets the count back to 0.
    escapes_ = key == kEscKey ? escapes_ + 1 : 0;
}

void KeyDoctor::rule(int row, const std::string& title) {
    screen_.fillRect(1, row, 80, row, 0xC4, kRuleAttr);
    screen_.writeText(" " + title + " ", row, 3, kTextAttr);
}

void KeyDoctor::drawLog() {
    screen_.writeText(" Bytes received            Key   Name          What BRASK does with it", 2,
                      1, kNameAttr);
    // The newest key stands on the last row of the log; older ones move up.
    int first = kLogRows - static_cast<int>(log_.size());
    for (int i = 0; i < kLogRows; ++i) {
        int row = kLogTop + i;
        // Each row is blanked before the skip below, so nothing of an earlier drawing remains.
        // With 3 entries first is 7, and the entries fill the last three rows.
        screen_.fillRect(1, row, 80, row, ' ', kTextAttr);
        if (i < first) continue;
        const LoggedKey& k = log_[static_cast<std::size_t>(i - first)];
        // The columns are fixed: bytes 2 to 26, key word from 28, name 34 to 46, meaning 48 to 80.
        // A byte text over 25 characters keeps 24 and ends in "~" to show the cut.
        std::string bytes = k.bytes.size() > 25 ? k.bytes.substr(0, 24) + "~" : k.bytes;
        screen_.writeText(bytes, row, 2, kTextAttr);
        char word[8];
        std::snprintf(word, sizeof word, "%04X", k.key);
        screen_.writeText(word, row, 28, kTextAttr);
        screen_.writeText(k.name.substr(0, 13), row, 34, kNameAttr);
        screen_.writeText(k.meaning.substr(0, 33), row, 48, kTextAttr);
    }
}

void KeyDoctor::drawMissing() {
    rule(kMissingTop - 1, "BRASK's shortcuts not delivered yet: " +
                              std::to_string(missing_.size()) + " of " + std::to_string(total_));
    screen_.fillRect(1, kMissingTop, 80, kMissingTop + kMissingRows - 1, ' ', kTextAttr);
    int row = kMissingTop, column = 2;
    for (KeyWord key : missing_) {
        std::string name = keyName(key);
        // A 5-letter name still fits at column 74, since 74 + 5 is 79, but moves to the next row
        // from column 75.
        if (column + static_cast<int>(name.size()) > 79) {
            ++row;
            column = 2;
        }
        // Names beyond the last row are left out, but the count in the heading still includes
        // them.
        if (row >= kMissingTop + kMissingRows) break;
        screen_.writeText(name, row, column, kTextAttr);
        column += static_cast<int>(name.size()) + 1;
    }
}

// At most four hints are returned, which matches kHintRows; a fifth would not be drawn.
std::vector<std::string> KeyDoctor::hints() const {
    std::vector<std::string> h;
    if (setup_.insideTmux)
        h.push_back("tmux: 'set -s escape-time 10' in ~/.tmux.conf, so Esc and Alt keys arrive.");
    if (!altSeen_)
        h.push_back("Alt keys: make the terminal send Esc for Alt (metaSendsEscape, Option=Meta).");
    bool protocol = setup_.keyboardProtocol && setup_.keyboardProtocol();
    h.push_back(protocol
                    ? "kitty keyboard protocol: in use; every key and Scroll Lock are reported."
                    : "kitty keyboard protocol: not offered; kitty, foot, WezTerm send every key.");
    h.push_back("A key missing above is taken first: free it in the terminal's or desktop's keys.");
    return h;
}

void KeyDoctor::drawHints() {
    rule(kHintTop - 1, "If a key does nothing");
    screen_.fillRect(1, kHintTop, 80, kHintTop + kHintRows - 1, ' ', kTextAttr);
    std::vector<std::string> h = hints();
    for (int i = 0; i < kHintRows && i < static_cast<int>(h.size()); ++i)
        screen_.writeText(" " + h[static_cast<std::size_t>(i)].substr(0, 78), kHintTop + i, 1,
                          kTextAttr);
}

void KeyDoctor::draw() {
    std::string title = " BRASK key doctor   TERM=" + (setup_.term.empty() ? "?" : setup_.term);
    if (setup_.insideTmux) title += " in tmux";
    if (setup_.linuxConsole) title += " (Linux console)";
    title.resize(80, ' ');
    screen_.writeText(title, 1, 1, kTitleAttr);
    drawLog();
    drawMissing();
    drawHints();
    std::string foot = " Press keys to see what arrives.   Esc three times in a row quits.";
    foot.resize(80, ' ');
    screen_.writeText(foot, screen_.rows(), 1, kTitleAttr);
    screen_.setCursorShape(CursorKind::Hidden);
}

int KeyDoctor::run() {
    screen_.setTextAttr(kTextAttr);
    screen_.clearScreen();
    draw();
    while (escapes_ < kQuitEscapes && !screen_.hungUp()) {
        screen_.waitForInput();
        // Bytes are collected before the keys are taken, so that takeKey finds the ones belonging
        // to its key.
        takeBytes();
        bool any = false;
        // The Esc count is tested only after the whole ring is drained, so three Escs followed by
        // another key in the same turn do not quit.
        while (std::optional<KeyWord> key = screen_.keyRing().takeKey()) {
            takeKey(*key);
            any = true;
        }
        // Completed clicks only: a button still held has no click yet.
        while (screen_.mouse().clickReady()) {
            takeKey(screen_.mouse().takeClick().key);
            any = true;
        }
        if (any) draw();
    }
    screen_.clearScreen();
    screen_.flush();
    return 0;
}

} // namespace

int runKeyDoctor(Screen& screen, const KeyDoctorSetup& setup) {
    screen.detectScreen();
    KeyDoctor doctor(screen, setup);
    return doctor.run();
}

int keyDoctorOption(std::FILE* out) {
    std::string error;
    std::unique_ptr<TtyTerminal> terminal = TtyTerminal::open(error);
    if (!terminal) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Switched on before any input is read, so that the log can show the bytes behind each key.
    terminal->keepRawInput(true);
    KeyDoctorSetup setup;
    const char* term = std::getenv("TERM");
    // TERM may be unset, and a std::string must not be built from a null pointer.
    setup.term = term ? term : "";
    setup.insideTmux = std::getenv("TMUX") != nullptr;
    setup.linuxConsole = terminal->linuxConsole();
    // The callbacks borrow this pointer; terminal keeps ownership and lives until the function
    // returns.
    TtyTerminal* tty = terminal.get();
    setup.rawInput = [tty] { return tty->takeRawInput(); };
    // The kitty protocol's answer comes with the first input; it is asked again at each draw.
    setup.keyboardProtocol = [tty] { return tty->keyboardProtocol(); };
    int code = 0;
    {
        // The inner block destroys the Screen, which uses the terminal, before the terminal is
        // restored and the closing line is printed.
        Screen screen(*terminal);
        code = runKeyDoctor(screen, setup);
    }
    terminal->restore();
    std::fputs("brask --keys: done.\n", out);
    return code;
}

} // namespace brask
