#include "render/Thumbnail.h"

#include <algorithm>
#include <cmath>

namespace vellumo {

namespace {

// Beyond this the font cannot grow (its size is bounded), and one cell already fills any size.
constexpr int kMaxEnlargement = 64;

} // namespace

ExcerptLimits thumbnailExcerptLimits() {
    ExcerptLimits limits;
    limits.maxLines = kThumbnailLines;
    // A character takes at least one byte; a few more keep marks that sit on others.
    limits.maxLineBytes = kThumbnailColumns * 4;
    limits.maxReadBytes = kThumbnailBytes;
    return limits;
}

QImage drawThumbnail(const Document& document, const LineDecoder& decoder, const ArtStyle& style,
                     int size) {
    const ArtPainter natural(style, 1.0);
    const std::size_t lineCount = std::min(document.lineCount(), kThumbnailLines);
    DecodedLine line;
    std::size_t columns = 1;
    for (std::size_t i = 0; i < lineCount; ++i) {
        decoder.decode(document.line(i), line);
        const std::size_t width = line.column.empty() ? 0 : line.column.back();
        columns = std::max(columns, std::min(width, kThumbnailColumns));
    }
    const CellGrid& grid = natural.grid();
    const auto width = static_cast<long long>(columns) * grid.cellWidth;
    const auto square = static_cast<std::size_t>(width / grid.cellHeight);
    const std::size_t rows = std::max<std::size_t>(1, std::min(lineCount, square));
    const long long longer = std::max(width, static_cast<long long>(rows) * grid.cellHeight);
    const int enlargement =
        longer >= size ? 1
                       : std::min(kMaxEnlargement, static_cast<int>((size + longer - 1) / longer));

    DecodedLine scratch;
    const LineSource lines = [&](std::size_t index) -> const DecodedLine& {
        decoder.decode(document.line(index), scratch);
        return scratch;
    };
    const ArtPainter painter = enlargement == 1 ? natural : ArtPainter(style, enlargement);
    QImage picture = painter.renderImage(lines, std::min(rows, lineCount), 0,
                                         static_cast<int>(rows), static_cast<int>(columns));
    if (picture.isNull()) {
        return picture;
    }
    picture.setDevicePixelRatio(1.0);
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace vellumo
