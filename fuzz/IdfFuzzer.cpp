// The input is an iCE Draw file. It is art as wide as its header says within its rows, with the
// file's font, or an error for a file too short or too wide; nothing else, and quickly however
// long the runs.
#include "FuzzCheck.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/IdfArt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kMostRows = 30;
    constexpr std::size_t kLeastBytes =
        vellumo::kIdfHeaderBytes + vellumo::kIdfFontBytes + vellumo::kIdfPaletteBytes;
    try {
        const vellumo::ArtScreen art =
            vellumo::readIdfArt(text, std::nullopt, vellumo::AnsiReadLimits{.mostRows = kMostRows});
        FUZZ_CHECK(size >= kLeastBytes);
        const std::size_t width = std::size_t{data[8]} + (std::size_t{data[9]} << 8) + 1;
        FUZZ_CHECK(art.cells.width() == width);
        FUZZ_CHECK(width <= vellumo::kWidestAnsi);
        FUZZ_CHECK(art.cells.height() <= kMostRows);
        FUZZ_CHECK(art.embeddedFont.size() == vellumo::kIdfFontBytes);
        FUZZ_CHECK(art.iceColors);
        for (std::size_t row = 0; row < art.cells.height(); ++row) {
            for (const vellumo::AnsiScreen::LookId look : art.cells.rowLooks(row)) {
                FUZZ_CHECK(look < art.cells.lookCount());
            }
        }
    } catch (const vellumo::ArtFormatError&) {
        FUZZ_CHECK(size < kLeastBytes ||
                   std::size_t{data[8]} + (std::size_t{data[9]} << 8) + 1 > vellumo::kWidestAnsi);
    }
    return 0;
}
