#include "core/ansi/AnsiScreen.h"

#include <algorithm>

namespace vellumo {

namespace {

std::uint64_t colorKey(AnsiColor color) {
    return color.isPalette() ? color.paletteIndex() : (1U << 24 | color.rgbValue());
}

std::uint64_t lookKey(const AnsiLook& look) {
    return colorKey(look.foreground) | colorKey(look.background) << 25 |
           std::uint64_t{look.blink} << 50;
}

} // namespace

AnsiScreen::AnsiScreen(std::size_t width, std::size_t mostRows)
    : width_(std::max<std::size_t>(width, 1)), mostRows_(std::max<std::size_t>(mostRows, 1)) {
    lookId(AnsiLook{});
}

AnsiScreen::LookId AnsiScreen::lookId(const AnsiLook& look) {
    const std::uint64_t key = lookKey(look);
    if (looks_.size() == kMostLooks) {
        const auto found = lookIds_.find(key);
        return found == lookIds_.end() ? kPlainLook : found->second;
    }
    const auto [place, added] = lookIds_.try_emplace(key, static_cast<LookId>(looks_.size()));
    if (added) {
        looks_.push_back(look);
    }
    return place->second;
}

void AnsiScreen::growTo(std::size_t rows) {
    while (blocks_.size() * kRowsPerBlock < rows) {
        blocks_.push_back({std::string(kRowsPerBlock * width_, ' '),
                           std::vector<LookId>(kRowsPerBlock * width_, kPlainLook)});
    }
    height_ = rows;
}

void AnsiScreen::blank(std::size_t row, std::size_t from, std::size_t to, LookId look) {
    if (row >= mostRows_ || from >= to) {
        return;
    }
    if (row >= height_) {
        growTo(row + 1);
    }
    Block& block = blocks_[row / kRowsPerBlock];
    const auto start = static_cast<std::ptrdiff_t>(row % kRowsPerBlock * width_);
    std::fill(block.bytes.begin() + start + static_cast<std::ptrdiff_t>(from),
              block.bytes.begin() + start + static_cast<std::ptrdiff_t>(to), ' ');
    std::fill(block.looks.begin() + start + static_cast<std::ptrdiff_t>(from),
              block.looks.begin() + start + static_cast<std::ptrdiff_t>(to), look);
}

void AnsiScreen::blankAll(LookId look) {
    for (std::size_t row = 0; row < height_; ++row) {
        blank(row, 0, width_, look);
    }
}

} // namespace vellumo
