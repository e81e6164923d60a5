#pragma once

#include "core/ansi/AnsiScreen.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellumo {

// Puts character/attribute pairs, as text-mode video memory holds them, onto a screen one cell
// after another from the top left, a row at a time. Cells past the screen's last row are not
// put: the screen is marked as cut and the writer is full, so a caller stops reading there and
// a file of any size costs no more than the screen holds.
class CellPairWriter {
public:
    CellPairWriter(AnsiScreen& screen, bool iceColors);

    // Puts the pairs of `pairs` (character first); an odd last byte is no pair and is dropped.
    void put(std::string_view pairs);
    // Puts one pair `times` times over.
    void repeat(std::uint8_t character, std::uint8_t attribute, std::size_t times);

    // True once a cell fell below the screen's last row.
    bool full() const { return row_ >= screen_.mostRows(); }

private:
    AnsiScreen::LookId lookOf(std::uint8_t attribute);
    // Puts a stretch of characters of one attribute that ends at or before the row's end.
    void putInRow(std::string_view characters, std::uint8_t attribute);
    void markCut();

    AnsiScreen& screen_;
    bool iceColors_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::array<AnsiScreen::LookId, 256> looks_{};
    std::bitset<256> known_;
    std::string run_;
};

} // namespace vellumo
