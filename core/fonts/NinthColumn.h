#pragma once

#include <cstdint>

namespace vellumo {

// The first and last character whose ninth pixel column repeats the eighth.
inline constexpr std::uint8_t kFirstLineDrawingCharacter = 0xC0;
inline constexpr std::uint8_t kLastLineDrawingCharacter = 0xDF;

// One row of a glyph on a VGA text screen nine pixels wide, from the font's row of eight. The
// VGA widens every 8-pixel glyph by one column: for the line-drawing characters 0xC0-0xDF the
// ninth repeats the eighth, so that their horizontal strokes join up with the next cell, and
// for every other character it is blank, so that letters keep a gap between them. Rows are
// bits with the leftmost pixel highest: bit 7 of the eight, bit 8 of the nine.
constexpr std::uint16_t ninePixelRow(std::uint8_t character, std::uint8_t eightPixelRow) noexcept {
    const bool repeatsEighth =
        character >= kFirstLineDrawingCharacter && character <= kLastLineDrawingCharacter;
    const unsigned eighth = eightPixelRow & 1U;
    return static_cast<std::uint16_t>((unsigned{eightPixelRow} << 1) |
                                      (repeatsEighth ? eighth : 0U));
}

} // namespace vellumo
