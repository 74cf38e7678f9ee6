// The user's home for the length of a test: HOME pointed at a fresh scratch directory and
// XDG_CONFIG_HOME unset, both given back afterwards, so that nothing a test runs reads or writes
// the real user's per-user directory. Also one environment variable set for a while.
#pragma once

#include "support/scratch_dir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brask {

// Sets (or, with nullopt, unsets) one environment variable; the old value comes back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScratchHome {
public:
    ScratchHome();
    const std::filesystem::path& path() const { return scratch_.path(); }
    // The per-user directory that belongs to this home: HOME/.config/brask.
    std::filesystem::path userDirectory() const { return scratch_.path() / ".config" / "brask"; }

private:
    ScratchDir scratch_;
    ScopedEnvironment home_;
    ScopedEnvironment xdg_{"XDG_CONFIG_HOME", std::nullopt};
};

} // namespace brask
