#pragma once

#include <QRgb>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellumo {

// Turns pixels into indexes of a table of at most 256 colours, built as colours turn up, for a
// picture kept at one byte a pixel. Art in two colours, with the smoothed edges of its glyphs,
// has far fewer colours than that.
class ColourTable {
public:
    ColourTable();

    // Writes the indexes of `count` pixels (Format_RGB32) to `indexes`. False when the table
    // would need more than 256 colours; the table and the indexes written so far then mean
    // nothing.
    bool index(const QRgb* pixels, std::size_t count, std::uint8_t* indexes);

    // The colours in the order of their indexes, as opaque QRgb values.
    const std::vector<QRgb>& colours() const { return colours_; }

private:
    int indexOf(QRgb colour);

    // Open addressing on the colour, with twice as many places as colours.
    static constexpr std::size_t kPlaces = 512;
    std::array<QRgb, kPlaces> keys_{};
    std::array<std::int16_t, kPlaces> places_;
    std::vector<QRgb> colours_;
};

} // namespace vellumo
