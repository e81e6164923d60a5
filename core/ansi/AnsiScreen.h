#pragma once

#include "core/ansi/AnsiColor.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// How one cell is drawn, with bold, inverse, conceal and iCE colours already applied: the
// renderer paints the background and draws the character in the foreground colour. `blink` is
// kept for cells that asked to blink while iCE colours were off; it is drawn steady.
struct AnsiLook {
    AnsiColor foreground = kDefaultAnsiForeground;
    AnsiColor background = kDefaultAnsiBackground;
    bool blink = false;

    friend bool operator==(const AnsiLook&, const AnsiLook&) = default;
};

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
// the charset.
class AnsiScreen {
public:
    // width >= 1, mostRows >= 1.
    AnsiScreen(std::size_t width, std::size_t mostRows);

    std::size_t width() const { return width_; }
    std::size_t height() const { return bytes_.size() / width_; }
    std::size_t mostRows() const { return mostRows_; }
    // True when the art went on below mostRows() and that part was left out.
    bool wasCut() const { return wasCut_; }

    std::string_view rowBytes(std::size_t row) const {
        return std::string_view(bytes_).substr(row * width_, width_);
    }
    std::span<const AnsiLook> rowLooks(std::size_t row) const {
        return std::span<const AnsiLook>(looks_).subspan(row * width_, width_);
    }
    AnsiCell cell(std::size_t row, std::size_t column) const {
        const std::size_t at = row * width_ + column;
        return {static_cast<std::uint8_t>(bytes_[at]), looks_[at]};
    }

    // Puts a byte at a place with column < width(); at row mostRows() or below it is dropped
    // and the screen is marked as cut.
    void put(std::size_t row, std::size_t column, char byte, const AnsiLook& look) {
        if (row >= height()) {
            if (row >= mostRows_) {
                wasCut_ = true;
                return;
            }
            growTo(row + 1);
        }
        const std::size_t at = row * width_ + column;
        bytes_[at] = byte;
        looks_[at] = look;
    }

    // Blanks the columns [from, to) of a row with a look, bringing the row into the screen;
    // nothing happens at row mostRows() or below.
    void blank(std::size_t row, std::size_t from, std::size_t to, const AnsiLook& look);

    // Blanks every row the screen has.
    void blankAll(const AnsiLook& look);

private:
    void growTo(std::size_t rows);

    std::size_t width_;
    std::size_t mostRows_;
    bool wasCut_ = false;
    std::string bytes_;
    std::vector<AnsiLook> looks_;
};

} // namespace vellumo
