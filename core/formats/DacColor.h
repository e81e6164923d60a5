#pragma once

#include <cstdint>

namespace vellumo {

// A colour level as the VGA's DAC holds it (six bits; the upper two bits of the byte are not
// part of it) widened to eight bits the way the DAC's output spans its range: the top bits
// repeated below, so that 0 stays 0x00 and 63 becomes 0xFF.
constexpr std::uint8_t dacLevel(std::uint8_t sixBits) noexcept {
    const auto level = static_cast<std::uint8_t>(sixBits & 0x3F);
    return static_cast<std::uint8_t>(level << 2 | level >> 4);
}

// Three six-bit levels (red, green, blue) as 0xRRGGBB.
constexpr std::uint32_t dacColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return std::uint32_t{dacLevel(red)} << 16 | std::uint32_t{dacLevel(green)} << 8 |
           std::uint32_t{dacLevel(blue)};
}

} // namespace vellumo
