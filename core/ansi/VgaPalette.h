#pragma once

#include "core/ansi/AnsiColor.h"

#include <array>
#include <cstdint>

namespace vellumo {

// The sixteen colors of the VGA text mode as 0xRRGGBB, in the order of SGR 30-37 then 90-97:
// black, red, green, brown, blue, magenta, cyan, light grey, then their bright forms. The
// levels are those of the VGA's 6-bit DAC: 0x00, 0xAA and, for the bright half, 0x55 added;
// brown is the one exception, its green halved to 0x55.
inline constexpr std::array<std::uint32_t, 16> kVgaColors = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// An entry of the 256-color palette as 0xRRGGBB: the VGA colors for 0-15 (art means those,
// not a terminal's), then xterm's 6 x 6 x 6 color cube and its 24 greys.
std::uint32_t paletteRgb(std::uint8_t index) noexcept;

// Any color as 0xRRGGBB.
inline std::uint32_t rgbOf(AnsiColor color) noexcept {
    return color.isPalette() ? paletteRgb(color.paletteIndex()) : color.rgbValue();
}

} // namespace vellumo
