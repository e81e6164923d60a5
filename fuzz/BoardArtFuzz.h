#pragma once

// What the PCBoard and Avatar targets share, as both are ANSI art with codes of their own: the
// first byte picks the width the SAUCE record gives (from a table that includes the edges) and
// with its top bit iCE colours; the rest is the art. The screen keeps its width, stays within
// its rows, and comes out the same when the art arrives in two pieces cut anywhere.
#include "FuzzCheck.h"
#include "ScreenChecks.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/ArtScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using BoardArtReader = vellumo::ArtScreen (*)(std::string_view,
                                              const std::optional<vellumo::SauceRecord>&,
                                              const vellumo::AnsiReadLimits&);
using BoardArtOptions = vellumo::AnsiOptions (*)(const std::optional<vellumo::SauceRecord>&,
                                                 const vellumo::AnsiReadLimits&);

inline int fuzzBoardArt(const std::uint8_t* data, std::size_t size, BoardArtReader read,
                        BoardArtOptions options) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array<std::uint16_t, 10> kWidths = {1, 2, 8, 9, 80, 132, 1000, 0, 1001, 65535};
    vellumo::SauceRecord record;
    record.info[0] = kWidths[(data[0] & 0x7F) % kWidths.size()];
    record.flags = (data[0] & 0x80) != 0 ? 0x01 : 0x00;
    const std::size_t width = vellumo::ansiWidth(record.info[0]);
    // Few rows, so that the limit is reached often.
    constexpr std::size_t kMostRows = 40;
    const vellumo::AnsiReadLimits limits{.mostRows = kMostRows};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const vellumo::ArtScreen art = read(text, record, limits);
    checkScreenShape(art.cells, width, kMostRows);

    vellumo::AnsiInterpreter pieces(options(record, limits));
    const std::size_t cut = text.empty() ? 0 : data[size - 1] % (text.size() + 1);
    pieces.feed(text.substr(0, cut));
    pieces.feed(text.substr(cut));
    FUZZ_CHECK(sameScreens(pieces.takeScreen(), art.cells));
    return 0;
}
