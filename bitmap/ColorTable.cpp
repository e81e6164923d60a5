#include "bitmap/ColorTable.h"

#include <utility>

namespace vellumo {

ColorTable::ColorTable() {
    places_.fill(-1);
}

int ColorTable::indexOf(std::uint32_t color) {
    std::size_t place = ((color * 2654435761U) >> 16) & (kPlaces - 1);
    while (places_[place] >= 0) {
        if (keys_[place] == color) {
            return places_[place];
        }
        place = (place + 1) & (kPlaces - 1);
    }
    if (colors_.size() == 256) {
        return -1;
    }
    keys_[place] = color;
    places_[place] = static_cast<std::int16_t>(colors_.size());
    colors_.push_back(color);
    return places_[place];
}

bool ColorTable::index(const std::uint32_t* pixels, std::size_t count, std::uint8_t* indexes) {
    if (count == 0) {
        return true;
    }
    // Runs of one color are the rule (background, blocks, strokes): a color is looked up only
    // where it changes. Where it changes back, as art in two colors does all along, the color
    // before is at hand too.
    std::uint32_t last = pixels[0] + 1;
    std::uint32_t before = last;
    int lastIndex = 0;
    int beforeIndex = 0;
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t color = pixels[x];
        if (color != last) {
            if (color == before) {
                std::swap(last, before);
                std::swap(lastIndex, beforeIndex);
            } else {
                const int found = indexOf(color | 0xFF000000U);
                if (found < 0) {
                    return false;
                }
                before = last;
                beforeIndex = lastIndex;
                last = color;
                lastIndex = found;
            }
        }
        indexes[x] = static_cast<std::uint8_t>(lastIndex);
    }
    return true;
}

} // namespace vellumo
