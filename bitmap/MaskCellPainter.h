#pragma once

#include "bitmap/GlyphMasks.h"
#include "core/ansi/ArtScreen.h"

#include <cstddef>
#include <cstdint>

namespace vellumo {

// Draws an art screen's cells as a text mode does: each cell's glyph mask in two colours, its
// foreground and its background, straight into a picture's pixels a row at a time. A cell is
// the masks' eight pixels wide, or nine when the art's font asks for nine (the VGA's ninth
// column), and every pixel is a square of `scale` device pixels.
class MaskCellPainter {
public:
    // Keeps references to both; scale >= 1.
    MaskCellPainter(const ArtScreen& screen, const GlyphMasks& masks, int scale);

    // A cell in the art's own pixels, before scaling.
    int cellWidth() const noexcept { return cellWidth_; }
    int cellHeight() const noexcept { return masks_.height(); }
    int scale() const noexcept { return scale_; }

    // Writes the art's pixel row `y` (unscaled: cell row y / cellHeight()) of the first
    // `columns` cells into `out`, which holds columns * cellWidth() * scale() pixels. Rows below
    // the screen's last are black.
    void paintRow(std::uint32_t* out, std::size_t columns, std::uint64_t y) const {
        paintRow(out, 0, columns, y);
    }
    // The same for the `columns` cells from `firstColumn` on, as a view scrolled sideways shows
    // them; cells past the row's end are black.
    void paintRow(std::uint32_t* out, std::size_t firstColumn, std::size_t columns,
                  std::uint64_t y) const;

    // Whether cells with the blink attribute show their glyph, as in the visible half of the
    // blink (the default), or only their background, as in the other.
    void showBlinkingGlyphs(bool shown) noexcept { blinkingShown_ = shown; }

private:
    std::uint32_t colorOf(const AnsiColor& color) const noexcept;

    const ArtScreen& screen_;
    const GlyphMasks& masks_;
    int scale_;
    int cellWidth_;
    bool blinkingShown_ = true;
};

} // namespace vellumo
