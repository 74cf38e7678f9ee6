// Turns the bytes a terminal sends into input events: PC key words, mouse reports, held-modifier
// changes. Pure: no I/O, and time comes from the caller, so the Esc timeout is tested without
// sleeping. Any byte sequence is accepted; what is not understood is swallowed whole.
#pragma once

#include "screen/terminal.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brask {

using DecoderClock = std::chrono::steady_clock;
using DecoderTime = DecoderClock::time_point;

// Answers to the terminal queries sent at start-up, as far as they have arrived.
struct TerminalReplies {
    bool deviceAttributes = false;    // the primary device attributes answer came
    std::optional<int> keyboardFlags; // the kitty keyboard protocol answered with its flags
    std::optional<int> cursorStyle;   // the DECSCUSR number the terminal reported (DECRQSS)
};

// A function key as the running terminal's own description sends it: the whole sequence, and the
// F key with the modifiers it stands for.
struct TerminalFunctionKey {
    std::string bytes;
    int number = 1; // F1..F12
    std::uint8_t mods = 0;
};

class KeyDecoder {
public:
    // A lone Esc (or an Alt prefix with nothing after it) is resolved after this pause.
    static constexpr std::chrono::milliseconds kEscapeTimeout{25};
    // A paste whose end marker never comes ends after this much silence.
    static constexpr std::chrono::milliseconds kPasteTimeout{1000};
    // Longest control sequence kept; longer ones are discarded up to their final byte.
    static constexpr std::size_t kMaxSequence = 256;

    // Decodes bytes that arrived at `now`, appending the complete events to out. Bytes of an
    // unfinished sequence wait for more input or for the deadline.
    void feed(std::string_view bytes, DecoderTime now, std::vector<InputEvent>& out);
    // Resolves a waiting partial sequence once its deadline has passed.
    void expire(DecoderTime now, std::vector<InputEvent>& out);
    // Resolves whatever waits at once (end of input).
    void flush(std::vector<InputEvent>& out);
    // When bytes wait: the time at which expire resolves them.
    std::optional<DecoderTime> deadline() const;
    bool waiting() const { return !pending_.empty() || paste_; }

    // The Linux console sends ESC Tab for Shift-Tab (elsewhere it is Alt-Tab).
    void setLinuxConsole(bool on) { console_ = on; }
    // Modifiers known to be held (from the Linux console's shift state), applied to named keys
    // whose sequence carries none, since the console sends the same bytes with and without them.
    void setHeldModifiers(std::uint8_t mods) { held_ = mods; }
    // The terminal's own function-key sequences, consulted before the built-in table.
    void setFunctionKeys(std::vector<TerminalFunctionKey> keys) { functionKeys_ = std::move(keys); }

    TerminalReplies takeReplies();
    std::uint8_t mouseButtons() const { return mouseButtons_; }
    bool pasting() const { return paste_; }
    // Bytes held back for an unfinished sequence (bounded by kMaxSequence).
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    struct Sink;
    void decode(bool final, Sink& sink);
    std::size_t decodeOne(std::string_view s, bool final, Sink& sink);
    std::size_t decodeEscape(std::string_view s, bool final, Sink& sink);
    std::size_t decodeCsi(std::string_view s, bool final, Sink& sink);
    std::size_t decodeSs3(std::string_view s, bool final, Sink& sink);
    std::size_t decodeUtf8(std::string_view s, bool final, Sink& sink, std::uint8_t mods);
    std::size_t decodeX10Mouse(std::string_view s, bool final, Sink& sink);
    std::size_t decodeStatusReply(std::string_view s, bool final, Sink& sink);
    bool terminalFunctionKey(std::string_view sequence, Sink& sink);
    std::size_t discardCsi(std::string_view s);
    std::size_t decodePaste(std::string_view s, bool final, Sink& sink);
    void pasteText(std::string_view text, Sink& sink);
    void pasteKeys(std::string_view text, Sink& sink);
    void dispatchCsi(char prefix, std::string_view params, char final, Sink& sink);
    void csiTilde(const std::vector<std::vector<long>>& p, Sink& sink);
    void csiU(const std::vector<std::vector<long>>& p, Sink& sink);
    void csiLetter(const std::vector<std::vector<long>>& p, char final, Sink& sink);
    void sgrMouse(const std::vector<std::vector<long>>& p, bool release, Sink& sink);
    void mouseReport(int button, bool release, bool motion, long column, long row, Sink& sink);
    void namedKey(int key, std::uint8_t mods, int event, Sink& sink);
    void unicodeKey(char32_t cp, std::uint8_t mods, Sink& sink);
    void kittyCharKey(const std::vector<std::vector<long>>& p, long code, std::uint8_t mods,
                      Sink& sink);
    bool kittyModifierKey(long code, int event, Sink& sink);
    void syncKittyModifiers(std::uint8_t mods, Sink& sink);
    void emitShift(Sink& sink);

    std::string pending_;
    DecoderTime lastInput_{};
    bool paste_ = false;
    bool pasteCr_ = false;
    bool discarding_ = false;
    bool console_ = false;
    bool altPrefix_ = false; // decoding the sequence after ESC ESC: an Alt-modified key
    std::uint8_t held_ = 0;
    std::uint8_t mouseButtons_ = 0;
    std::uint8_t keyState_ = 0; // modifier keys held, from kitty key events (bits below)
    std::uint8_t shiftFlags_ = 0;
    TerminalReplies replies_;
    std::vector<TerminalFunctionKey> functionKeys_;
};

} // namespace brask
