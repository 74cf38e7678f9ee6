// The macro table and the playback hook.
#include "macros/macro_table.h"

#include "screen/screen.h"

namespace brask {

int MacroTable::defineMacro(KeyWord hotkey, std::span<const KeyWord> keys, std::string_view name) {
    if (keys.empty()) return kMacroNoKeys;
    if (keys.size() > static_cast<std::size_t>(kMacroMaxKeys)) return kMacroNoRoom;
    MacroSlot* target = nullptr;
    for (MacroSlot& s : slots_)
        if (s.used() && s.hotkey == hotkey) target = &s;
    if (!target) {
        for (MacroSlot& s : slots_) {
            if (!s.used()) {
                target = &s;
                break;
            }
        }
    }
    if (!target) return kMacroTableFull;
    target->hotkey = hotkey;
    target->keys = std::make_shared<const std::vector<KeyWord>>(keys.begin(), keys.end());
    if (name.empty())
        target->name.reset();
    else
        target->name = std::string(name.substr(0, kMacroMaxName));
    return kMacroDefined;
}

void MacroTable::deleteAllMacros() {
    for (MacroSlot& s : slots_)
        s = MacroSlot{};
}

const MacroSlot* MacroTable::find(KeyWord hotkey) const {
    if (hotkey == kNoKey) return nullptr;
    for (const MacroSlot& s : slots_)
        if (s.used() && s.hotkey == hotkey) return &s;
    return nullptr;
}

int MacroTable::count() const {
    int n = 0;
    for (const MacroSlot& s : slots_)
        n += s.used() ? 1 : 0;
    return n;
}

void MacroEngine::startMacro(KeyWord hotkey) {
    if (const MacroSlot* s = table_.find(hotkey)) {
        playing_ = s->keys;
        playbacks_ = playbacks_ == 0xFFFFFFFFu ? 1 : playbacks_ + 1;
        position_ = 0;
    }
}

void MacroEngine::stopPlaying() {
    playing_.reset();
    position_ = 0;
}

bool MacroEngine::installHook(Screen& screen) {
    if (screen_) return true;
    stopPlaying();
    enabled_ = false;
    below_ = screen.setKeyboardHook(this);
    screen_ = &screen;
    return true;
}

void MacroEngine::removeHook() {
    stopPlaying();
    enabled_ = false;
    if (!screen_) return;
    screen_->setKeyboardHook(below_);
    screen_ = nullptr;
    below_ = nullptr;
}

// A macro's keys are answered first (a check does not use them up); at its end, or when none
// plays, the ring is looked at: a waiting hotkey is taken out and its macro starts, so the
// reader never sees the hotkey itself. Keys that come from a macro are never taken as hotkeys,
// and a hotkey pressed while a macro plays waits in the ring until the macro has ended.
std::optional<KeyWord> MacroEngine::serveKey(bool take, KeySource& below) {
    for (;;) {
        if (playing_) {
            // FFFFh is never a key: a macro ends at its last key or at the first FFFFh in it.
            if (position_ < playing_->size() && (*playing_)[position_] != kNoKey) {
                KeyWord key = (*playing_)[position_];
                if (take) ++position_;
                return key;
            }
            stopPlaying();
        }
        std::optional<KeyWord> waiting = below_ ? below_->serveKey(false, below) : below.peekKey();
        if (!waiting) return std::nullopt;
        const MacroSlot* s = enabled_ ? table_.find(*waiting) : nullptr;
        if (!s) return below_ ? below_->serveKey(take, below) : (take ? below.takeKey() : waiting);
        below_ ? below_->serveKey(true, below) : below.takeKey();
        playing_ = s->keys;
        playbacks_ = playbacks_ == 0xFFFFFFFFu ? 1 : playbacks_ + 1;
        position_ = 0;
    }
}

} // namespace brask
