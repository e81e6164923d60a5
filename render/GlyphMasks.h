#pragma once

#include <QRawFont>
#include <array>
#include <cstdint>
#include <vector>

namespace vellumo {

// A screen font's 256 glyphs as one-bit masks eight pixels wide, one for each byte, as a text
// mode's character generator holds them: a byte a row, the leftmost pixel highest. Drawn once
// from an outline font made of whole pixels, at the size where its cell is eight pixels wide,
// so that a picture never runs a font engine per cell and shows the font's own pixels: its dot
// patterns for the shades, its half blocks split exactly in two.
class GlyphMasks {
public:
    // The glyphs `font` draws for each byte's character. A byte whose character the font lacks
    // (or U+FFFD, a byte the code page leaves unassigned) is blank. The cell is as tall as the
    // font's ascent and descent at that size; the baseline lies its ascent down.
    static GlyphMasks draw(QRawFont font, const std::array<char32_t, 256>& characters);

    static constexpr int kWidth = 8;
    int height() const noexcept { return height_; }
    std::uint8_t row(std::uint8_t byte, int y) const noexcept {
        return rows_[static_cast<std::size_t>(byte) * static_cast<std::size_t>(height_) +
                     static_cast<std::size_t>(y)];
    }
    // The pixels an outline covered only in part, made whole or blank by which half they were
    // more; none for a font drawn on the pixel grid at its own size.
    long partialPixels() const noexcept { return partialPixels_; }

private:
    int height_ = 0;
    long partialPixels_ = 0;
    std::vector<std::uint8_t> rows_;
};

} // namespace vellumo
