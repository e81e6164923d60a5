#include "render/AnsiCellPainter.h"

#include "core/ansi/VgaPalette.h"
#include "render/BoxDrawing.h"
#include "render/GlyphCache.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vellumo {

namespace {

constexpr QRgb kOpaque = 0xFF000000U;
constexpr QRgb kBlack = kOpaque;

// More colors than any screenful of art has; a paint of 24-bit art that goes past it starts
// the table afresh rather than let it grow without end.
constexpr std::size_t kMostBatches = 4096;

QRgb rgbShown(AnsiColor color) {
    return kOpaque | rgbOf(color);
}

QRgb complement(QRgb rgb) {
    return kOpaque | (~rgb & 0xFFFFFFU);
}

// Control characters and blanks put nothing on a cell but its background.
bool hasInk(char32_t ch) {
    return ch > 0x20 && !(ch >= 0x7F && ch < 0xA0);
}

} // namespace

QColor shownColor(AnsiColor color) {
    return QColor::fromRgb(rgbShown(color));
}

QColor selectedColor(QColor color) {
    return QColor::fromRgb(complement(color.rgb()));
}

AnsiCellPainter::GlyphBatch& AnsiCellPainter::batch(std::size_t font, QRgb color) {
    const std::uint64_t key = (std::uint64_t{font} << 32) | color;
    const auto [found, added] = batchOf_.try_emplace(key, batches_.size());
    if (added) {
        batches_.push_back({font, color, {}, {}});
    }
    return batches_[found->second];
}

