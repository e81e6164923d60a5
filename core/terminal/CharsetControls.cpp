#include "core/terminal/CharsetControls.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/LineDecoder.h"
#include "core/terminal/VisibleControls.h"

#include <string>

namespace vellumo {

bool textMayHoldControls(CharsetCode code) {
    if (isDoubleByteCodePage(codePageOf(code))) {
        return true;
    }
    // A byte a character: the text holds what its bytes decode to, each on its own.
    const auto decoder = makeLineDecoder(code);
    for (int byte = 1; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        std::string decoded;
        decoder->appendUtf8(std::string_view(&character, 1), decoded);
        std::string shown = decoded;
        showControlsVisibly(shown, 0, TabUse::Layout);
        if (shown != decoded) {
            return true;
        }
    }
    return false;
}

} // namespace vellumo
