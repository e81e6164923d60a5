/*
 * Makes thumbnails of ANSI art. thumbnailShape picks how many rows to show and a whole-number
 * enlargement, and drawScreenThumbnail paints those rows with a MaskCellPainter at that
 * enlargement. scaledToFit then averages the picture so its longer side is `size`. encodePixels
 * writes the result as a PNG, palette-indexed when the colours fit and 24-bit otherwise.
 */
#include "bitmap/ScreenThumbnail.h"

#include "bitmap/ColorTable.h"
#include "bitmap/MaskCellPainter.h"

#include <algorithm>
#include <utility>

namespace vellumo {

namespace {

// Beyond this the font cannot grow (its size is bounded), and one cell already fills any size.
constexpr int kMaxEnlargement = 64;

// The source pixels one destination pixel covers along a side `from` pixels long made `to`
// long, and by how much: on a grid where a source pixel is `to` units long and a destination
// pixel `from`, the units each shares with it (which sum to `from`).
struct Coverage {
    // The first source pixel covered; weights[i] belongs to source pixel first + i.
    std::size_t first = 0;
    std::vector<std::uint64_t> weights;
};

// For example, 3 pixels made 2 gives pixel 0 weights {2, 1} from source pixels 0 and 1, and pixel
// 1 weights {1, 2} from source pixels 1 and 2. Each set sums to 3, the source length.
std::vector<Coverage> coverages(std::size_t from, std::size_t to) {
    std::vector<Coverage> result(to);
    for (std::size_t d = 0; d < to; ++d) {
        const std::uint64_t start = d * from;
        const std::uint64_t end = start + from;
        Coverage& coverage = result[d];
        coverage.first = static_cast<std::size_t>(start / to);
        for (std::size_t s = coverage.first; s < from && s * to < end; ++s) {
            const std::uint64_t overlap =
                std::min<std::uint64_t>(end, (s + 1) * to) - std::max<std::uint64_t>(start, s * to);
            coverage.weights.push_back(overlap);
        }
    }
    return result;
}

} // namespace

AnsiReadLimits thumbnailAnsiLimits() {
    // Reading for a thumbnail stops at kThumbnailBytes of text and kThumbnailLines rows.
    return {.mostTextBytes = kThumbnailBytes, .mostRows = kThumbnailLines};
}

ThumbnailShape thumbnailShape(int cellWidth, int cellHeight, std::size_t columns, std::size_t lines,
                              int size) {
    const auto width = static_cast<long long>(columns) * cellWidth;
    // The rows that would make the picture as tall as it is wide. For example, 80 columns of 8
    // pixels are 640 wide, and over 16-pixel cells that is 40 rows.
    const auto square = static_cast<std::size_t>(width / cellHeight);
    // At least one row, and never more than the lines given.
    const std::size_t rows = std::max<std::size_t>(1, std::min(lines, square));
    const long long longer = std::max(width, static_cast<long long>(rows) * cellHeight);
    // The ceiling of size / longer, capped at kMaxEnlargement. For example, 10 columns of 8 x 16
    // cells give 5 rows, an 80-pixel square, so for size 256 it is ceil(256 / 80) = 4.
    const int enlargement =
        longer >= size ? 1
                       : std::min(kMaxEnlargement, static_cast<int>((size + longer - 1) / longer));
    return {rows, enlargement};
}

PixelImage scaledToFit(const PixelImage& image, int size) {
    if (image.empty() || size <= 0) {
        return {};
    }
    // The longer side becomes `size`; the other keeps the aspect, rounded down.
    const auto w = static_cast<std::int64_t>(image.width);
    const auto h = static_cast<std::int64_t>(image.height);
    // For example, 640 x 400 at size 256 gives byHeight 409, which is too wide, so the width
    // becomes 256 and the height 256 * 400 / 640 = 160.
    const std::int64_t byHeight = std::int64_t{size} * w / h;
    const bool heightFits = byHeight <= size;
    const auto width = static_cast<int>(heightFits ? byHeight : size);
    const auto height = static_cast<int>(heightFits ? size : std::int64_t{size} * h / w);
    // A very thin picture can round its short side to zero, and then no thumbnail is made.
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Already the right size, so it is returned as a copy with no averaging.
    if (width == image.width && height == image.height) {
        return image;
    }
    const std::vector<Coverage> across =
        coverages(static_cast<std::size_t>(image.width), static_cast<std::size_t>(width));
    const std::vector<Coverage> down =
        coverages(static_cast<std::size_t>(image.height), static_cast<std::size_t>(height));
    // Each output pixel's weights sum to the source side in both directions: the mean is the
    // weighted sum divided by their product, rounded to the nearest.
    const std::uint64_t total =
        static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    PixelImage scaled{width, height,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                                 static_cast<std::size_t>(height))};
    // Rows scaled across first, then summed down.
    std::vector<std::uint64_t> across3(static_cast<std::size_t>(width) * 3);
    // For each output column, the red, green and blue sums of the output row being built; cleared
    // for each row.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const Coverage& rows = down[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < rows.weights.size(); ++i) {
            const std::uint32_t* source =
                image.pixels.data() + (rows.first + i) * static_cast<std::size_t>(image.width);
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                const Coverage& columns = across[x];
                std::uint64_t r = 0;
                std::uint64_t g = 0;
                std::uint64_t b = 0;
                for (std::size_t j = 0; j < columns.weights.size(); ++j) {
                    const std::uint32_t pixel = source[columns.first + j];
                    r += ((pixel >> 16) & 0xFFU) * columns.weights[j];
                    g += ((pixel >> 8) & 0xFFU) * columns.weights[j];
                    b += (pixel & 0xFFU) * columns.weights[j];
                }
                // Each source row's across-weighted sums are weighted again by that row's share of
                // the output pixel.
                sums[x * 3] += r * rows.weights[i];
                sums[x * 3 + 1] += g * rows.weights[i];
                sums[x * 3 + 2] += b * rows.weights[i];
            }
        }
        std::uint32_t* out =
            scaled.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const auto mean = [&](std::size_t channel) {
                // Adding half the total rounds to nearest. For example, weights summing to 3 x 2 =
                // 6 with a channel sum of 9 give (9 + 3) / 6 = 2.
                return static_cast<std::uint32_t>((sums[x * 3 + channel] + total / 2) / total);
            };
            // Thumbnail pixels are always opaque; the source alpha is not averaged.
            out[x] = 0xFF000000U | (mean(0) << 16) | (mean(1) << 8) | mean(2);
        }
    }
    return scaled;
}

