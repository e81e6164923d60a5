#include "render/ColourTable.h"

#include <utility>

namespace vellumo {

ColourTable::ColourTable() {
    places_.fill(-1);
}

int ColourTable::indexOf(QRgb colour) {
    std::size_t place = ((colour * 2654435761U) >> 16) & (kPlaces - 1);
    while (places_[place] >= 0) {
        if (keys_[place] == colour) {
            return places_[place];
        }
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

bool ColourTable::index(const QRgb* pixels, std::size_t count, std::uint8_t* indexes) {
    if (count == 0) {
        return true;
    }
    // Runs of one colour are the rule (background, blocks, strokes): a colour is looked up only
    // where it changes. Where it changes back, as art in two colours does all along, the colour
    // before is at hand too.
    QRgb last = pixels[0] + 1;
    QRgb before = last;
    int lastIndex = 0;
    int beforeIndex = 0;
    for (std::size_t x = 0; x < count; ++x) {
        const QRgb colour = pixels[x];
        if (colour != last) {
            if (colour == before) {
                std::swap(last, before);
                std::swap(lastIndex, beforeIndex);
            } else {
                const int found = indexOf(colour | 0xFF000000U);
                if (found < 0) {
                    return false;
                }
                before = last;
                beforeIndex = lastIndex;
                last = colour;
                lastIndex = found;
            }
        }
        indexes[x] = static_cast<std::uint8_t>(lastIndex);
    }
    return true;
}

} // namespace vellumo
