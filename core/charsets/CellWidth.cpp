#include "core/charsets/CellWidth.h"

#include <unicode/uchar.h>

namespace vellumo {

std::uint32_t cellWidth(char32_t codePoint) noexcept {
    const auto c = static_cast<UChar32>(codePoint);
    const int8_t category = u_charType(c);
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) {
        return 0;
    }
    const int32_t eastAsianWidth = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return eastAsianWidth == U_EA_WIDE || eastAsianWidth == U_EA_FULLWIDTH ? 2 : 1;
}

} // namespace vellumo
