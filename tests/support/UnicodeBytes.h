#pragma once

// Text written in the forms of Unicode, byte by byte, for tests of detection and decoding.

#include <string>
#include <string_view>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace vellumo::test {

inline const std::string kUtf8Mark = "\xEF\xBB\xBF";
inline const std::string kUtf16LeMark = "\xFF\xFE";
inline const std::string kUtf16BeMark = "\xFE\xFF";

// Well-formed UTF-8 as UTF-16 bytes in that order, without a byte-order mark.
inline std::string utf16Bytes(std::string_view utf8, bool bigEndian) {
    std::string out;
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    int32_t at = 0;
    const auto size = static_cast<int32_t>(utf8.size());
    while (at < size) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, size, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        if (U_IS_BMP(c)) {
            put(static_cast<char16_t>(c));
        } else {
            put(static_cast<char16_t>(U16_LEAD(c)));
            put(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

inline std::string utf16Le(std::string_view utf8) {
    return utf16Bytes(utf8, false);
}
inline std::string utf16Be(std::string_view utf8) {
    return utf16Bytes(utf8, true);
}

} // namespace vellumo::test
