#pragma once

#include "bitmap/GlyphMasks.h"
#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/ArtScreen.h"
#include "png/PngRowEncoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellumo {

// What a thumbnail shows of a text: the top left of the art, at most this many lines and
// columns, from the first bytes of the file only, so that a file of any size is done at once.
inline constexpr std::size_t kThumbnailLines = 100;
inline constexpr std::size_t kThumbnailColumns = 160;
inline constexpr std::uint64_t kThumbnailBytes = std::uint64_t{64} << 10;

// The part of ANSI art a thumbnail reads: kThumbnailBytes of its text and no more rows.
AnsiReadLimits thumbnailAnsiLimits();

// How a thumbnail of art `columns` wide and `lines` tall in cells of the given size is drawn:
// how many rows it shows (no more than make it square) and how many device pixels a pixel of
// the natural size becomes, so that its longer side is at least `size` before it is scaled down.
struct ThumbnailShape {
    std::size_t rows;
    int enlargement;
};
ThumbnailShape thumbnailShape(int cellWidth, int cellHeight, std::size_t columns, std::size_t lines,
                              int size);

// Opaque pixels, 0xAARRGGBB, a row after another.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool empty() const noexcept { return pixels.empty(); }
};

// The image scaled with its aspect kept so that it fits a square of `size` pixels (its longer
// side `size`), each pixel of the result the mean of the part of the image it covers; the image
// as it is when it already has that size. Empty when a side would shrink to nothing.
PixelImage scaledToFit(const PixelImage& image, int size);

// The thumbnail of an art screen in its screen font's pixels: its top left part, as wide as the
// art (up to kThumbnailColumns) and no taller than wide, drawn in whole pixels and scaled to fit
// `size`.
PixelImage drawScreenThumbnail(const ArtScreen& art, const GlyphMasks& masks, int size);

// An image as a PNG file: a palette when it has no more than 256 colours, else red, green and
// blue. Empty when there was not the memory.
PngRowEncoder::File encodePixels(const PixelImage& image);

} // namespace vellumo
