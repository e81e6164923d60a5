/*
 * Paints cells one pixel row at a time. paintRow turns y into a cell row and a glyph row, then for
 * each cell reads its byte and look and takes the glyph's mask row. Each bit becomes a foreground
 * or background pixel, repeated scale times. The screen and masks are held by reference, so both
 * must outlive the painter.
 */
#include "bitmap/MaskCellPainter.h"

#include "core/fonts/NinthColumn.h"

#include <algorithm>

namespace vellumo {

// A scale below 1 is taken as 1. Cells widen to nine only for a font nine pixels wide; any other
// width uses the masks' own.
MaskCellPainter::MaskCellPainter(const ArtScreen& screen, const GlyphMasks& masks, int scale)
    : screen_(screen), masks_(masks), scale_(std::max(1, scale)),
      cellWidth_(screen.font.cell.width == 9 ? 9 : GlyphMasks::kWidth) {}

std::uint32_t MaskCellPainter::colorOf(const AnsiColor& color) const noexcept {
    // The sixteen colours are the screen's (a format may bring its own); the rest of the
    // 256-colour palette and 24-bit colours are what they say.
    const std::uint32_t rgb = color.isPalette() && color.paletteIndex() < screen_.palette.size()
                                  ? screen_.palette[color.paletteIndex()]
                                  : rgbOf(color);
    // The alpha byte is forced full, so every pixel is opaque; 0xFF000000 alone is opaque black.
    return 0xFF000000U | rgb;
}

void MaskCellPainter::paintRow(std::uint32_t* out, std::size_t firstColumn, std::size_t columns,
                               std::uint64_t y) const {
    const AnsiScreen& cells = screen_.cells;
    const std::uint64_t cellRow = y / static_cast<std::uint64_t>(cellHeight());
    const auto rowWidth = columns * static_cast<std::size_t>(cellWidth_ * scale_);
    if (cellRow >= cells.height()) {
        std::fill_n(out, rowWidth, 0xFF000000U);
        return;
    }
    const int glyphRow = static_cast<int>(y % static_cast<std::uint64_t>(cellHeight()));
    const std::string_view bytes = cells.rowBytes(static_cast<std::size_t>(cellRow));
    const std::span<const AnsiScreen::LookId> looks =
        cells.rowLooks(static_cast<std::size_t>(cellRow));
    // Painting stops at the row's end. With firstColumn 78, columns 10 and an 80-byte row, only
    // columns 78 and 79 are drawn, and the last fill blacks out the other eight cells. A
    // firstColumn past the end draws none.
    const std::size_t end = firstColumn < bytes.size()
                                ? firstColumn + std::min(columns, bytes.size() - firstColumn)
                                : firstColumn;
    const bool nine = cellWidth_ == 9;
    std::uint32_t* pixel = out;
    for (std::size_t column = firstColumn; column < end; ++column) {
        const auto byte = static_cast<std::uint8_t>(bytes[column]);
        const AnsiLook& look = cells.look(looks[column]);
        const std::uint32_t background = colorOf(look.background);
        const std::uint32_t colors[2] = {
            background, look.blink && !blinkingShown_ ? background : colorOf(look.foreground)};
        // A cell of the second font has a glyph only when the font has a second half.
        const unsigned glyph =
            look.secondFont && masks_.glyphCount() > 256 ? 256U + byte : unsigned{byte};
        const std::uint8_t eight = masks_.row(glyph, glyphRow);
        const unsigned bits = nine ? ninePixelRow(byte, eight) : eight;
        // Bit cellWidth - 1 is the leftmost pixel, so bit 7 of a mask row, or bit 8 of a
        // nine-pixel row, comes first.
        for (int x = cellWidth_ - 1; x >= 0; --x) {
            pixel = std::fill_n(pixel, scale_, colors[(bits >> x) & 1U]);
        }
    }
    std::fill(pixel, out + rowWidth, 0xFF000000U);
}

} // namespace vellumo
