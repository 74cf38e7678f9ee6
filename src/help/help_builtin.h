// The help file built into the editor from the same sources as BRASK.HLP, used when no help file
// is found on disk. Defined by the generated source of the brask_help_builtin library.
#pragma once

#include <cstdint>
#include <span>

namespace brask {

std::span<const std::uint8_t> builtInHelpFile();

} // namespace brask
