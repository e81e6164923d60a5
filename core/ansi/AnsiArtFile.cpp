#include "core/ansi/AnsiArtFile.h"

#include "core/ansi/AnsiArtReading.h"

#include <limits>
#include <memory>
#include <utility>

namespace vellumo {

std::optional<AnsiScreen> readAnsiArt(const std::filesystem::path& file,
                                      const AnsiReadLimits& limits) {
    std::optional<AnsiArt> art = readAnsiArtFile(file, limits);
    if (!art) {
        return std::nullopt;
    }
    return std::move(art->screen);
}

std::optional<AnsiArt> readAnsiArtFile(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits,
                                       const SauceOverrides& overrides) {
    const std::unique_ptr<AnsiArtReading> reading = AnsiArtReading::open(file, limits, overrides);
    if (!reading) {
        return std::nullopt;
    }
    while (!reading->readMore(std::numeric_limits<std::size_t>::max()).done) {
    }
    ArtScreen art = reading->takeArt();
    return AnsiArt{std::move(art.cells), std::move(art.sauce)};
}

} // namespace vellumo
