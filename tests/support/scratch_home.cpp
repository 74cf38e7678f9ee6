// The scratch home and the scoped environment variable of the tests.
#include "support/scratch_home.h"

#include <cstdlib>

namespace brask {

namespace {

// Copies the text at once, since a later setenv or unsetenv may invalidate the pointer from
// getenv. An empty value stays distinct from an unset one.
std::optional<std::string> currentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void putValue(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace

// old_ must read name_, because the parameter has already been moved from.
ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value)
    : name_(std::move(name)), old_(currentValue(name_)) {
    putValue(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    putValue(name_, old_);
}

// scratch_ is declared first, so its path exists here.
ScratchHome::ScratchHome() : home_("HOME", scratch_.path().string()) {}

} // namespace brask
