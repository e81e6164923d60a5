#pragma once

#include <cstdint>

namespace vellumo {

// How wide a SAUCE record's flags (bits 1-2) say the cells of text-mode art are: 01 asks for
// eight pixels, 10 for nine, as a VGA text screen shows them. 00 is what records from before
// the bits were given hold, and 11 means nothing; both leave the width unstated.
enum class LetterSpacing { Unstated, EightPixels, NinePixels };

constexpr LetterSpacing letterSpacingOf(std::uint8_t sauceFlags) noexcept {
    switch ((sauceFlags >> 1) & 0x3) {
    case 1:
        return LetterSpacing::EightPixels;
    case 2:
        return LetterSpacing::NinePixels;
    default:
        return LetterSpacing::Unstated;
    }
}

} // namespace vellumo
