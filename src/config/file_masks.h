// The masks the file-name prompts offer, kept for the whole run: the Directory prompt's, the
// Load prompt's and the one offered when the same prompt chooses an options file. A prompt that
// is confirmed keeps what the user typed, so it is offered again next time.
#pragma once

#include <string>
#include <string_view>

namespace brask {

struct FileMasks {
    std::string dirMask;
    std::string fileMask;
    std::string cnfMask;
};

// dirMask and fileMask become "*." followed by the default extension, cnfMask "*.CNF".
inline void initFileMasks(FileMasks& masks, std::string_view defaultExt) {
    masks.dirMask = "*." + std::string(defaultExt);
    masks.fileMask = masks.dirMask;
    masks.cnfMask = "*.CNF";
}

} // namespace brask
