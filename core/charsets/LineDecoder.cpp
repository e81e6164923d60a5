/*
 * Picks a decoder for a charset: double-byte code pages decode through an open ICU converter, and
 * all others through a 256-entry byte table.
 */
#include "core/charsets/LineDecoder.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/MultiByteDecoder.h"
#include "core/charsets/SingleByteDecoder.h"

#include <string>

namespace vellumo {

std::unique_ptr<LineDecoder> makeLineDecoder(CharsetCode code) {
    const int codePage = codePageOf(code);
    if (isDoubleByteCodePage(codePage)) {
        return std::make_unique<MultiByteDecoder>(icuConverterName(codePage).c_str());
    }
    // Throws std::invalid_argument when no single-byte table exists for the code page.
    return std::make_unique<SingleByteDecoder>(codePage);
}

} // namespace vellumo
