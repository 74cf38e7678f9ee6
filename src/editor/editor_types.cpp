// Messages of the buffer error codes.
#include "editor/editor_types.h"

namespace brask {

// Each result views a string literal, so it stays valid after the call.
std::string_view bufferErrorMessage(ErrorCode code) {
    // 27110 % 10000 is 7110, so 27110 and 7110 share a message.
    switch (code % 10000) {
    case 7110:
        return "Edit buffer is full";
    case 7111:
        return "Line too long, carriage return inserted";
    case 7112:
        return "Limit on number of lines has been reached";
    case 7113:
        return "Limit on number of lines has been exceeded";
    default:
        return "Error";
    }
}

} // namespace brask
