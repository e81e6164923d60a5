#pragma once

#include "core/ansi/AnsiScreen.h"
#include "core/charsets/LineDecoder.h"
#include "render/ArtPainter.h"

#include <QImage>
#include <cstddef>

namespace vellumo {

// ANSI art as a picture, drawn as the window draws it (AnsiCellPainter): every cell's background
// in its own color, then its character in its foreground color, line and block characters
// through the same shapes as text so that color art has no seams. The painter's own colors are
// not used.
//
// Draws into `image` (Format_RGB32, device pixels; given the grid's device pixel ratio) as many
// rows of cells as it holds, starting at `firstRow`; rows below the screen are left black.
void renderAnsiInto(QImage& image, const ArtPainter& painter, const AnsiScreen& screen,
                    const LineDecoder& decoder, std::size_t firstRow = 0);

// The whole screen as a picture, with the grid's device pixel ratio; null when it cannot be
// made (too large for memory).
QImage renderAnsiImage(const ArtPainter& painter, const AnsiScreen& screen,
                       const LineDecoder& decoder);

} // namespace vellumo
