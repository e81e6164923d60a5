#pragma once

#include "core/ansi/ArtScreen.h"

#include <cstddef>
#include <string_view>

namespace vellumo {

// The most bytes an XBin picture can use of its file: the header, a palette, a font of 512
// glyphs 32 rows tall, and two bytes for every cell a screen holds and a row past them (to tell
// that the picture went on). A reader needs no more of a file however large it is.
inline constexpr std::size_t kMostXBinBytes = 11 + 48 + 512 * 32 + 2 * (8'000'000 + 65'535);

// Reads an XBin picture (its bytes up to any SAUCE record) into the model: its cells, its own
// palette (the DAC's six-bit values made eight-bit) and font when it carries them, iCE colours
// when it says its cells do not blink, and in 512-glyph mode each cell's choice of the two
// fonts. No more than mostRows rows are kept, nor more cells than a screen holds; a picture
// cut short keeps the cells it has. Throws ArtFormatError when there is nothing to show: a
// header, palette or font cut short, or a width or height of 0.
ArtScreen readXBin(std::string_view bytes, std::size_t mostRows);

} // namespace vellumo
