#include "core/formats/AdfArt.h"

#include "core/formats/ArtFormatError.h"
#include "core/formats/CellPairWriter.h"
#include "core/formats/DacColor.h"
#include "core/formats/ScreenRows.h"
#include "core/formats/TextModeAttribute.h"

#include <string>
#include <utility>

namespace vellumo {

ArtScreen readAdfArt(std::string_view text, const std::optional<SauceRecord>& sauce,
                     const AnsiReadLimits& limits) {
    if (text.size() < kAdfHeaderBytes) {
        throw ArtFormatError("The ArtWorx file ends in its " +
                             std::string(text.size() < 1 + kAdfPaletteBytes ? "palette" : "font") +
                             ", after " + std::to_string(text.size()) + " of its " +
                             std::to_string(kAdfHeaderBytes) + " header bytes");
    }
    const std::string_view palette = text.substr(1, kAdfPaletteBytes);
    const std::string_view font = text.substr(1 + kAdfPaletteBytes, kAdfFontBytes);

    AnsiScreen cells(kAdfWidth, mostArtRows(kAdfWidth, limits));
    CellPairWriter writer(cells, true);
    writer.put(text.substr(kAdfHeaderBytes));
    cells.settle();

    ArtScreen screen = artScreenOf(AnsiArt{std::move(cells), sauce});
    // The art brings its own eight-pixel font, whatever face a record names.
    screen.font = SauceFontChoice{};
    screen.embeddedFont.assign(font.begin(), font.end());
    for (std::uint8_t pcColour = 0; pcColour < 16; ++pcColour) {
        const std::string_view rgb =
            palette.substr(kEgaPaletteRegisters[pcColour] * std::size_t{3}, 3);
        screen.palette[ansiIndexOfPcColour(pcColour)] =
            dacColor(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                     static_cast<std::uint8_t>(rgb[2]));
    }
    screen.iceColors = true;
    return screen;
}

} // namespace vellumo
