#include "render/AnsiScreenPainter.h"

#include "render/AnsiCellPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vellumo {

void renderAnsiInto(QImage& image, const ArtPainter& painter, const AnsiScreen& screen,
                    const LineDecoder& decoder, std::size_t firstRow) {
    const CellGrid& grid = painter.grid();
    image.setDevicePixelRatio(grid.devicePixelRatio);
    QPainter canvas(&image);
    // The whole image, in the logical pixels the painter works in.
    const QRect exposed(0, 0, static_cast<int>(std::ceil(image.width() / grid.devicePixelRatio)),
                        static_cast<int>(std::ceil(image.height() / grid.devicePixelRatio)));
    // The cell painter asks for one row at a time.
    DecodedLine line;
    std::optional<std::size_t> decodedRow;
    const LineSource rows = [&](std::size_t row) -> const DecodedLine& {
        if (decodedRow != row) {
            decoder.decode(screen.rowBytes(row), line);
            decodedRow = row;
        }
        return line;
    };
    AnsiCellPainter().paint(canvas, painter, exposed, screen, rows, firstRow, 0);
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
    return image;
}

} // namespace vellumo
