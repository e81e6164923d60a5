#include "render/AnsiScreenPainter.h"

#include "core/ansi/VgaPalette.h"
#include "render/ArtFont.h"
#include "render/BoxDrawing.h"

#include <QPainter>
#include <QString>
#include <algorithm>

namespace vellumo {

namespace {

QColor colorOf(AnsiColor color) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000U | rgbOf(color)));
}

// Control characters and blanks put nothing on a cell but its background.
bool hasInk(char32_t ch) {
    return ch > 0x20 && !(ch >= 0x7F && ch < 0xA0);
}

} // namespace

void renderAnsiInto(QImage& image, const ArtPainter& painter, const AnsiScreen& screen,
                    const LineDecoder& decoder, std::size_t firstRow) {
    const CellGrid& grid = painter.grid();
    image.fill(Qt::black);
    QPainter canvas(&image);
    canvas.setFont(artDeviceFont(painter.style().font, grid.devicePixelRatio));
    const std::size_t rows = static_cast<std::size_t>(image.height() / grid.cellHeight + 1);
    DecodedLine line;
    for (std::size_t i = 0; i < rows && firstRow + i < screen.height(); ++i) {
        const std::size_t row = firstRow + i;
        const int top = static_cast<int>(i) * grid.cellHeight;
        const auto looks = screen.rowLooks(row);
        for (std::size_t column = 0; column < looks.size(); ++column) {
            canvas.fillRect(QRect(static_cast<int>(column) * grid.cellWidth, top, grid.cellWidth,
                                  grid.cellHeight),
                            colorOf(screen.look(looks[column]).background));
        }
        decoder.decode(screen.rowBytes(row), line);
        for (std::size_t k = 0; k < line.text.size(); ++k) {
            const char32_t ch = line.text[k];
            const auto cells = static_cast<int>(line.column[k + 1] - line.column[k]);
            if (cells == 0 || !hasInk(ch)) {
                continue;
            }
            const AnsiLook& look = screen.look(looks[static_cast<std::size_t>(line.byte[k])]);
            const QRect cell(static_cast<int>(line.column[k]) * grid.cellWidth, top,
                             cells * grid.cellWidth, grid.cellHeight);
            const QColor foreground = colorOf(look.foreground);
            if (isDrawnAsShape(ch)) {
                drawShape(canvas, ch, cell, foreground, colorOf(look.background), grid.cellWidth);
                continue;
            }
            canvas.save();
            canvas.setClipRect(cell);
            canvas.setPen(foreground);
            canvas.drawText(QPoint(cell.left(), top + grid.ascent), QString::fromUcs4(&ch, 1));
            canvas.restore();
        }
    }
}

QImage renderAnsiImage(const ArtPainter& painter, const AnsiScreen& screen,
                       const LineDecoder& decoder) {
    const CellGrid& grid = painter.grid();
    const qint64 width = static_cast<qint64>(screen.width()) * grid.cellWidth;
    const qint64 height =
        static_cast<qint64>(std::max<std::size_t>(screen.height(), 1)) * grid.cellHeight;
    if (width > 32767 || height > 32767) {
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    renderAnsiInto(image, painter, screen, decoder);
    image.setDevicePixelRatio(grid.devicePixelRatio);
    return image;
}

} // namespace vellumo