void AnsiCellPainter::paint(QPainter& painter, const ArtPainter& art, const QRect& exposed,
                            const AnsiScreen& screen, const LineSource& rows, std::size_t firstRow,
                            std::size_t firstColumn, const TextSelection& selection) {
    if (exposed.isEmpty()) {
        return;
    }
    painter.fillRect(exposed, QColor::fromRgb(kBlack));

    const CellGrid& grid = art.grid();
    drawInDevicePixels(painter, grid);
    const auto [rowBegin, rowEnd, colBegin, colEnd] = cellsTouching(grid, exposed);
    const long long cw = grid.cellWidth;
    const long long ch = grid.cellHeight;
    const std::size_t cellBegin = firstColumn + colBegin;
    const std::size_t cellEnd = std::min(screen.width(), firstColumn + colEnd);
    const std::size_t lastRow =
        firstRow < screen.height() ? std::min(rowEnd, screen.height() - firstRow) : 0;
    if (rowBegin >= lastRow || cellBegin >= cellEnd) {
        painter.restore();
        return;
    }

    for (GlyphBatch& each : batches_) {
        each.indexes.clear();
        each.positions.clear();
    }
    if (batches_.size() > kMostBatches) {
        batches_.clear();
        batchOf_.clear();
    }
    clipped_.clear();

    GlyphCache& glyphs = art.glyphs();
    const bool anySelection = !selection.empty();
    const auto cellX = [&](std::uint64_t column) {
        return static_cast<int>(
            (static_cast<long long>(column) - static_cast<long long>(firstColumn)) * cw);
    };

    for (std::size_t row = rowBegin; row < lastRow; ++row) {
        const std::size_t rowIndex = firstRow + row;
        const auto looks = screen.rowLooks(rowIndex);
        const int y = static_cast<int>(static_cast<long long>(row) * ch);

        // The selected cells of this row: [selFrom, selTo). A cell is a byte of the row.
        std::uint64_t selFrom = 0;
        std::uint64_t selTo = 0;
        if (anySelection && selection.start.line <= rowIndex && rowIndex <= selection.end.line) {
            selFrom = selection.start.line == rowIndex ? selection.start.index : 0;
            selTo = selection.end.line == rowIndex ? selection.end.index
                                                   : std::numeric_limits<std::uint64_t>::max();
        }
        const auto selected = [&](std::uint64_t cell) { return cell >= selFrom && cell < selTo; };
        // The look of the cell a character was decoded from; a line standing in for one that
        // could not be decoded may name cells past the row's end.
        const auto lookAt = [&](std::uint64_t byte) -> const AnsiLook& {
            return screen.look(looks[std::min<std::uint64_t>(byte, looks.size() - 1)]);
        };
        const auto backgroundOf = [&](std::size_t cell) {
            const QRgb rgb = rgbShown(screen.look(looks[cell]).background);
            return selected(cell) ? complement(rgb) : rgb;
        };

        // Backgrounds, a run of one color at a time: they lie on the screen's own cells
        // whatever the characters over them are.
        for (std::size_t cell = cellBegin; cell < cellEnd;) {
            const QRgb rgb = backgroundOf(cell);
            std::size_t end = cell + 1;
            while (end < cellEnd && backgroundOf(end) == rgb) {
                ++end;
            }
            painter.fillRect(QRect(cellX(cell), y, static_cast<int>(end - cell) * grid.cellWidth,
                                   grid.cellHeight),
                             QColor::fromRgb(rgb));
            cell = end;
        }

        const DecodedLine& line = rows(rowIndex);
        const std::size_t count = std::min(
            line.text.size(), line.column.empty() ? std::size_t{0} : line.column.size() - 1);
        const qreal baseline = y + grid.ascent;
        QRect baseCell;
        QRgb baseColor = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t column = line.column[i];
            const std::uint64_t span =
                line.column[i + 1] > column ? line.column[i + 1] - column : 0;
            if (span > 0 && column >= firstColumn + colEnd) {
                break;
            }
            if (span > 0 && column + span <= cellBegin) {
                baseCell = QRect(); // nor are the marks on it drawn
                continue;
            }
            const char32_t c = line.text[i];
            QRect cell;
            QRgb foreground = baseColor;
            QRgb background = 0;
            if (span > 0) {
                const std::uint64_t byte = line.byte[i];
                const AnsiLook& look = lookAt(byte);
                foreground = rgbShown(look.foreground);
                background = rgbShown(look.background);
                if (selected(byte)) {
                    foreground = complement(foreground);
                    background = complement(background);
                }
                cell = QRect(cellX(column), y, static_cast<int>(span) * grid.cellWidth,
                             grid.cellHeight);
                baseCell = cell;
                baseColor = foreground;
            } else if (baseCell.isNull()) {
                continue;
            } else {
                // A zero-width mark is drawn over the character it belongs to, in its color.
                cell = baseCell;
            }
            if (!hasInk(c)) {
                continue;
            }
            if (span > 0 && isDrawnAsShape(c)) {
                QRect shape = cell;
                // A run of one block or shade in one look is drawn at once, as text draws it:
                // the same pixels, fewer calls, and block art is mostly such runs.
                if (tilesAcross(c)) {
                    std::size_t end = i + 1;
                    while (end < count && line.text[end] == c &&
                           line.column[end + 1] - line.column[end] == span &&
                           line.column[end] < firstColumn + colEnd) {
                        const std::uint64_t byte = line.byte[end];
                        const AnsiLook& look = lookAt(byte);
                        const bool inverted = selected(byte);
                        const QRgb fg = rgbShown(look.foreground);
                        const QRgb bg = rgbShown(look.background);
                        if ((inverted ? complement(fg) : fg) != foreground ||
                            (inverted ? complement(bg) : bg) != background) {
                            break;
                        }
                        ++end;
                    }
                    shape.setWidth(cell.width() * static_cast<int>(end - i));
                    baseCell.translate(cell.width() * static_cast<int>(end - i - 1), 0);
                    i = end - 1;
                }
                drawShape(painter, c, shape, QColor::fromRgb(foreground),
                          QColor::fromRgb(background), grid.cellWidth);
                continue;
            }
            const GlyphCache::Glyph& glyph = glyphs.glyph(c);
            if (glyph.blank) {
                continue;
            }
            // Placed as text places it.
            const auto [pen, inside] = placeGlyph(glyph, cell, span == 0, baseline);
            if (inside) {
                GlyphBatch& into = batch(glyph.font, foreground);
                into.indexes.push_back(glyph.index);
                into.positions.push_back(pen);
            } else {
                clipped_.push_back({glyph.font, foreground, glyph.index, pen, cell});
            }
        }
    }

    QGlyphRun run;
    for (GlyphBatch& each : batches_) {
        if (each.indexes.isEmpty()) {
            continue;
        }
        run.setRawFont(glyphs.font(each.font));
        run.setGlyphIndexes(each.indexes);
        run.setPositions(each.positions);
        painter.setPen(QColor::fromRgb(each.color));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const ClippedGlyph& glyph : clipped_) {
        painter.save();
        painter.setClipRect(glyph.cells, Qt::IntersectClip);
        run.setRawFont(glyphs.font(glyph.font));
        run.setGlyphIndexes({glyph.index});
        run.setPositions({QPointF(0, 0)});
        painter.setPen(QColor::fromRgb(glyph.color));
        painter.drawGlyphRun(glyph.position, run);
        painter.restore();
    }
    painter.restore();
}

} // namespace vellumo
