#pragma once

#include "core/ansi/AnsiLook.h"

#include <algorithm>
#include <cassert>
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
//
// Erasing costs what the art drew, not what the screen could hold: each block knows which of
// its rows were drawn on since they were last blank in the look new rows come in with, so an
// erase in that look skips the rest; rows below the art are never made by an erase in it; a
// whole block that an erase blanks is only marked, and blanked when something is drawn in it
// or by settle(); and a clear keeps the blocks, marked too, for the rows that come in after
// it. Art that erases a tall screen over and over thus costs no more than the art it draws.
//
// Rows are read once the screen is settled; the interpreter settles every screen it gives.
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
        assert(block.blankLook == kNoBlank);
        return std::string_view(block.bytes).substr(row % kRowsPerBlock * width_, width_);
    }
    // The looks of a row's cells, as numbers that look() turns into looks.
    std::span<const LookId> rowLooks(std::size_t row) const {
        const Block& block = blocks_[row / kRowsPerBlock];
        assert(block.blankLook == kNoBlank);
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
        Block& block = drawableBlock(row);
        const std::size_t at = row % kRowsPerBlock * width_ + column;
        bytes.copy(block.bytes.data() + at, bytes.size());
        std::fill_n(block.looks.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), look);
        block.drawnRows |= rowBit(row);
        markDrawn(row);
        markChanged(row, row + 1);
    }

    // Blanks the columns [from, to) of a row with a look. A row below the screen's last is
    // brought in only when the look differs from the one new rows come in with (and is above
    // mostRows()); otherwise it would be blank in it anyway.
    void blank(std::size_t row, std::size_t from, std::size_t to, LookId look);

    // Blanks whole rows [from, to) of those the screen has, with a look.
    void blankRows(std::size_t from, std::size_t to, LookId look);

    // Leaves the screen without rows, as if nothing had been drawn, and not cut; rows it takes
    // in from now on come in blank in a look (the background of a cleared terminal screen).
    void clear(LookId look);

    // Blanks the blocks that erases left marked.
    void settle();

    // The rows [from, to) whose cells may differ from what they were when the changes were
    // last taken: drawn on, blanked, come in or gone with a clear. Empty (from == to) when
    // none did. A viewer that shows the art while it is still being drawn redraws these.
    struct RowRange {
        std::size_t from = 0;
        std::size_t to = 0;
        bool empty() const { return from >= to; }
    };
    RowRange takeChangedRows() {
        const RowRange changed =
            changedTo_ > changedFrom_ ? RowRange{changedFrom_, changedTo_} : RowRange{};
        changedFrom_ = SIZE_MAX;
        changedTo_ = 0;
        return changed;
    }

private:
    static constexpr std::size_t kRowsPerBlock = 64;
    static constexpr LookId kNoBlank = ~LookId{0};

    struct Block {
        std::string bytes;
        std::vector<LookId> looks;
        // A bit for each of the block's rows that may hold something other than blanks in the
        // look new rows come in with.
        std::uint64_t drawnRows = 0;
        // Unless kNoBlank, the block is all blanks in this look, whatever its cells still hold.
        LookId blankLook = kNoBlank;
    };

    static std::uint64_t rowBit(std::size_t row) {
        return std::uint64_t{1} << (row % kRowsPerBlock);
    }
    void markDrawn(std::size_t row) {
        drawnFrom_ = std::min(drawnFrom_, row);
        drawnTo_ = std::max(drawnTo_, row + 1);
    }
    void markChanged(std::size_t from, std::size_t to) {
        changedFrom_ = std::min(changedFrom_, from);
        changedTo_ = std::max(changedTo_, to);
    }
    // The block of a row, its cells blanked first if an erase left it marked.
    Block& drawableBlock(std::size_t row) {
        Block& block = blocks_[row / kRowsPerBlock];
        if (block.blankLook != kNoBlank) {
            blankBlock(block);
        }
        return block;
    }
    void blankBlock(Block& block);
    void growTo(std::size_t rows);
    void fillRow(std::size_t row, std::size_t from, std::size_t to, LookId look);
    // Blanks the drawn rows among [from, to) in the look new rows come in with.
    void blankDrawnRows(std::size_t from, std::size_t to);

    std::size_t width_;
    std::size_t mostRows_;
    std::size_t height_ = 0;
    bool wasCut_ = false;
    // The look rows come in with. Rows of the blocks below height_ are always blank in it
    // (or marked so), so growing never has to blank them again.
    LookId newRowLook_ = kPlainLook;
    // No row outside [drawnFrom_, drawnTo_) is drawn, so that erasing a stretch of rows looks
    // only at the blocks where something may have been drawn.
    std::size_t drawnFrom_ = SIZE_MAX;
    std::size_t drawnTo_ = 0;
    // The rows changed since takeChangedRows() was last called.
    std::size_t changedFrom_ = SIZE_MAX;
    std::size_t changedTo_ = 0;
    std::vector<Block> blocks_;
    std::vector<AnsiLook> looks_;
    std::unordered_map<std::uint64_t, LookId> lookIds_;
};

} // namespace vellumo
