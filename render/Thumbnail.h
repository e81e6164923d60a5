#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiScreen.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/ArtExcerpt.h"
#include "core/document/Document.h"
#include "render/ArtPainter.h"
#include "render/GlyphMasks.h"

#include <QImage>

namespace vellumo {

// What a thumbnail shows of a text: the top left of the art, at most this many lines and
// columns, from the first bytes of the file only, so that a file of any size is done at once.
inline constexpr std::size_t kThumbnailLines = 100;
inline constexpr std::size_t kThumbnailColumns = 160;
inline constexpr std::uint64_t kThumbnailBytes = std::uint64_t{64} << 10;

// The part of a file a thumbnail reads.
ExcerptLimits thumbnailExcerptLimits();
// The same for ANSI art: as many bytes of its text and no more rows.
AnsiReadLimits thumbnailAnsiLimits();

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

// The thumbnail of an art screen in its screen font's pixels, laid out as drawAnsiThumbnail()
// lays it out.
QImage drawScreenThumbnail(const ArtScreen& art, const GlyphMasks& masks, int size);

} // namespace vellumo
