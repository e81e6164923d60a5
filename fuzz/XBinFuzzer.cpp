// The input is an XBin file as it is. The reader either says what is missing or gives a screen
// of the picture's width, within the rows it was allowed, whose looks are all in its table and
// whose font, when it has one, is whole glyphs of the cell's height: 256 of them, or 512 when
// cells pick the second font.
#include "FuzzCheck.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/XBinReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Few rows, so that the limit is reached often.
    constexpr std::size_t kMostRows = 40;
    try {
        const vellumo::ArtScreen art = vellumo::readXBin(bytes, kMostRows);
        FUZZ_CHECK(size >= 11);
        const std::size_t width = static_cast<std::size_t>(data[5] | data[6] << 8);
        FUZZ_CHECK(art.cells.width() == width);
        FUZZ_CHECK(art.cells.height() <= kMostRows);
        FUZZ_CHECK(art.cells.width() * art.cells.height() <= 8'000'000);
        bool secondFont = false;
        for (std::size_t row = 0; row < art.cells.height(); ++row) {
            FUZZ_CHECK(art.cells.rowBytes(row).size() == width);
            for (const vellumo::AnsiScreen::LookId look : art.cells.rowLooks(row)) {
                FUZZ_CHECK(look < art.cells.lookCount());
                secondFont = secondFont || art.cells.look(look).secondFont;
            }
        }
        if (!art.embeddedFont.empty()) {
            const auto height = static_cast<std::size_t>(art.font.cell.height);
            FUZZ_CHECK(height >= 1 && height <= 32);
            FUZZ_CHECK(art.embeddedFont.size() == 256 * height ||
                       art.embeddedFont.size() == 512 * height);
        }
        // Only a font of 512 glyphs has a second one to pick.
        FUZZ_CHECK(!secondFont ||
                   art.embeddedFont.size() == 512 * static_cast<std::size_t>(art.font.cell.height));
    } catch (const vellumo::ArtFormatError&) {
    }
    return 0;
}
