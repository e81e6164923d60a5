/*
 * Gives each RGB32 pixel a one-byte index into a palette that grows as new colours appear. indexOf
 * finds colours in a 512-place open-addressed hash table and appends unseen ones to colours_,
 * which becomes the Indexed8 image's palette. index calls it only where a row's colour changes.
 */
#include "app/cat/ColourTable.h"

namespace vellumo {

ColourTable::ColourTable() {
    // -1 marks an empty place; probing stops at the first one.
    places_.fill(-1);
}

int ColourTable::indexOf(QRgb colour) {
    // Multiplicative hash: bits 16 to 24 of the product pick one of 512 places.
    std::size_t place = ((colour * 2654435761U) >> 16) & (kPlaces - 1);
    while (places_[place] >= 0) {
        if (keys_[place] == colour) {
            return places_[place];
        }
        // Wraps from 511 to 0; at most 256 places ever fill, so an empty one is always found.
        place = (place + 1) & (kPlaces - 1);
    }
    if (colours_.size() == 256) {
        return -1;
    }
    keys_[place] = colour;
    places_[place] = static_cast<std::int16_t>(colours_.size());
    colours_.push_back(colour);
    return places_[place];
}

bool ColourTable::index(const QImage& rgb, QImage& indexed, int top) {
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(top + y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; ++x) {
            // Runs of one colour are the rule (background, blocks, strokes): look up only where
            // the colour changes.
            const QRgb colour = in[x];
            // lastIndex < 0 forces a lookup at each row's first pixel.
            if (colour != last || lastIndex < 0) {
                // Alpha is forced opaque, so colours differing only in alpha share an index.
                lastIndex = indexOf(colour | 0xFF000000U);
                if (lastIndex < 0) {
                    return false;
                }
                last = colour;
            }
            out[x] = static_cast<uchar>(lastIndex);
        }
    }
    return true;
}

} // namespace vellumo