PixelImage drawScreenThumbnail(const ArtScreen& art, const GlyphMasks& masks, int size) {
    const std::size_t columns = std::min(art.cells.width(), kThumbnailColumns);
    const std::size_t lines = std::min(art.cells.height(), kThumbnailLines);
    // A painter at scale 1, used only to learn the cell size, which is nine pixels wide when the
    // font asks for nine.
    const MaskCellPainter natural(art, masks, 1);
    const ThumbnailShape shape =
        thumbnailShape(natural.cellWidth(), natural.cellHeight(), columns, lines, size);
    // Enlarged in whole pixels, so that the font's pixels stay square before the last scaling.
    const MaskCellPainter painter(art, masks, shape.enlargement);
    PixelImage picture;
    picture.width = static_cast<int>(columns) * painter.cellWidth() * painter.scale();
    picture.height = static_cast<int>(shape.rows) * painter.cellHeight() * painter.scale();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height));
    // Each art pixel row is painted `scale` times over, as y / scale repeats it.
    for (int y = 0; y < picture.height; ++y) {
        painter.paintRow(picture.pixels.data() +
                             static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                         columns, static_cast<std::uint64_t>(y / painter.scale()));
    }
    return scaledToFit(picture, size);
}

PngRowEncoder::File encodePixels(const PixelImage& image) {
    if (image.empty()) {
        return {};
    }
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const auto rowPixels = static_cast<std::size_t>(image.width);
    {
        // A palette is tried first; index() returning false stops the fill at that row.
        PngRowEncoder encoder(width, height, PngRowEncoder::Pixels::Indexed8);
        ColorTable table;
        // All of the image's rows are taken in one go rather than in bands.
        PngRowEncoder::Rows rows = encoder.takeRows(height);
        bool fits = true;
        for (std::size_t y = 0; y < height && fits; ++y) {
            fits = table.index(image.pixels.data() + y * rowPixels, rowPixels, rows.pixels(y));
        }
        if (fits) {
            encoder.giveRows(std::move(rows));
            return encoder.finish(table.colors());
        }
        // Too many colours: this encoder is abandoned, and the file made again below.
    }
    PngRowEncoder encoder(width, height, PngRowEncoder::Pixels::Rgb24);
    PngRowEncoder::Rows rows = encoder.takeRows(height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* out = rows.pixels(y);
        for (std::size_t x = 0; x < rowPixels; ++x) {
            // Red, green and blue bytes from bits 16, 8 and 0 of each pixel; the top byte is
            // dropped.
            const std::uint32_t pixel = image.pixels[y * rowPixels + x];
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel);
        }
    }
    encoder.giveRows(std::move(rows));
    return encoder.finish({});
}

} // namespace vellumo
