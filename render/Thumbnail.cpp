#include "render/Thumbnail.h"

#include "render/AnsiScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vellumo {

namespace {

QImage scaledToSize(QImage picture, int size) {
    if (picture.isNull()) {
        return picture;
    }
    picture.setDevicePixelRatio(1.0);
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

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
    const ThumbnailShape shape = thumbnailShape(natural.grid().cellWidth, natural.grid().cellHeight,
                                                columns, lineCount, size);
    const std::size_t rows = shape.rows;
    const int enlargement = shape.enlargement;

    DecodedLine scratch;
    const LineSource lines = [&](std::size_t index) -> const DecodedLine& {
        decoder.decode(document.line(index), scratch);
        return scratch;
    };
    const ArtPainter painter = enlargement == 1 ? natural : ArtPainter(style, enlargement);
    return scaledToSize(painter.renderImage(lines, std::min(rows, lineCount), 0,
                                            static_cast<int>(rows), static_cast<int>(columns)),
                        size);
}

QImage drawAnsiThumbnail(const AnsiScreen& screen, const LineDecoder& decoder,
                         const ArtStyle& style, int size) {
    const std::size_t columns = std::min(screen.width(), kThumbnailColumns);
    const std::size_t lines = std::min(screen.height(), kThumbnailLines);
    const ArtPainter natural(style, 1.0);
    const ThumbnailShape shape =
        thumbnailShape(natural.grid().cellWidth, natural.grid().cellHeight, columns, lines, size);
    const ArtPainter painter =
        shape.enlargement == 1 ? natural : ArtPainter(style, shape.enlargement);
    const CellGrid& grid = painter.grid();
    QImage picture(static_cast<int>(columns) * grid.cellWidth,
                   static_cast<int>(shape.rows) * grid.cellHeight, QImage::Format_RGB32);
    if (!picture.isNull()) {
        renderAnsiInto(picture, painter, screen, decoder);
    }
    return scaledToSize(std::move(picture), size);
}

} // namespace vellumo
