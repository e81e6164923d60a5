#include "core/formats/ArtFileReader.h"

#include "core/ansi/AnsiArtFile.h"
#include "core/document/OpenError.h"
#include "core/document/ReadableFile.h"
#include "core/formats/ArtFormat.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/XBinReader.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vellumo {

namespace {

ArtScreen readXBinFile(std::string_view bytes, const SauceRecord* /*sauce*/, std::size_t mostRows) {
    return readXBin(bytes, mostRows);
}

} // namespace

std::optional<ArtFormatReader> artFormatReader(ArtFormat format) {
    switch (format) {
    case ArtFormat::XBin:
        return ArtFormatReader{kMostXBinBytes, readXBinFile};
    // Each of these formats gets its reader here; until then a file of one is read as before.
    case ArtFormat::BinaryText:
    case ArtFormat::ArtWorx:
    case ArtFormat::IceDraw:
    case ArtFormat::TundraDraw:
    case ArtFormat::PCBoard:
    case ArtFormat::Avatar:
    // ANSI has its own streaming reader, and text is no art.
    case ArtFormat::Ansi:
    case ArtFormat::Text:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ArtScreen> readArtScreen(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits) {
    std::optional<ArtFormatReader> reader;
    std::optional<SauceTrailer> trailer;
    {
        const ReadableFile input(file);
        trailer = readSauceTrailer(input);
        std::string head(kArtFormatHeadBytes, '\0');
        head.resize(input.readAt(head.data(), head.size(), 0));
        const ArtFormat format =
            artFormatOf(file.filename().string(), head, trailer ? &trailer->record : nullptr);
        reader = artFormatReader(format);
        if (reader) {
            const std::uint64_t end = std::min<std::uint64_t>(
                {trailer ? trailer->start : input.size(), reader->mostBytes, limits.mostTextBytes});
            std::string bytes(static_cast<std::size_t>(end), '\0');
            bytes.resize(input.readAt(bytes.data(), bytes.size(), 0));
            try {
                ArtScreen art =
                    reader->read(bytes, trailer ? &trailer->record : nullptr, limits.mostRows);
                if (trailer) {
                    art.sauce = trailer->record;
                }
                return art;
            } catch (const ArtFormatError& error) {
                throwOpenError(file, error.what());
            }
        }
    }
    std::optional<AnsiArt> art = readAnsiArtFile(file, limits);
    if (!art) {
        return std::nullopt;
    }
    return artScreenOf(std::move(*art));
}

} // namespace vellumo
