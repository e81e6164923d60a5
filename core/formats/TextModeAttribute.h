#pragma once

#include "core/ansi/AnsiColor.h"
#include "core/ansi/AnsiLook.h"

#include <cstdint>

namespace vellumo {

// The number a PC's colour has among the palette entries of a look. The PC numbers its eight
// colours by their blue, green and red bits (1 is blue, 4 red), ANSI by red, green and blue
// (1 is red, 4 blue); the bright bit is the same in both.
constexpr std::uint8_t ansiIndexOfPcColour(std::uint8_t pcColour) noexcept {
    return static_cast<std::uint8_t>((pcColour & 0x0A) | (pcColour & 0x01) << 2 |
                                     (pcColour & 0x04) >> 2);
}

// The look of a cell from a text-mode attribute byte, as the video memory of a PC holds it:
// the low nibble is the foreground, bits 4-6 the background and bit 7 blink, the colours in
// the PC's order. With iCE colours
// bit 7 is the background's bright bit instead, so that all sixteen colours can be behind a
// character.
constexpr AnsiLook lookOfAttribute(std::uint8_t attribute, bool iceColors) noexcept {
    const auto foreground = static_cast<std::uint8_t>(attribute & 0x0F);
    const bool blink = (attribute & 0x80) != 0;
    const auto background =
        static_cast<std::uint8_t>(iceColors ? attribute >> 4 : (attribute >> 4) & 0x07);
    return AnsiLook{.foreground = AnsiColor::palette(ansiIndexOfPcColour(foreground)),
                    .background = AnsiColor::palette(ansiIndexOfPcColour(background)),
                    .blink = blink && !iceColors};
}

} // namespace vellumo
