/*
 * Builds AnsiOptions from a SAUCE record. The width comes from ansiWidth of info[0] (0 when there
 * is no record), iCE colours from flag bit 0, and the cell cap from the row limit.
 */
#include "core/formats/SauceAnsiOptions.h"

#include <algorithm>

namespace vellumo {

namespace {

// SAUCE flag bit 0: blink means a bright background.
constexpr std::uint8_t kSauceIceColors = 0x01;

} // namespace

AnsiOptions sauceAnsiOptions(const std::optional<SauceRecord>& sauce,
                             const AnsiReadLimits& limits) {
    const std::size_t width = ansiWidth(sauce ? sauce->info[0] : 0);
    // The comparison keeps mostRows * width from passing kMostAnsiCells or overflowing. A row
    // limit of 0 still allows one row.
    const std::size_t mostCells = limits.mostRows < kMostAnsiCells / width
                                      ? std::max<std::size_t>(limits.mostRows, 1) * width
                                      : kMostAnsiCells;
    return AnsiOptions{.width = width,
                       .iceColors = sauce && (sauce->flags & kSauceIceColors) != 0,
                       .mostCells = mostCells};
}

} // namespace vellumo
