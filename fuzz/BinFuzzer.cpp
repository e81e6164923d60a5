// The first byte picks the record's file type (the width over two, 0 for none) and whether it
// asks for iCE colours; the rest is binary text. The screen is as wide as the record says,
// stays within its rows, and holds every whole pair that fits.
#include "FuzzCheck.h"
#include "core/formats/BinArt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::optional<vellumo::SauceRecord> sauce;
    if ((data[0] & 0x80) != 0) {
        sauce = vellumo::SauceRecord{};
        sauce->dataType = 5;
        sauce->fileType = static_cast<std::uint8_t>(data[0] & 0x3F);
        sauce->flags = static_cast<std::uint8_t>((data[0] >> 6) & 1);
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr std::size_t kMostRows = 30;
    const vellumo::ArtScreen art =
        vellumo::readBinArt(text, sauce, vellumo::AnsiReadLimits{.mostRows = kMostRows});
    const std::size_t width = vellumo::binWidth(sauce);
    FUZZ_CHECK(art.cells.width() == width);
    FUZZ_CHECK(art.cells.height() <= kMostRows);
    const std::size_t pairs = text.size() / 2;
    FUZZ_CHECK(art.cells.height() == std::min((pairs + width - 1) / width, kMostRows));
    FUZZ_CHECK(art.cells.wasCut() == (pairs > kMostRows * width));
    for (std::size_t row = 0; row < art.cells.height(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            const std::size_t at = (row * width + column) * 2;
            if (at + 1 < text.size()) {
                FUZZ_CHECK(art.cells.cell(row, column).byte == static_cast<std::uint8_t>(text[at]));
            }
        }
    }
    return 0;
}
