#include "core/ansi/AnsiArtFile.h"

#include "core/ansi/AnsiFileKind.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/document/ReadableFile.h"
#include "core/document/SauceRecord.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vellumo {

namespace {

// SAUCE flag bit 0: blink means a bright background.
constexpr std::uint8_t kSauceIceColors = 0x01;
constexpr std::size_t kPieceBytes = std::size_t{128} << 10;

} // namespace

std::optional<AnsiScreen> readAnsiArt(const std::filesystem::path& file,
                                      const AnsiReadLimits& limits) {
    std::optional<AnsiArt> art = readAnsiArtFile(file, limits);
    if (!art) {
        return std::nullopt;
    }
    return std::move(art->screen);
}

std::optional<AnsiArt> readAnsiArtFile(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits) {
    const ReadableFile input(file);
    const std::optional<SauceTrailer> trailer = readSauceTrailer(input);
    const SauceRecord record = trailer ? trailer->record : SauceRecord{};
    if (!isAnsiFile(file.filename().string(), trailer ? record.dataType : 0,
                    trailer ? record.fileType : 0)) {
        return std::nullopt;
    }
    const std::size_t width = ansiWidth(record.info[0]);
    const std::size_t mostCells = limits.mostRows < kMostAnsiCells / width
                                      ? std::max<std::size_t>(limits.mostRows, 1) * width
                                      : kMostAnsiCells;
    AnsiInterpreter interpreter(AnsiOptions{.width = width,
                                            .iceColors = (record.flags & kSauceIceColors) != 0,
                                            .mostCells = mostCells});
    const std::uint64_t textEnd =
        std::min(trailer ? trailer->start : input.size(), limits.mostTextBytes);
    std::string piece(kPieceBytes, '\0');
    for (std::uint64_t offset = 0; offset < textEnd && !interpreter.ended();) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), textEnd - offset));
        const std::size_t got = input.readAt(piece.data(), wanted, offset);
        if (got == 0) {
            break;
        }
        interpreter.feed(std::string_view(piece.data(), got));
        offset += got;
    }
    return AnsiArt{interpreter.takeScreen(),
                   trailer ? std::optional<SauceRecord>(record) : std::nullopt};
}

} // namespace vellumo
