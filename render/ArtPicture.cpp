#include "render/ArtPicture.h"

#include "bitmap/ColorTable.h"

#include <algorithm>
#include <cstdint>

namespace vellumo {

namespace {

// Bands of about this many bytes of drawn pixels: small enough to stay in the processor's cache
// between drawing and indexing, large enough that drawing them costs little more than drawing
// the picture in one go.
constexpr long long kBandBytes = 256 << 10;
// The tallest image QPainter draws on.
constexpr int kMostBandHeight = 32767;

// Hands the first `height` rows of the band's pixels to `encoder` as palette indexes; false when
// the palette would need more than 256 colors.
bool giveIndexed(const QImage& band, int height, ColorTable& table, PngRowEncoder& encoder) {
    PngRowEncoder::Rows rows = encoder.takeRows(static_cast<std::size_t>(height));
    const auto width = static_cast<std::size_t>(band.width());
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        if (!table.index(pixels, width, rows.pixels(static_cast<std::size_t>(y)))) {
            return false;
        }
    }
    encoder.giveRows(std::move(rows));
    return true;
}

void giveRgb(const QImage& band, int height, PngRowEncoder& encoder) {
    PngRowEncoder::Rows rows = encoder.takeRows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        std::uint8_t* out = rows.pixels(static_cast<std::size_t>(y));
        for (int x = 0; x < band.width(); ++x) {
            *out++ = static_cast<std::uint8_t>(qRed(pixels[x]));
            *out++ = static_cast<std::uint8_t>(qGreen(pixels[x]));
            *out++ = static_cast<std::uint8_t>(qBlue(pixels[x]));
        }
    }
    encoder.giveRows(std::move(rows));
}

} // namespace

PngRowEncoder::File encodeBands(int width, int height, int bands, const PictureBand& band) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    {
        // A palette of at most 256 colors, as art in two colors (with the shades of its
        // smoothed edges) always has: a byte a pixel.
        PngRowEncoder encoder(w, h, PngRowEncoder::Pixels::Indexed8);
        ColorTable table;
        QImage pixels;
        bool fits = true;
        for (int i = 0; i < bands && fits; ++i) {
            const int rows = band(i, pixels);
            fits = rows > 0 && giveIndexed(pixels, rows, table, encoder);
        }
        if (fits) {
            return encoder.finish(table.colors());
        }
    }
    // More colors than a palette holds (a color glyph from a fallback face): the pixels as
    // they are, drawn again.
    PngRowEncoder encoder(w, h, PngRowEncoder::Pixels::Rgb24);
    QImage pixels;
    for (int i = 0; i < bands; ++i) {
        const int rows = band(i, pixels);
        if (rows <= 0) {
            return {};
        }
        giveRgb(pixels, rows, encoder);
    }
    return encoder.finish({});
}

PngRowEncoder::File encodePicture(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return encodeBands(rgb.width(), rgb.height(), 1, [&](int, QImage& pixels) {
        pixels = rgb;
        return rgb.height();
    });
}

CellLimits cellLimits(const CellGrid& grid, const PictureLimits& limits) {
    const auto cellWidth = static_cast<std::size_t>(std::max(1, grid.cellWidth));
    const auto cellHeight = static_cast<std::size_t>(std::max(1, grid.cellHeight));
    const auto cellPixels = static_cast<std::int64_t>(cellWidth * cellHeight);
    const auto cellsInBudget =
        static_cast<std::size_t>(std::max<std::int64_t>(0, limits.maxPixels) / cellPixels);
    CellLimits cells;
    cells.columns = static_cast<std::size_t>(std::max(0, limits.maxWidth)) / cellWidth;
    cells.rows = static_cast<std::size_t>(std::max(0, limits.maxHeight)) / cellHeight;
    // Even one column leaves no room for more rows than the pixel budget allows, nor one row for
    // more columns.
    cells.rows = std::min(cells.rows, cellsInBudget);
    cells.columns = std::min(cells.columns, cellsInBudget);
    if (cells.rows == 0 || cells.columns == 0) {
        return {};
    }
    return cells;
}

