#include "render/ScreenPicture.h"

#include "render/ArtPicture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vellumo {

namespace {

// Bands of about this many bytes of pixels, as text pictures are drawn.
constexpr std::int64_t kBandBytes = 256 << 10;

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
    const auto pictureHeight = static_cast<std::uint64_t>(size.height);
    const int bandRows = static_cast<int>(
        std::clamp<std::int64_t>(kBandBytes / (std::int64_t{size.width} * 4), 1, size.height));
    const int bands = (size.height + bandRows - 1) / bandRows;
    return encodeBands(size.width, size.height, bands, [&](int band, QImage& pixels) {
        if (pixels.isNull()) {
            pixels = QImage(size.width, bandRows, QImage::Format_RGB32);
            if (pixels.isNull()) {
                return 0;
            }
        }
        const int first = band * bandRows;
        const int count = std::min(bandRows, size.height - first);
        for (int i = 0; i < count; ++i) {
            // The art row this picture row shows: with a whole-number scale and no stretch,
            // each art row `scale` times over.
            const std::uint64_t y =
                static_cast<std::uint64_t>(first + i) * artHeight / pictureHeight;
            painter.paintRow(reinterpret_cast<QRgb*>(pixels.scanLine(i)), columns, y);
        }
        return count;
    });
}

} // namespace vellumo
