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

constexpr unsigned kGlyphsOfOneFont = 256;

} // namespace

GlyphMasks GlyphMasks::fromRows(std::span<const std::uint8_t> rows, int height) {
    GlyphMasks masks;
    masks.height_ = std::clamp(height, 1, 32);
    const auto glyphHeight = static_cast<std::size_t>(masks.height_);
    masks.glyphCount_ =
        rows.size() / glyphHeight > kGlyphsOfOneFont ? 2 * kGlyphsOfOneFont : kGlyphsOfOneFont;
    masks.rows_.assign(masks.glyphCount_ * glyphHeight, 0);
    const std::size_t whole = std::min(rows.size() / glyphHeight * glyphHeight, masks.rows_.size());
    std::copy_n(rows.begin(), whole, masks.rows_.begin());
    return masks;
}

GlyphMasks GlyphMasks::draw(QRawFont font, const std::array<char32_t, 256>& characters) {
    font.setPixelSize(nativePixelSize(font));
    GlyphMasks masks;
    const qreal ascent = std::round(font.ascent());
    masks.height_ = std::max(1, static_cast<int>(std::lround(font.ascent() + font.descent())));
    masks.rows_.assign(256 * static_cast<std::size_t>(masks.height_), 0);
    // Coverage, drawn smooth so that a pixel the outline only grazes shows as partial rather
    // than being rounded by the rasterizer's own rule.
    QImage coverage(kWidth, masks.height_, QImage::Format_Grayscale8);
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
        for (int y = 0; y < masks.height_; ++y) {
            const uchar* pixels = coverage.constScanLine(y);
            std::uint8_t bits = 0;
            for (int x = 0; x < kWidth; ++x) {
                if (pixels[x] != 0 && pixels[x] != 255) {
                    ++masks.partialPixels_;
                }
                if (pixels[x] >= 128) {
                    bits = static_cast<std::uint8_t>(bits | (0x80U >> x));
                }
            }
            masks.rows_[static_cast<std::size_t>(byte) * static_cast<std::size_t>(masks.height_) +
                        static_cast<std::size_t>(y)] = bits;
        }
    }
    return masks;
}

} // namespace vellumo