PictureLayout fitPicture(const Document& document, const LineDecoder& decoder, const CellGrid& grid,
                         const PictureLimits& limits) {
    const CellLimits cells = cellLimits(grid, limits);
    if (cells.rows == 0) {
        PictureLayout none;
        none.rows = 0;
        none.columns = 0;
        return none;
    }
    const auto cellPixels = static_cast<std::int64_t>(grid.cellWidth) * grid.cellHeight;
    PictureLayout layout;
    std::size_t rows = 0;
    std::size_t columns = 1;
    DecodedLine line;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        if (rows == cells.rows) {
            layout.stop = PictureLayout::Stop::Height;
            break;
        }
        decoder.decode(document.line(i), line);
        const std::size_t width = line.column.empty() ? 0 : line.column.back();
        const std::size_t wider = std::max(columns, std::min<std::size_t>(width, cells.columns));
        // Within the pixel budget with this line and the width it brings; the first line always.
        if (rows > 0 &&
            static_cast<std::int64_t>((rows + 1) * wider) * cellPixels > limits.maxPixels) {
            layout.stop = PictureLayout::Stop::Size;
            break;
        }
        // Only a line that is in the picture has columns left out of it.
        layout.columnsLeftOut = layout.columnsLeftOut || width > cells.columns;
        columns = wider;
        ++rows;
    }
    layout.rows = std::max<std::size_t>(1, rows);
    layout.columns = columns;
    return layout;
}

PngRowEncoder::File drawPicture(const ArtPainter& painter, const Document& document,
                                const LineDecoder& decoder, const PictureLayout& layout) {
    if (layout.rows == 0 || layout.columns == 0) {
        return {};
    }
    // One line is decoded at a time: the painter is done with a line before it asks for the
    // next, so memory stays at one line whatever the picture's size.
    DecodedLine scratch;
    const LineSource lines = [&](std::size_t index) -> const DecodedLine& {
        decoder.decode(document.line(index), scratch);
        return scratch;
    };
    const std::size_t lineCount = std::min(layout.rows, document.lineCount());
    const int width = static_cast<int>(layout.columns) * painter.grid().cellWidth;
    return drawCellRows(width, painter.grid().cellHeight, layout.rows,
                        [&](QImage& band, std::size_t firstRow) {
                            painter.renderInto(band, lines, lineCount, firstRow);
                        });
}

PngRowEncoder::File drawCellRows(int width, int cellHeight, std::size_t rows,
                                 const CellRowsPainter& draw) {
    const auto height = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cellHeight);
    if (width <= 0 || cellHeight <= 0 || rows == 0 ||
        height > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return {};
    }
    // Drawn a band of rows at a time, the same small image drawn into again and again: the
    // whole picture is never in memory, only its compressed rows. Every cell is drawn within
    // its own row, so the bands join into the same picture. A band has as many rows as fit the
    // bytes of a band, but no more than the picture has, nor than QPainter draws on.
    const long long rowBytes = static_cast<long long>(width) * cellHeight * 4;
    const auto mostRows = static_cast<long long>(std::min<std::size_t>(
        rows, static_cast<std::size_t>(std::max(1, kMostBandHeight / cellHeight))));
    const auto bandRows =
        static_cast<std::size_t>(std::clamp<long long>(kBandBytes / rowBytes, 1, mostRows));
    const auto bands = static_cast<int>((rows + bandRows - 1) / bandRows);
    return encodeBands(width, static_cast<int>(height), bands, [&](int band, QImage& pixels) {
        if (pixels.isNull()) {
            pixels = QImage(width, static_cast<int>(bandRows) * cellHeight, QImage::Format_RGB32);
            if (pixels.isNull()) {
                return 0;
            }
        }
        // The last band may have fewer rows than the image holds: those below are left out.
        const std::size_t first = static_cast<std::size_t>(band) * bandRows;
        draw(pixels, first);
        return static_cast<int>(std::min(bandRows, rows - first)) * cellHeight;
    });
}

} // namespace vellumo
