#pragma once

#include "core/document/TextEncoding.h"

#include <cstddef>
#include <string_view>
#include <unicode/utf16.h>

namespace vellumo {

// The 16-bit unit at byte `at` of UTF-16 text in that byte order; at + 1 < bytes.size().
inline char16_t utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) noexcept {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

// One character of UTF-16 text: its code point and how many bytes it took.
struct Utf16Character {
    char32_t codePoint;
    std::size_t bytes;
};

// The character at byte `at` (< bytes.size()). A surrogate without its partner and an odd byte
// at the end are each one U+FFFD, and take only their own bytes, so the next character is never
// swallowed.
inline Utf16Character utf16CharacterAt(std::string_view bytes, std::size_t at,
                                       bool bigEndian) noexcept {
    if (bytes.size() - at < 2) {
        return {U'\uFFFD', 1};
    }
    const char16_t unit = utf16UnitAt(bytes, at, bigEndian);
    if (!U16_IS_SURROGATE(unit)) {
        return {unit, 2};
    }
    if (U16_IS_SURROGATE_LEAD(unit) && bytes.size() - at >= 4) {
        const char16_t trail = utf16UnitAt(bytes, at + 2, bigEndian);
        if (U16_IS_TRAIL(trail)) {
            return {static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, trail)), 4};
        }
    }
    return {U'\uFFFD', 2};
}

} // namespace vellumo
