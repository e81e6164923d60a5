#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>

namespace vellumo {

// Turns pixels into indexes of a table of at most 256 colours, built as colours turn up, for a
// picture kept at one byte a pixel. Art in two colours, with the smoothed edges of its glyphs,
// has far fewer colours than that.
class ColourTable {
public:
    ColourTable();

    // Writes the indexes of `rgb`'s pixels (Format_RGB32, at most as wide as `indexed`) into the
    // rows of `indexed` (Format_Indexed8) from row `top` on. False when the table would need
    // more than 256 colours; the table and the rows written so far then mean nothing.
    bool index(const QImage& rgb, QImage& indexed, int top);

    const QList<QRgb>& colours() const { return colours_; }

private:
    int indexOf(QRgb colour);

    // Open addressing on the colour, with twice as many places as colours.
    static constexpr std::size_t kPlaces = 512;
    std::array<QRgb, kPlaces> keys_{};
    std::array<std::int16_t, kPlaces> places_;
    QList<QRgb> colours_;
};

} // namespace vellumo
