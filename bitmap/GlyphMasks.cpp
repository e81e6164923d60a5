/*
 * Copies a font's rows into masks of exactly 256 or 512 glyphs at a height clamped to 1-32,
 * cutting input past the last whole glyph or past 512.
 */
#include "bitmap/GlyphMasks.h"

#include <algorithm>

namespace vellumo {

namespace {

constexpr unsigned kGlyphsOfOneFont = 256;

} // namespace

GlyphMasks GlyphMasks::fromRows(std::span<const std::uint8_t> rows, int height) {
    GlyphMasks masks;
    masks.height_ = std::clamp(height, 1, 32);
    const auto glyphHeight = static_cast<std::size_t>(masks.height_);
    // More than 256 whole glyphs means 512: 4112 bytes at height 16 are 257 glyphs, so 512 are
    // kept and glyphs 257 to 511 stay blank.
    masks.glyphCount_ =
        rows.size() / glyphHeight > kGlyphsOfOneFont ? 2 * kGlyphsOfOneFont : kGlyphsOfOneFont;
    masks.rows_.assign(masks.glyphCount_ * glyphHeight, 0);
    const std::size_t whole = std::min(rows.size() / glyphHeight * glyphHeight, masks.rows_.size());
    std::copy_n(rows.begin(), whole, masks.rows_.begin());
    return masks;
}

} // namespace vellumo
