/*
 * Reads binary text. The screen is sized from the record's width and the row limits, and every
 * byte is handed to a CellPairWriter as character/attribute pairs. SAUCE flag bit 0 picks iCE
 * colours.
 */
#include "core/formats/BinArt.h"

#include "core/formats/CellPairWriter.h"
#include "core/formats/ScreenRows.h"

#include <utility>

namespace vellumo {

namespace {

constexpr std::uint8_t kSauceBinaryText = 5;
constexpr std::uint8_t kSauceIceColors = 0x01;

} // namespace

std::size_t binWidth(const std::optional<SauceRecord>& sauce) {
    // The file type byte holds half the column count: a file type of 80 gives 160 columns.
    if (sauce && sauce->dataType == kSauceBinaryText && sauce->fileType != 0) {
        return std::size_t{sauce->fileType} * 2;
    }
    return kDefaultBinWidth;
}

ArtScreen readBinArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits) {
    const std::size_t width = binWidth(sauce);
    AnsiScreen screen(width, mostArtRows(width, limits));
    CellPairWriter writer(screen, sauce && (sauce->flags & kSauceIceColors) != 0);
    writer.put(text);
    screen.settle();
    return artScreenOf(AnsiArt{std::move(screen), sauce});
}

} // namespace vellumo
