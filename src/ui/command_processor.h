// The command processor: turns key words (and mouse pseudo keys) into command codes by matching
// one- and two-key sequences against a primary and an optional secondary key table. Every window
// that reads commands reads them through one; the editor windows share one.
#pragma once

#include "screen/key_word.h"
#include "ui/command_codes.h"
#include "ui/key_table.h"

#include <cstdint>
#include <functional>

namespace brask {

class CommandWindow;

using CpOptions = std::uint16_t;

constexpr CpOptions cpFoldSecondKey = 0x0001;
constexpr CpOptions cpMouse = 0x0002;
constexpr CpOptions cpUpperAll = 0x0004;
constexpr CpOptions cpWordCommands = 0x0008;
constexpr CpOptions cpSecondaryFirst = 0x0010;
constexpr CpOptions cpInsertControls = 0x0020;
constexpr CpOptions kCpInternalOptions = 0xE000;

// The two procedures a command processor reads keys with.
struct KeyProcs {
    std::function<KeyWord()> readKey; // waits for and returns the next key word
    std::function<bool()> keyPressed; // true when a key is waiting
    bool valid() const { return readKey && keyPressed; }
};

using HelpProc =
    std::function<void(std::uint8_t source, CommandWindow& window, std::uint16_t helpIndex)>;
using AfterKeyHook = std::function<void(MatchResult result, KeyWord key)>;

class CommandProcessor {
public:
    // keyboard: the plain keyboard procedures; mouse: the combined keyboard-and-mouse ones (leave
    // them empty when no mouse is present: cpMouse then keeps the keyboard procedures).
    CommandProcessor(KeyTable& primary, KeyProcs keyboard, KeyProcs mouse = {});
    virtual ~CommandProcessor() = default;
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    // Installs the caller's table (null removes it).
    void SetSecondaryTable(KeyTable* table) { secondary_ = table; }
    KeyTable& primaryTable() { return *primary_; }
    KeyTable* secondaryTable() { return secondary_; }

    void SetCpOptions(CpOptions mask);
    void ClearCpOptions(CpOptions mask);
    CpOptions cpOptions() const { return options_; }
    void SetHelpProc(HelpProc proc) { helpProc_ = std::move(proc); }
    void SetAfterKeyHook(AfterKeyHook hook) { afterKeyHook_ = std::move(hook); }

    // Binds a one- or two-key sequence in the primary table; command 0 removes an existing
    // binding, and binds an unbound sequence to no command.
    // Failures (12050 conflict, 12051 full, 18501 bad count) stay in cpError and make every
    // later AddKey do nothing.
    void AddKey(Command command, int keyCount, KeyWord key1, KeyWord key2 = 0);
    ErrorCode cpError() const { return cpError_; }

    // Reads keys until a command is determined; key receives the last key word read.
    Command GetCommand(KeyWord& key);

    // Overridable key and hook procedures.
    virtual KeyWord ReadKey();
    virtual bool KeyPressed();
    virtual void GetHelp(std::uint8_t source, CommandWindow& window, std::uint16_t helpIndex);
    virtual void AfterKey(MatchResult result, KeyWord key);

private:
    void selectKeyProcs();
    static Command unboundCommand(const KeySequence& seq, int keysRead, CpOptions options);
    std::uint8_t keyByte(KeyWord key, bool firstKey) const;

    KeyTable* primary_;
    KeyTable* secondary_ = nullptr;
    KeyProcs keyboard_;
    KeyProcs mouse_;
    KeyProcs active_;
    CpOptions options_ = cpFoldSecondKey;
    HelpProc helpProc_;
    AfterKeyHook afterKeyHook_;
    ErrorCode cpError_ = 0;
};

} // namespace brask
