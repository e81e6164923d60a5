#include "bitmap/ScreenPicture.h"

#include "bitmap/ColorTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace vellumo {

namespace {

// Bands of about this many bytes of pixels, as text pictures are drawn: small enough to stay in
// the processor's cache between drawing and indexing.
constexpr std::int64_t kBandBytes = 256 << 10;

// Draws the picture's rows into `encoder` a band at a time, as palette indexes or as red, green
// and blue; false when indexes were asked for and the picture has more than 256 colours.
bool giveRows(const MaskCellPainter& painter, std::size_t columns, std::uint64_t artHeight,
              const ScreenPictureSize& size, PngRowEncoder& encoder, ColorTable* table) {
    const auto width = static_cast<std::size_t>(size.width);
    const auto pictureHeight = static_cast<std::uint64_t>(size.height);
    const auto bandRows = static_cast<std::size_t>(
        std::clamp<std::int64_t>(kBandBytes / (std::int64_t{size.width} * 4), 1, size.height));
    std::vector<std::uint32_t> pixels(width);
    std::uint64_t paintedY = ~std::uint64_t{0};
    for (std::size_t first = 0; first < pictureHeight; first += bandRows) {
        const std::size_t count = std::min<std::size_t>(bandRows, pictureHeight - first);
        PngRowEncoder::Rows rows = encoder.takeRows(count);
        for (std::size_t i = 0; i < count; ++i) {
            // The art row this picture row shows: with a whole-number scale and no stretch,
            // each art row `scale` times over, painted once.
            const std::uint64_t y = (first + i) * artHeight / pictureHeight;
            if (y != paintedY) {
                painter.paintRow(pixels.data(), columns, y);
                paintedY = y;
            }
            std::uint8_t* out = rows.pixels(i);
            if (table) {
                if (!table->index(pixels.data(), width, out)) {
                    return false;
                }
                continue;
            }
            for (const std::uint32_t pixel : pixels) {
                *out++ = static_cast<std::uint8_t>(pixel >> 16);
                *out++ = static_cast<std::uint8_t>(pixel >> 8);
                *out++ = static_cast<std::uint8_t>(pixel);
            }
        }
        encoder.giveRows(std::move(rows));
    }
    return true;
}

} // namespace

double legacyAspectStretch(const SauceFontChoice& font) {
    if (isAmigaFace(font.face)) {
        return 1.0;
    }
    int scanLines = 400;
    if (font.face == FontFace::IbmEga || font.face == FontFace::IbmEga43) {
        scanLines = 350;
    } else if (font.face == FontFace::IbmVga25G) {
        scanLines = 480;
    }
    const double screenWidth = 80.0 * font.cell.width;
    return screenWidth * 3.0 / 4.0 / scanLines;
}

ScreenPictureSize screenPictureSize(const MaskCellPainter& painter, std::size_t rows,
                                    std::size_t columns, double stretch) {
    const double height =
        static_cast<double>(rows) * painter.cellHeight() * painter.scale() * std::max(1.0, stretch);
    const double width = static_cast<double>(columns) * painter.cellWidth() * painter.scale();
    if (rows == 0 || columns == 0 || height > std::numeric_limits<std::int32_t>::max() ||
        width > std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    return {static_cast<int>(width), static_cast<int>(std::lround(height))};
}

PngRowEncoder::File drawScreenPicture(const MaskCellPainter& painter, std::size_t rows,
                                      std::size_t columns, double stretch) {
    const ScreenPictureSize size = screenPictureSize(painter, rows, columns, stretch);
    if (size.height <= 0) {
        return {};
    }
    const auto artHeight =
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(painter.cellHeight());
    const auto width = static_cast<std::uint32_t>(size.width);
    const auto height = static_cast<std::uint32_t>(size.height);
    {
        // Art in sixteen colours (or a few of the 256) takes a byte a pixel.
        PngRowEncoder encoder(width, height, PngRowEncoder::Pixels::Indexed8);
        ColorTable table;
        if (giveRows(painter, columns, artHeight, size, encoder, &table)) {
            return encoder.finish(table.colors());
        }
    }
    // More colours than a palette holds: the pixels as they are, drawn again.
    PngRowEncoder encoder(width, height, PngRowEncoder::Pixels::Rgb24);
    giveRows(painter, columns, artHeight, size, encoder, nullptr);
    return encoder.finish({});
}

} // namespace vellumo
