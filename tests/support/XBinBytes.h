#pragma once

// XBin pictures written byte by byte, for the tests of the reader and of those that draw it.

#include <cstdint>
#include <string>
#include <vector>

namespace vellumo::test {

struct XBinFields {
    std::uint16_t width = 2;
    std::uint16_t height = 1;
    std::uint8_t fontHeight = 16;
    std::uint8_t flags = 0;
    // 48 six-bit values when the flags say there is a palette (written as they are, so that a
    // test can cut it short).
    std::string palette;
    // fontHeight bytes a glyph, 256 or 512 glyphs (written as they are).
    std::string font;
    // The cells as the file holds them, compressed or not.
    std::string data;
};

inline constexpr std::uint8_t kXBinPalette = 0x01;
inline constexpr std::uint8_t kXBinFont = 0x02;
inline constexpr std::uint8_t kXBinCompressed = 0x04;
inline constexpr std::uint8_t kXBinNoBlink = 0x08;
inline constexpr std::uint8_t kXBin512 = 0x10;

inline std::string xbinBytes(const XBinFields& fields) {
    std::string bytes("XBIN\x1A", 5);
    bytes.push_back(static_cast<char>(fields.width & 0xFF));
    bytes.push_back(static_cast<char>(fields.width >> 8));
    bytes.push_back(static_cast<char>(fields.height & 0xFF));
    bytes.push_back(static_cast<char>(fields.height >> 8));
    bytes.push_back(static_cast<char>(fields.fontHeight));
    bytes.push_back(static_cast<char>(fields.flags));
    return bytes + fields.palette + fields.font + fields.data;
}

// A font whose glyph g has every row equal to `rowOf(g)`.
template <typename RowOf> std::string xbinFont(int glyphs, int height, RowOf rowOf) {
    std::string font;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        font.append(static_cast<std::size_t>(height), static_cast<char>(rowOf(glyph)));
    }
    return font;
}

} // namespace vellumo::test
