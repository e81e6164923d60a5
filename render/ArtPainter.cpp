#include "render/ArtPainter.h"

#include "render/ArtFont.h"
#include "render/BoxDrawing.h"
#include "render/GlyphCache.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vellumo {

namespace {

// Characters with nothing to draw: line ends and tabs are gaps in the grid, and other C0/C1
// controls (which only the non-DOS code pages leave as they are) would show as missing glyphs.
bool isInvisible(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// Glyphs collected over one paint and drawn in one call per face and color.
struct GlyphBatch {
    QList<quint32> indexes;
    QList<QPointF> positions;
};

// A glyph whose ink leaves its cells, drawn on its own with a clip.
struct ClippedGlyph {
    std::uint16_t font;
    bool inverted;
    quint32 index;
    QPointF position;
    QRect cells;
};

} // namespace

struct ArtPainter::Resources {
    QFont deviceFont;
    GlyphCache glyphs;
    // Scratch kept between paints so a paint allocates nothing once warm: [font][inverted].
    std::vector<GlyphBatch> batches;
    std::vector<ClippedGlyph> clipped;

    explicit Resources(const QFont& font) : deviceFont(font), glyphs(font) {}

    GlyphBatch& batch(std::size_t font, bool inverted) {
        const std::size_t slot = font * 2 + (inverted ? 1 : 0);
        if (batches.size() <= slot) {
            batches.resize(slot + 1);
        }
        return batches[slot];
    }
};

ArtPainter::ArtPainter(ArtStyle style, qreal devicePixelRatio) : style_(std::move(style)) {
    grid_.devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    resources_ = std::make_shared<Resources>(artDeviceFont(style_.font, grid_.devicePixelRatio));
    // Whole device pixels: an "M"'s advance for the width, ascent plus descent (no leading)
    // for the height, so that rows and columns of blocks touch.
    const QFontMetricsF metrics(resources_->deviceFont);
    const auto whole = [](qreal v) { return static_cast<int>(std::lround(v)); };
    grid_.cellWidth = std::max(1, whole(metrics.horizontalAdvance(QLatin1Char('M'))));
    grid_.ascent = std::max(1, whole(metrics.ascent()));
    grid_.cellHeight = grid_.ascent + std::max(0, whole(metrics.descent()));
}

GlyphCache& ArtPainter::glyphs() const {
    return resources_->glyphs;
}

TouchedCells cellsTouching(const CellGrid& grid, const QRect& exposed) {
    const qreal ratio = grid.devicePixelRatio;
    const long long cw = grid.cellWidth;
    const long long ch = grid.cellHeight;
    const auto floorDiv = [](long long a, long long b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    };
    const auto cellsBefore = [&](long long pixel, long long size) {
        return static_cast<std::size_t>(std::max(0LL, floorDiv(pixel, size)));
    };
    const long long left = static_cast<long long>(std::floor(exposed.left() * ratio));
    const long long top = static_cast<long long>(std::floor(exposed.top() * ratio));
    const long long right = static_cast<long long>(std::ceil((exposed.right() + 1) * ratio));
    const long long bottom = static_cast<long long>(std::ceil((exposed.bottom() + 1) * ratio));
    return {cellsBefore(top, ch), cellsBefore(bottom + ch - 1, ch), cellsBefore(left, cw),
            cellsBefore(right + cw - 1, cw)};
}

void drawInDevicePixels(QPainter& painter, const CellGrid& grid) {
    const qreal ratio = grid.devicePixelRatio;
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatio() : ratio;
    const QTransform logical = painter.worldTransform();
    const qreal originX = std::round(logical.dx() * deviceRatio);
    const qreal originY = std::round(logical.dy() * deviceRatio);
    painter.save();
    painter.setWorldTransform(
        QTransform(1.0 / ratio, 0, 0, 1.0 / ratio, originX / deviceRatio, originY / deviceRatio));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void ArtPainter::paint(QPainter& painter, const QRect& exposed, const LineSource& lines,
                       std::size_t lineCount, std::size_t firstLine, std::size_t firstColumn,
                       const TextSelection& selection) const {
    if (exposed.isEmpty()) {
        return;
    }
    painter.fillRect(exposed, style_.background);

    drawInDevicePixels(painter, grid_);
    const long long cw = grid_.cellWidth;
    const long long ch = grid_.cellHeight;
    const TouchedCells touched = cellsTouching(grid_, exposed);
    const auto rowBegin = static_cast<long long>(touched.rowBegin);
    const auto rowEnd = static_cast<long long>(touched.rowEnd);
    const auto colBegin = static_cast<long long>(touched.columnBegin);
    const auto colEnd = static_cast<long long>(touched.columnEnd);
    if (rowBegin >= rowEnd || colBegin >= colEnd || firstLine >= lineCount) {
        painter.restore();
        return;
    }
    // Columns of the text that show in the exposed area.
    const std::size_t textColBegin = firstColumn + static_cast<std::size_t>(colBegin);
    const std::size_t textColEnd = firstColumn + static_cast<std::size_t>(colEnd);

    Resources& res = *resources_;
    for (GlyphBatch& batch : res.batches) {
        batch.indexes.clear();
        batch.positions.clear();
    }
    res.clipped.clear();

    const QColor& fg = style_.foreground;
    const QColor& bg = style_.background;
    const bool anySelection = !selection.empty();
    const std::size_t lastRow =
        std::min<std::size_t>(static_cast<std::size_t>(rowEnd), lineCount - firstLine);

    for (std::size_t row = static_cast<std::size_t>(rowBegin); row < lastRow; ++row) {
        const std::size_t lineIndex = firstLine + row;
        const DecodedLine& line = lines(lineIndex);
        const std::size_t count = std::min(
            line.text.size(), line.column.empty() ? std::size_t{0} : line.column.size() - 1);
        if (count == 0) {
            continue;
        }

        // The selected bytes of this line: [selFrom, selTo).
        std::uint64_t selFrom = 0, selTo = 0;
        if (anySelection && selection.start.line <= lineIndex && lineIndex <= selection.end.line) {
            selFrom = selection.start.line == lineIndex ? selection.start.index : 0;
            selTo = selection.end.line == lineIndex ? selection.end.index
                                                    : std::numeric_limits<std::uint64_t>::max();
        }
        // A line made without byte offsets counts one byte a character.
        const auto selected = [&](std::size_t at) {
            const std::uint64_t byte = at < line.byte.size() ? line.byte[at] : at;
            return byte >= selFrom && byte < selTo;
        };

        const int y = static_cast<int>(static_cast<long long>(row) * ch);
        const qreal baseline = y + grid_.ascent;
        // The first character reaching into the exposed columns.
        const auto firstEnd = std::upper_bound(line.column.begin() + 1,
                                               line.column.begin() + 1 + count, textColBegin);
        std::size_t i = static_cast<std::size_t>(firstEnd - (line.column.begin() + 1));
        // A combining mark sits on the character before it: start there so it is drawn too.
        while (i > 0 && i < count && line.column[i] == line.column[i + 1]) {
            --i;
        }

        QRect baseCell;
        bool baseInverted = false;
        std::size_t marksOnBase = 0;
        for (; i < count; ++i) {
            // Past the exposed columns only the marks on the last character drawn remain.
            if (line.column[i] >= textColEnd &&
                (line.column[i + 1] != line.column[i] || baseCell.isNull())) {
                break;
            }
            const char32_t c = line.text[i];
            const std::uint64_t column = line.column[i];
            const std::uint64_t span =
                line.column[i + 1] > column ? line.column[i + 1] - column : 0;
            const bool inverted = anySelection && selected(i);
            QRect cell;
            if (span == 0 && ++marksOnBase > kMostMarksPerCell) {
                // The rest of the marks on this cell: on to the character after them.
                const auto next = std::upper_bound(
                    line.column.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    line.column.begin() + static_cast<std::ptrdiff_t>(count) + 1, column);
                i = static_cast<std::size_t>(next - line.column.begin()) - 2;
                continue;
            }
            if (span > 0) {
                marksOnBase = 0;
                const long long x =
                    (static_cast<long long>(column) - static_cast<long long>(firstColumn)) * cw;
                cell = QRect(static_cast<int>(x), y, static_cast<int>(span * cw),
                             static_cast<int>(ch));
                baseCell = cell;
                baseInverted = inverted;
                if (inverted) {
                    painter.fillRect(cell, fg);
                }
            } else {
                // Zero width: drawn over the character it belongs to, in that one's colors.
                if (baseCell.isNull()) {
                    continue;
                }
                cell = baseCell;
            }
            if (c == U'\t' || isInvisible(c)) {
                continue;
            }
            const bool drawInverted = span > 0 ? inverted : baseInverted;
            if (isDrawnAsShape(c)) {
                QRect shape = cell;
                // A run of one block or shade is filled at once: most art is made of such
                // runs, and one fill for the run gives the same pixels as one for each cell.
                if (span > 0 && tilesAcross(c)) {
                    std::size_t end = i + 1;
                    while (end < count && line.text[end] == c &&
                           line.column[end + 1] - line.column[end] == span &&
                           (anySelection && selected(end)) == inverted &&
                           line.column[end] < textColEnd) {
                        ++end;
                    }
                    if (end > i + 1) {
                        const int cells = static_cast<int>(end - i);
                        shape.setWidth(cell.width() * cells);
                        if (inverted) {
                            painter.fillRect(shape, fg);
                        }
                        // Marks after the run sit on its last character.
                        baseCell.translate(cell.width() * (cells - 1), 0);
                        i = end - 1;
                    }
                }
                drawShape(painter, c, shape, drawInverted ? bg : fg, drawInverted ? fg : bg,
                          static_cast<int>(cw));
                continue;
            }
            const GlyphCache::Glyph& glyph = res.glyphs.glyph(c);
            if (glyph.blank) {
                continue;
            }
            const auto [pen, inside] = placeGlyph(glyph, cell, span == 0, baseline);
            if (inside) {
                GlyphBatch& batch = res.batch(glyph.font, drawInverted);
                batch.indexes.push_back(glyph.index);
                batch.positions.push_back(pen);
            } else {
                res.clipped.push_back({glyph.font, drawInverted, glyph.index, pen, cell});
            }
        }
    }

    QGlyphRun run;
    for (std::size_t slot = 0; slot < res.batches.size(); ++slot) {
        GlyphBatch& batch = res.batches[slot];
        if (batch.indexes.isEmpty()) {
            continue;
        }
        run.setRawFont(res.glyphs.font(slot / 2));
        run.setGlyphIndexes(batch.indexes);
        run.setPositions(batch.positions);
        painter.setPen(slot % 2 ? bg : fg);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const ClippedGlyph& glyph : res.clipped) {
        painter.save();
        painter.setClipRect(glyph.cells, Qt::IntersectClip);
        run.setRawFont(res.glyphs.font(glyph.font));
        run.setGlyphIndexes({glyph.index});
        run.setPositions({QPointF(0, 0)});
        painter.setPen(glyph.inverted ? bg : fg);
        painter.drawGlyphRun(glyph.position, run);
        painter.restore();
    }
    painter.restore();
}

QImage ArtPainter::renderImage(const LineSource& lines, std::size_t lineCount,
                               std::size_t firstLine, int rows, int columns,
                               std::size_t firstColumn, const TextSelection& selection) const {
    const long long wide = static_cast<long long>(std::max(0, columns)) * grid_.cellWidth;
    const long long high = static_cast<long long>(std::max(0, rows)) * grid_.cellHeight;
    if (wide > std::numeric_limits<int>::max() || high > std::numeric_limits<int>::max()) {
        return QImage(); // no picture that large can be made; the caller gets a null image
    }
    const int width = static_cast<int>(wide);
    const int height = static_cast<int>(high);
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull()) {
        renderInto(image, lines, lineCount, firstLine, firstColumn, selection);
    }
    return image;
}

void ArtPainter::renderInto(QImage& image, const LineSource& lines, std::size_t lineCount,
                            std::size_t firstLine, std::size_t firstColumn,
                            const TextSelection& selection) const {
    image.setDevicePixelRatio(grid_.devicePixelRatio);
    QPainter painter(&image);
    // paint() fills what it is given with the background first: the whole image.
    const QRect exposed(0, 0, static_cast<int>(std::ceil(image.width() / grid_.devicePixelRatio)),
                        static_cast<int>(std::ceil(image.height() / grid_.devicePixelRatio)));
    paint(painter, exposed, lines, lineCount, firstLine, firstColumn, selection);
}

} // namespace vellumo
