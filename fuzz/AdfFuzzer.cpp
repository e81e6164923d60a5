// The input is an ArtWorx file. It is art, 80 columns wide within its rows with the file's font
// and sixteen colours, or an error for a header cut short; nothing else.
#include "FuzzCheck.h"
#include "core/formats/AdfArt.h"
#include "core/formats/ArtFormatError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kMostRows = 30;
    try {
        const vellumo::ArtScreen art =
            vellumo::readAdfArt(text, std::nullopt, vellumo::AnsiReadLimits{.mostRows = kMostRows});
        FUZZ_CHECK(size >= vellumo::kAdfHeaderBytes);
        FUZZ_CHECK(art.cells.width() == vellumo::kAdfWidth);
        FUZZ_CHECK(art.cells.height() <= kMostRows);
        FUZZ_CHECK(art.embeddedFont.size() == vellumo::kAdfFontBytes);
        FUZZ_CHECK(art.iceColors);
        for (std::size_t row = 0; row < art.cells.height(); ++row) {
            for (const vellumo::AnsiScreen::LookId look : art.cells.rowLooks(row)) {
                FUZZ_CHECK(look < art.cells.lookCount());
                FUZZ_CHECK(!art.cells.look(look).blink);
            }
        }
    } catch (const vellumo::ArtFormatError&) {
        FUZZ_CHECK(size < vellumo::kAdfHeaderBytes);
    }
    return 0;
}
