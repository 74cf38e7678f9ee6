// The keystroke macros: the table of up to 100 macros, each a hotkey bound to a sequence of key
// words and an optional name, and the keyboard hook that plays them. The hook sits between every
// reader of keys and the keyboard ring: a hotkey waiting in the ring is taken out and replaced by
// its macro's keys, so the editor, the menus and every dialog receive them as if typed.
#pragma once

#include "screen/keyboard.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brask {

class Screen;

constexpr int kMacroSlots = 100;
constexpr int kMacroMaxKeys = 1000;
constexpr std::size_t kMacroMaxName = 255;

// Results of defineMacro.
constexpr int kMacroDefined = 0;
constexpr int kMacroTableFull = 1;
constexpr int kMacroNoRoom = 2; // more keys than a macro holds
constexpr int kMacroNoKeys = 3;

// One used slot: its keys are shared with a playback in progress, so that redefining or deleting
// the macro being played never pulls the keys away from under it.
struct MacroSlot {
    KeyWord hotkey = kNoKey;
    std::shared_ptr<const std::vector<KeyWord>> keys;
    std::optional<std::string> name; // none for an unnamed macro
    bool used() const { return keys != nullptr; }
};

class MacroTable {
public:
    // Binds keys (1 to 1000 of them) and a name (empty: no name; cut to 255 characters) to the
    // hotkey: in the hotkey's own slot, else in the lowest free one. Without keys, with too many,
    // or with the table full nothing changes and the result says why.
    int defineMacro(KeyWord hotkey, std::span<const KeyWord> keys, std::string_view name);
    void deleteAllMacros();
    // The slot bound to the hotkey, or null.
    const MacroSlot* find(KeyWord hotkey) const;
    // Slots 1 to 100 by index 0 to 99.
    const MacroSlot& slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }
    int count() const;

private:
    std::array<MacroSlot, kMacroSlots> slots_{};
};

// The macro engine: the table, the playback state and the hook that every key read passes.
class MacroEngine : public KeyboardHook {
public:
    MacroTable& table() { return table_; }
    const MacroTable& table() const { return table_; }

    // Hotkeys found waiting in the ring are expanded only while enabled; startMacro plays
    // regardless.
    void enable() { enabled_ = true; }
    void disable() { enabled_ = false; }
    bool enabled() const { return enabled_; }
    bool playing() const override { return playing_ != nullptr; }
    // A number for the playback going on, new for each one; 0 while none plays.
    std::uint32_t playback() const { return playing_ ? playbacks_ : 0; }

    // Plays the hotkey's macro from its first key, when it has one.
    void startMacro(KeyWord hotkey);
    void stopPlaying() override;

    // Puts the hook in front of the screen's keyboard ring (true when it is there, also when it
    // was already), and takes it away again. Taking it away stops a playback and disables
    // hotkeys; the table is kept, so macros not yet saved survive a tool run.
    bool installHook(Screen& screen);
    void removeHook();
    bool hookInstalled() const { return screen_ != nullptr; }

    std::optional<KeyWord> serveKey(bool take, KeySource& below) override;

private:
    MacroTable table_;
    bool enabled_ = false;
    std::shared_ptr<const std::vector<KeyWord>> playing_;
    std::size_t position_ = 0;
    std::uint32_t playbacks_ = 0;
    Screen* screen_ = nullptr;
    KeyboardHook* below_ = nullptr;
};

} // namespace brask
