#pragma once

#include "bitmap/ScreenThumbnail.h"
#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/ArtExcerpt.h"
#include "core/document/Document.h"
#include "render/ArtPainter.h"

#include <QImage>

namespace vellumo {

// The part of a file a thumbnail reads, as for ANSI art (see bitmap/ScreenThumbnail.h).
ExcerptLimits thumbnailExcerptLimits();

// The thumbnail of a text drawn in `style`: its top left part, as wide as its widest line (up
// to kThumbnailColumns) and no taller than wide, scaled with its aspect kept so that its longer
// side is `size` pixels. Art smaller than that is drawn larger first rather than blown up, so
// that it stays sharp. A null image when the memory for it cannot be had.
QImage drawThumbnail(const Document& document, const LineDecoder& decoder, const ArtStyle& style,
                     int size);

// The thumbnail of ANSI art, laid out as a text's (its screen as wide as the art, up to
// kThumbnailColumns), every cell in the art's own colors: only the style's font is used.
QImage drawAnsiThumbnail(const AnsiScreen& screen, const LineDecoder& decoder,
                         const ArtStyle& style, int size);

} // namespace vellumo
