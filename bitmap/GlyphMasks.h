#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellumo {

// A screen font's 256 glyphs as one-bit masks eight pixels wide, one for each byte, as a text
// mode's character generator holds them: a byte a row, the leftmost pixel highest. Drawn once
// from an outline font made of whole pixels, at the size where its cell is eight pixels wide
// (render/GlyphMasks.h), so that a picture never runs a font engine per cell and shows the
// font's own pixels: its dot patterns for the shades, its half blocks split exactly in two.
class GlyphMasks {
public:
    // The masks of a font that art carries itself, already in this shape: `height` rows (1-32)
    // for each glyph, 256 glyphs or 512 (the second 256 for cells that pick the second font).
    // Rows past the last whole glyph are left out; glyphs past the last given are blank.
    static GlyphMasks fromRows(std::span<const std::uint8_t> rows, int height);

    static constexpr int kWidth = 8;
    int height() const noexcept { return height_; }
    // 256, or 512 for a font with a second half.
    unsigned glyphCount() const noexcept { return glyphCount_; }
    // Row y of a glyph: a byte's, or 256 + a byte's for the second font; glyph < glyphCount().
    std::uint8_t row(unsigned glyph, int y) const noexcept {
        return rows_[static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height_) +
                     static_cast<std::size_t>(y)];
    }
    // The pixels an outline covered only in part, made whole or blank by which half they were
    // more; none for a font drawn on the pixel grid at its own size.
    long partialPixels() const noexcept { return partialPixels_; }
    void setPartialPixels(long count) noexcept { partialPixels_ = count; }

    // All rows, glyph after glyph: glyphCount() * height() bytes.
    std::span<const std::uint8_t> rows() const noexcept { return rows_; }

private:
    int height_ = 0;
    unsigned glyphCount_ = 256;
    long partialPixels_ = 0;
    std::vector<std::uint8_t> rows_;
};

} // namespace vellumo
