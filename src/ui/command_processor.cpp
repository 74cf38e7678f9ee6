// Reading commands: keys are accumulated into a sequence of at most two keys and matched against
// the primary and secondary tables until one gives a full match or none does. Also the table
// changes by AddKey, whose failures are sticky.
#include "ui/command_processor.h"

#include <cassert>
#include <utility>

namespace brask {

namespace {
std::uint8_t upper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
// Second keys are folded so that Ctrl-K b, Ctrl-K B and Ctrl-K Ctrl-B give the same bytes.
std::uint8_t fold(std::uint8_t c) {
    c = upper(c);
    return c >= 65 && c <= 95 ? c - 64 : c;
}
} // namespace

CommandProcessor::CommandProcessor(KeyTable& primary, KeyProcs keyboard, KeyProcs mouse)
    : primary_(&primary), keyboard_(std::move(keyboard)), mouse_(std::move(mouse)) {
    assert(keyboard_.valid());
    active_ = keyboard_;
}

void CommandProcessor::selectKeyProcs() {
    active_ = (options_ & cpMouse) && mouse_.valid() ? mouse_ : keyboard_;
}

void CommandProcessor::SetCpOptions(CpOptions mask) {
    options_ |= mask & ~kCpInternalOptions;
    selectKeyProcs();
}

void CommandProcessor::ClearCpOptions(CpOptions mask) {
    options_ &= ~(mask & ~kCpInternalOptions);
    selectKeyProcs();
}

KeyWord CommandProcessor::ReadKey() {
    return active_.readKey();
}
bool CommandProcessor::KeyPressed() {
    return active_.keyPressed();
}

void CommandProcessor::GetHelp(std::uint8_t source, CommandWindow& window,
                               std::uint16_t helpIndex) {
    if (helpProc_) helpProc_(source, window, helpIndex);
}

void CommandProcessor::AfterKey(MatchResult result, KeyWord key) {
    if (afterKeyHook_) afterKeyHook_(result, key);
}

std::uint8_t CommandProcessor::keyByte(KeyWord key, bool firstKey) const {
    std::uint8_t c = charCode(key);
    if (options_ & cpUpperAll) c = upper(c);
    if (!firstKey && (options_ & cpFoldSecondKey)) c = fold(c);
    return c;
}

Command CommandProcessor::unboundCommand(const KeySequence& seq, int keysRead, CpOptions options) {
    if (keysRead != 1 || seq.length != 1) return CmdNone; // extended keys, two-key sequences
    std::uint8_t c = seq.bytes[0];
    if (c == 127) return CmdNone;
    if (c < 32) return (options & cpInsertControls) ? CmdInsertChar : CmdNone;
    return CmdInsertChar;
}

Command CommandProcessor::GetCommand(KeyWord& key) {
    KeyTable* first = primary_;
    KeyTable* second = secondary_;
    if ((options_ & cpSecondaryFirst) && second) std::swap(first, second);
    bool word = options_ & cpWordCommands;
    KeySequence seq;
    bool restricted = false; // only the second table is searched from here on
    for (int keysRead = 1;; ++keysRead) {
        key = ReadKey();
        bool added =
            charCode(key) == 0 ? seq.add(key) : seq.add(makeKey(0, keyByte(key, keysRead == 1)));
        KeyMatch match;
        if (added && !restricted) {
            match = first->Match(seq.view(), word);
            if (match.result != MatchResult::Full && second) {
                KeyMatch other = second->Match(seq.view(), word);
                if (other.result == MatchResult::Full ||
                    (match.result == MatchResult::None && other.result == MatchResult::Partial)) {
                    restricted = match.result == MatchResult::None;
                    match = other;
                }
            }
        } else if (added) {
            match = second->Match(seq.view(), word);
        }
        AfterKey(match.result, key);
        if (match.result == MatchResult::Full) return match.command;
        if (match.result == MatchResult::None) return unboundCommand(seq, keysRead, options_);
    }
}

void CommandProcessor::AddKey(Command command, int keyCount, KeyWord key1, KeyWord key2) {
    if (cpError_ != 0) return;
    if (keyCount != 1 && keyCount != 2) {
        cpError_ = kErrBadKeyCount;
        return;
    }
    KeySequence seq;
    // Keys are stored as GetCommand will accumulate them, so that a binding can match.
    auto encode = [&](KeyWord k, bool firstKey) {
        return charCode(k) == 0 ? seq.add(k) : seq.add(makeKey(0, keyByte(k, firstKey)));
    };
    encode(key1, true);
    if (keyCount == 2) encode(key2, false);
    bool word = options_ & cpWordCommands;
    // A bound sequence gets the new command, or loses its binding for command 0; an unbound one
    // is appended, also with command 0, which then swallows the key instead of typing it.
    KeyMatch match = primary_->Match(seq.view(), word);
    if (match.result == MatchResult::Full) {
        if (command == CmdNone)
            primary_->Remove(match.entry, word);
        else
            primary_->SetCommand(match.entry, command, word);
    } else if (match.result == MatchResult::Partial) {
        cpError_ = kErrTableConflict;
    } else if (!primary_->Append(seq.view(), command, word)) {
        cpError_ = kErrTableFull;
    }
}

} // namespace brask
