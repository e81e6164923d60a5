#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "core/document/SauceRecord.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vellumo {

// An iCE Draw file starts with 0x04 "1.4" and the corners of its window (x1, y1, x2, y2, 16-bit
// little-endian each); it ends with its font (256 glyphs of 16 rows) and then its palette
// (sixteen six-bit red, green and blue triples, in the PC's order of colours).
inline constexpr std::size_t kIdfHeaderBytes = 4 + 4 * 2;
inline constexpr std::size_t kIdfFontBytes = 256 * 16;
inline constexpr std::size_t kIdfPaletteBytes = 16 * 3;

// Whether the first bytes of a file are iCE Draw's signature.
bool looksLikeIdf(std::string_view head);

// Reads iCE Draw art (.idf). `text` is the file's bytes before its SAUCE trailer, all of them:
// the font and palette are its last bytes. The screen is x2 + 1 columns wide and as tall as the
// cells reach. Between header and font lie character/attribute pairs, where the pair 0x01 0x00
// is followed by a count, a 16-bit little-endian word as the format describes it (a run of 256
// cells or more needs its high byte), and a pair that is put count times over. iCE colours are
// always on. A run or pair cut short at the end is dropped; rows past limits.mostRows or the cell
// cap are cut. The signature is not checked (a caller picks the reader). Throws ArtFormatError when
// the text is too short for the header, font and palette, or wider than kWidestAnsi columns.
ArtScreen readIdfArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits = {});

} // namespace vellumo
