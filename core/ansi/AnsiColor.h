#pragma once

#include <cstdint>

namespace vellumo {

// A color as ANSI art names it: an entry of the 256-color palette (the sixteen VGA colors
// first, in the order of SGR 30-37 and 90-97), or a 24-bit RGB value. Palette entries stay
// entries, so that bold and iCE colors can brighten them and a terminal can be given the
// same index back.
class AnsiColor {
public:
    constexpr AnsiColor() = default;

    static constexpr AnsiColor palette(std::uint8_t index) { return AnsiColor(index); }
    static constexpr AnsiColor rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return AnsiColor(kRgbBit | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) |
                         std::uint32_t{blue});
    }

    constexpr bool isPalette() const { return (bits_ & kRgbBit) == 0; }
    // The palette entry; only meaningful when isPalette().
    constexpr std::uint8_t paletteIndex() const { return static_cast<std::uint8_t>(bits_); }
    // The RGB value as 0xRRGGBB; only meaningful when !isPalette().
    constexpr std::uint32_t rgbValue() const { return bits_ & 0xFFFFFF; }

    friend constexpr bool operator==(AnsiColor, AnsiColor) = default;

private:
    static constexpr std::uint32_t kRgbBit = 1U << 24;

    explicit constexpr AnsiColor(std::uint32_t bits) : bits_(bits) {}

    std::uint32_t bits_ = 0;
};

// Light grey on black, as DOS started and as SGR 0, 39 and 49 return to.
inline constexpr AnsiColor kDefaultAnsiForeground = AnsiColor::palette(7);
inline constexpr AnsiColor kDefaultAnsiBackground = AnsiColor::palette(0);

} // namespace vellumo
