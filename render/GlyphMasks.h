#pragma once

#include "bitmap/GlyphMasks.h"

#include <QRawFont>
#include <array>

namespace vellumo {

// The glyphs `font` draws for each byte's character, as masks. A byte whose character the font
// lacks (or U+FFFD, a byte the code page leaves unassigned) is blank. The cell is as tall as
// the font's ascent and descent at the size where the cell is eight pixels wide; the baseline
// lies its ascent down.
GlyphMasks drawGlyphMasks(QRawFont font, const std::array<char32_t, 256>& characters);

} // namespace vellumo
