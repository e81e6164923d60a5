#pragma once

#include "core/ansi/AnsiLook.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellumo {

struct AnsiCell {
    // The byte as the art holds it; a charset's decoder tells which character it is.
    std::uint8_t byte = ' ';
    AnsiLook look;

    friend bool operator==(const AnsiCell&, const AnsiCell&) = default;
};

// The cells ANSI art puts on a screen of a fixed width, as many rows as the art reaches down
// to, but never more than a limit: what would go below it is dropped and the screen says it
// was cut. Cells nothing was put on are blanks, light grey on black.
//
// A row's bytes lie side by side, so that a line decoder can read them as one line whatever
// the charset. Art uses few looks, so each cell holds the number of its look in a table of
// the looks the screen has seen; with the byte that makes five bytes a cell. Rows are kept in
// blocks that never move, so that a screen growing row by row touches its memory once instead
// of copying it over and over.
class AnsiScreen {
public:
    using LookId = std::uint32_t;
    // The look of cells nothing was put on.
    static constexpr LookId kPlainLook = 0;

    // width >= 1, mostRows >= 1.
    AnsiScreen(std::size_t width, std::size_t mostRows);

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    std::size_t mostRows() const { return mostRows_; }
    // True when the art went on below mostRows() and that part was left out.
    bool wasCut() const { return wasCut_; }

    // A row's cells, for row < height().
    std::string_view rowBytes(std::size_t row) const {
        const Block& block = blocks_[row / kRowsPerBlock];
        return std::string_view(block.bytes).substr(row % kRowsPerBlock * width_, width_);
    }
    // The looks of a row's cells, as numbers that look() turns into looks.
    std::span<const LookId> rowLooks(std::size_t row) const {
        const Block& block = blocks_[row / kRowsPerBlock];
        return std::span<const LookId>(block.looks).subspan(row % kRowsPerBlock * width_, width_);
    }
    const AnsiLook& look(LookId id) const { return looks_[id]; }
    // How many looks the table holds: the numbers are 0 to lookCount() - 1.
    std::size_t lookCount() const { return looks_.size(); }
    AnsiCell cell(std::size_t row, std::size_t column) const {
        return {static_cast<std::uint8_t>(rowBytes(row)[column]), look(rowLooks(row)[column])};
    }

    // The most looks a screen tells apart: more than any art has cells with different colors
    // in 100 000 rows, and the table stays within some 50 MB.
    static constexpr std::size_t kMostLooks = std::size_t{1} << 20;

    // The number of a look, added to the table when it is new. Once the table holds
    // kMostLooks looks, new ones are drawn plain.
    LookId lookId(const AnsiLook& look);

    // Puts characters into a row from a column, no further than its last column; at row
    // mostRows() or below they are dropped and the screen is marked as cut.
    void put(std::size_t row, std::size_t column, std::string_view bytes, LookId look) {
        if (row >= height_) {
            if (row >= mostRows_) {
                wasCut_ = true;
                return;
            }
            growTo(row + 1);
        }
        Block& block = blocks_[row / kRowsPerBlock];
        const std::size_t at = row % kRowsPerBlock * width_ + column;
        bytes.copy(block.bytes.data() + at, bytes.size());
        std::fill_n(block.looks.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), look);
    }

    // Blanks the columns [from, to) of a row with a look, bringing the row into the screen;
    // nothing happens at row mostRows() or below.
    void blank(std::size_t row, std::size_t from, std::size_t to, LookId look);

    // Blanks every row the screen has.
    void blankAll(LookId look);

private:
    static constexpr std::size_t kRowsPerBlock = 64;

    struct Block {
        std::string bytes;
        std::vector<LookId> looks;
    };

    void growTo(std::size_t rows);

    std::size_t width_;
    std::size_t mostRows_;
    std::size_t height_ = 0;
    bool wasCut_ = false;
    std::vector<Block> blocks_;
    std::vector<AnsiLook> looks_;
    std::unordered_map<std::uint64_t, LookId> lookIds_;
};

} // namespace vellumo
