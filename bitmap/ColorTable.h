#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellumo {

// Turns pixels into indexes of a table of at most 256 colors, built as colors turn up, for a
// picture kept at one byte a pixel. Art in two colors, with the smoothed edges of its glyphs,
// has far fewer colors than that.
class ColorTable {
public:
    ColorTable();

    // Writes the indexes of `count` pixels (Format_RGB32) to `indexes`. False when the table
    // would need more than 256 colors; the table and the indexes written so far then mean
    // nothing.
    bool index(const std::uint32_t* pixels, std::size_t count, std::uint8_t* indexes);

    // The colors in the order of their indexes, as opaque std::uint32_t values.
    const std::vector<std::uint32_t>& colors() const { return colors_; }

private:
    int indexOf(std::uint32_t color);

    // Open addressing on the color, with twice as many places as colors.
    static constexpr std::size_t kPlaces = 512;
    std::array<std::uint32_t, kPlaces> keys_{};
    std::array<std::int16_t, kPlaces> places_;
    std::vector<std::uint32_t> colors_;
};

} // namespace vellumo
