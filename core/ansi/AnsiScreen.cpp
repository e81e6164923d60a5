#include "core/ansi/AnsiScreen.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vellumo {

namespace {

std::uint64_t colorKey(AnsiColor color) {
    return color.isPalette() ? color.paletteIndex() : (1U << 24 | color.rgbValue());
}

std::uint64_t lookKey(const AnsiLook& look) {
    return colorKey(look.foreground) | colorKey(look.background) << 25 |
           std::uint64_t{look.blink} << 50 | std::uint64_t{look.secondFont} << 51;
}

// The bits of a block's rows that lie in [from, to), for a block starting at blockStart.
std::uint64_t rowsInRange(std::size_t blockStart, std::size_t rowsPerBlock, std::size_t from,
                          std::size_t to) {
    const std::size_t low = std::max(from, blockStart) - blockStart;
    const std::size_t high = std::min(to, blockStart + rowsPerBlock) - blockStart;
    const std::uint64_t below =
        high == rowsPerBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << high) - 1;
    return below & ~((std::uint64_t{1} << low) - 1);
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
                           std::vector<LookId>(kRowsPerBlock * width_, newRowLook_), 0, kNoBlank});
    }
    markChanged(height_, rows);
    height_ = rows;
}

void AnsiScreen::blankBlock(Block& block) {
    std::fill(block.bytes.begin(), block.bytes.end(), ' ');
    std::fill(block.looks.begin(), block.looks.end(), block.blankLook);
    block.blankLook = kNoBlank;
}

void AnsiScreen::settle() {
    // Blocks below the rows in use stay marked until something is drawn in them.
    const std::size_t used = (height_ + kRowsPerBlock - 1) / kRowsPerBlock;
    for (std::size_t index = 0; index < used; ++index) {
        if (blocks_[index].blankLook != kNoBlank) {
            blankBlock(blocks_[index]);
        }
    }
}

void AnsiScreen::fillRow(std::size_t row, std::size_t from, std::size_t to, LookId look) {
    Block& block = drawableBlock(row);
    const auto start = static_cast<std::ptrdiff_t>(row % kRowsPerBlock * width_);
    std::fill(block.bytes.begin() + start + static_cast<std::ptrdiff_t>(from),
              block.bytes.begin() + start + static_cast<std::ptrdiff_t>(to), ' ');
    std::fill(block.looks.begin() + start + static_cast<std::ptrdiff_t>(from),
              block.looks.begin() + start + static_cast<std::ptrdiff_t>(to), look);
    markChanged(row, row + 1);
}

void AnsiScreen::blank(std::size_t row, std::size_t from, std::size_t to, LookId look) {
    to = std::min(to, width_);
    if (from >= to) {
        return;
    }
    if (row >= height_) {
        if (row >= mostRows_ || look == newRowLook_) {
            return;
        }
        growTo(row + 1);
    }
    Block& block = blocks_[row / kRowsPerBlock];
    if (look == newRowLook_ && (block.drawnRows & rowBit(row)) == 0) {
        return;
    }
    fillRow(row, from, to, look);
    if (look == newRowLook_ && from == 0 && to == width_) {
        block.drawnRows &= ~rowBit(row);
    } else {
        block.drawnRows |= rowBit(row);
        markDrawn(row);
    }
}

void AnsiScreen::blankRows(std::size_t from, std::size_t to, LookId look) {
    to = std::min(to, height_);
    if (from >= to) {
        return;
    }
    if (look == newRowLook_) {
        blankDrawnRows(from, to);
        return;
    }
    for (std::size_t blockStart = from / kRowsPerBlock * kRowsPerBlock; blockStart < to;
         blockStart += kRowsPerBlock) {
        Block& block = blocks_[blockStart / kRowsPerBlock];
        const std::uint64_t inRange = rowsInRange(blockStart, kRowsPerBlock, from, to);
        if (inRange == ~std::uint64_t{0}) {
            block.blankLook = look;
        } else {
            for (std::uint64_t rows = inRange; rows != 0; rows &= rows - 1) {
                fillRow(blockStart + static_cast<std::size_t>(std::countr_zero(rows)), 0, width_,
                        look);
            }
        }
        block.drawnRows |= inRange;
    }
    markDrawn(from);
    markDrawn(to - 1);
    markChanged(from, to);
}

void AnsiScreen::blankDrawnRows(std::size_t from, std::size_t to) {
    const std::size_t first = std::max(from, drawnFrom_);
    const std::size_t end = std::min(to, drawnTo_);
    for (std::size_t blockStart = first / kRowsPerBlock * kRowsPerBlock; blockStart < end;
         blockStart += kRowsPerBlock) {
        Block& block = blocks_[blockStart / kRowsPerBlock];
        const std::uint64_t inRange = rowsInRange(blockStart, kRowsPerBlock, first, end);
        const std::uint64_t drawn = block.drawnRows & inRange;
        if (drawn == 0) {
            continue;
        }
        if (inRange == ~std::uint64_t{0} && block.blankLook != kNoBlank) {
            // Still only marked: it stays so, in the new look.
            block.blankLook = newRowLook_;
            markChanged(blockStart, std::min(blockStart + kRowsPerBlock, height_));
        } else {
            for (std::uint64_t rows = drawn; rows != 0; rows &= rows - 1) {
                fillRow(blockStart + static_cast<std::size_t>(std::countr_zero(rows)), 0, width_,
                        newRowLook_);
            }
        }
        block.drawnRows &= ~inRange;
    }
    // What is left drawn lies outside [from, to).
    if (from <= drawnFrom_) {
        drawnFrom_ = std::max(drawnFrom_, to);
    }
    if (to >= drawnTo_) {
        drawnTo_ = std::min(drawnTo_, from);
    }
    if (drawnFrom_ >= drawnTo_) {
        drawnFrom_ = SIZE_MAX;
        drawnTo_ = 0;
    }
}

void AnsiScreen::clear(LookId look) {
    // Every row goes, and those that come in again are redrawn as they come.
    markChanged(0, height_);
    if (look == newRowLook_) {
        blankDrawnRows(0, height_);
    } else {
        for (Block& block : blocks_) {
            block.blankLook = look;
            block.drawnRows = 0;
        }
        drawnFrom_ = SIZE_MAX;
        drawnTo_ = 0;
        newRowLook_ = look;
    }
    height_ = 0;
    wasCut_ = false;
}

} // namespace vellumo
