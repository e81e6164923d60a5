#pragma once

#include "core/ansi/AnsiColor.h"
#include "core/ansi/AnsiLook.h"

#include <cstdint>

namespace vellumo {

// The look of a cell from a text-mode attribute byte, as the video memory of a PC holds it:
// the low nibble is the foreground, bits 4-6 the background and bit 7 blink. With iCE colours
// bit 7 is the background's bright bit instead, so that all sixteen colours can be behind a
// character.
constexpr AnsiLook lookOfAttribute(std::uint8_t attribute, bool iceColors) noexcept {
    const auto foreground = static_cast<std::uint8_t>(attribute & 0x0F);
    const bool blink = (attribute & 0x80) != 0;
    const auto background =
        static_cast<std::uint8_t>(iceColors ? attribute >> 4 : (attribute >> 4) & 0x07);
    return AnsiLook{.foreground = AnsiColor::palette(foreground),
                    .background = AnsiColor::palette(background),
                    .blink = blink && !iceColors};
}

} // namespace vellumo
