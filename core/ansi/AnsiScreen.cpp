#include "core/ansi/AnsiScreen.h"

#include <algorithm>

namespace vellumo {

AnsiScreen::AnsiScreen(std::size_t width, std::size_t mostRows)
    : width_(std::max<std::size_t>(width, 1)), mostRows_(std::max<std::size_t>(mostRows, 1)) {}

void AnsiScreen::growTo(std::size_t rows) {
    bytes_.resize(rows * width_, ' ');
    looks_.resize(rows * width_);
}

void AnsiScreen::blank(std::size_t row, std::size_t from, std::size_t to, const AnsiLook& look) {
    if (row >= mostRows_ || from >= to) {
        return;
    }
    if (row >= height()) {
        growTo(row + 1);
    }
    const std::size_t start = row * width_;
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(start + from),
              bytes_.begin() + static_cast<std::ptrdiff_t>(start + to), ' ');
    std::fill(looks_.begin() + static_cast<std::ptrdiff_t>(start + from),
              looks_.begin() + static_cast<std::ptrdiff_t>(start + to), look);
}

void AnsiScreen::blankAll(const AnsiLook& look) {
    std::fill(bytes_.begin(), bytes_.end(), ' ');
    std::fill(looks_.begin(), looks_.end(), look);
}

} // namespace vellumo
