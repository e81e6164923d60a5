#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellumo {

// An ArtWorx file starts with a version byte, the 64 colours of the EGA's palette (six-bit red,
// green and blue each) and a font of 256 glyphs of 16 rows; its cells follow.
inline constexpr std::size_t kAdfPaletteBytes = 64 * 3;
inline constexpr std::size_t kAdfFontBytes = 256 * 16;
inline constexpr std::size_t kAdfHeaderBytes = 1 + kAdfPaletteBytes + kAdfFontBytes;
inline constexpr std::size_t kAdfWidth = 80;

// Which of the 64 colours the sixteen attribute colours (in the PC's order) show: the EGA's palette
// registers as the BIOS sets them, brown being colour 20 and the bright half 56-63.
inline constexpr std::array<std::uint8_t, 16> kEgaPaletteRegisters = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Reads ArtWorx art (.adf): its palette and font, then character/attribute pairs 80 columns
// wide. `text` is the file's bytes before its SAUCE trailer, kept in the screen as it is.
// ArtWorx drew in iCE colours (its editor lets every cell have a bright background, and its
// files have no flag for it), so the blink bit is always the bright background bit. An odd last
// byte is dropped; rows past limits.mostRows or the cell cap are cut. Throws ArtFormatError when
// the text ends before the cells start (in the palette or the font).
ArtScreen readAdfArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits = {});

} // namespace vellumo
