#include "render/GlyphMasks.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>

namespace vellumo {

namespace {

// The pixel size at which the font's cells are kWidth pixels wide, measured on the full block
// that every screen font has (or, failing that, the blank).
qreal nativePixelSize(QRawFont& font) {
    const qreal unitsPerEm = font.unitsPerEm();
    font.setPixelSize(unitsPerEm);
    for (const char32_t probe : {U'\u2588', U' '}) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&probe, 1));
        if (glyphs.size() == 1 && glyphs[0] != 0) {
            const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
            if (advances[0].x() > 0) {
                return unitsPerEm * GlyphMasks::kWidth / advances[0].x();
            }
        }
    }
    return GlyphMasks::kWidth * 2;
}

} // namespace

GlyphMasks drawGlyphMasks(QRawFont font, const std::array<char32_t, 256>& characters) {
    font.setPixelSize(nativePixelSize(font));
    const qreal ascent = std::round(font.ascent());
    const int height = std::max(1, static_cast<int>(std::lround(font.ascent() + font.descent())));
    std::vector<std::uint8_t> rows(256 * static_cast<std::size_t>(height), 0);
    long partialPixels = 0;
    // Coverage, drawn smooth so that a pixel the outline only grazes shows as partial rather
    // than being rounded by the rasterizer's own rule.
    QImage coverage(GlyphMasks::kWidth, height, QImage::Format_Grayscale8);
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = characters[static_cast<std::size_t>(byte)];
        if (character == 0 || character == U' ' || character == U'\uFFFD') {
            continue;
        }
        const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
        if (glyphs.size() != 1 || glyphs[0] == 0) {
            continue;
        }
        coverage.fill(0);
        {
            QPainter painter(&coverage);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.translate(0, ascent);
            painter.fillPath(font.pathForGlyph(glyphs[0]), Qt::white);
        }
        for (int y = 0; y < height; ++y) {
            const uchar* pixels = coverage.constScanLine(y);
            std::uint8_t bits = 0;
            for (int x = 0; x < GlyphMasks::kWidth; ++x) {
                if (pixels[x] != 0 && pixels[x] != 255) {
                    ++partialPixels;
                }
                if (pixels[x] >= 128) {
                    bits = static_cast<std::uint8_t>(bits | (0x80U >> x));
                }
            }
            rows[static_cast<std::size_t>(byte) * static_cast<std::size_t>(height) +
                 static_cast<std::size_t>(y)] = bits;
        }
    }
    GlyphMasks masks = GlyphMasks::fromRows(rows, height);
    masks.setPartialPixels(partialPixels);
    return masks;
}

} // namespace vellumo
