#include "core/window/ErrorText.h"

namespace vellumo {

std::string withClosingFullStop(std::string_view text) {
    std::string result(text);
    if (!result.empty() && static_cast<unsigned char>(result.back()) > '.') {
        result += '.';
    }
    return result;
}

} // namespace vellumo
