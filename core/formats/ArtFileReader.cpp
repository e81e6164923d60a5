#include "core/formats/ArtFileReader.h"

#include "core/ansi/AnsiArtFile.h"
#include "core/document/OpenError.h"
#include "core/document/ReadableFile.h"
#include "core/formats/AdfArt.h"
#include "core/formats/ArtFormat.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/AvatarArt.h"
#include "core/formats/BinArt.h"
#include "core/formats/IdfArt.h"
#include "core/formats/PcboardArt.h"
#include "core/formats/TundraArt.h"
#include "core/formats/XBinReader.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vellumo {

namespace {

ArtScreen readXBinFile(std::string_view bytes, const SauceRecord* /*sauce*/, std::size_t mostRows) {
    return readXBin(bytes, mostRows);
}

// The readers that take the record and the limits as the ANSI reader does.
template <ArtScreen (*read)(std::string_view, const std::optional<SauceRecord>&,
                            const AnsiReadLimits&)>
ArtScreen readWithRecord(std::string_view bytes, const SauceRecord* sauce, std::size_t mostRows) {
    return read(bytes, sauce ? std::optional<SauceRecord>(*sauce) : std::nullopt,
                AnsiReadLimits{.mostRows = mostRows});
}

ArtScreen readTundraFile(std::string_view bytes, const SauceRecord* sauce, std::size_t mostRows) {
    std::optional<ArtScreen> art =
        readTundraArt(bytes, sauce ? std::optional<SauceRecord>(*sauce) : std::nullopt,
                      AnsiReadLimits{.mostRows = mostRows});
    if (!art) {
        throw ArtFormatError("the TundraDraw header is missing");
    }
    return std::move(*art);
}

// BinaryText's record gives the width in half columns, in a byte.
constexpr std::size_t kMostBinaryTextColumns = 2 * 255;

// Two bytes a cell, up to the screen's cap of cells, after a header, font and palette.
constexpr std::size_t kMostCellPairBytes = 2 * 8'000'000 + 4'096 + 256;
// Art drawn by a stream of codes, and iCE Draw's runs with its font and palette at the end:
// more than any such art holds, and no more than that is read into memory.
constexpr std::size_t kMostStreamBytes = std::size_t{64} << 20;

// The format of an open file, by its name, its first bytes and its record.
ArtFormat formatOf(const std::filesystem::path& file, const ReadableFile& input,
                   const std::optional<SauceTrailer>& trailer) {
    std::string head(kArtFormatHeadBytes, '\0');
    head.resize(input.readAt(head.data(), head.size(), 0));
    return artFormatOf(file.filename().string(), head, trailer ? &trailer->record : nullptr);
}

} // namespace

std::optional<ArtFormatReader> artFormatReader(ArtFormat format) {
    switch (format) {
    case ArtFormat::XBin:
        return ArtFormatReader{kMostXBinBytes, readXBinFile};
    case ArtFormat::BinaryText:
        return ArtFormatReader{kMostCellPairBytes, readWithRecord<readBinArt>};
    case ArtFormat::ArtWorx:
        return ArtFormatReader{kMostCellPairBytes, readWithRecord<readAdfArt>};
    case ArtFormat::IceDraw:
        return ArtFormatReader{kMostStreamBytes, readWithRecord<readIdfArt>};
    case ArtFormat::TundraDraw:
        return ArtFormatReader{kMostStreamBytes, readTundraFile};
    case ArtFormat::PCBoard:
        return ArtFormatReader{kMostStreamBytes, readWithRecord<readPcboardArt>};
    case ArtFormat::Avatar:
        return ArtFormatReader{kMostStreamBytes, readWithRecord<readAvatarArt>};
    // ANSI has its own streaming reader, and text is no art.
    case ArtFormat::Ansi:
    case ArtFormat::Text:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ArtScreen> readArtScreen(const std::filesystem::path& file,
                                       const AnsiReadLimits& limits,
                                       const SauceOverrides& overrides) {
    std::optional<ArtFormatReader> reader;
    std::optional<SauceTrailer> trailer;
    {
        const ReadableFile input(file);
        trailer = readSauceTrailer(input);
        const ArtFormat format = formatOf(file, input, trailer);
        reader = artFormatReader(format);
        if (reader) {
            if (format == ArtFormat::BinaryText && overrides.columns &&
                (*overrides.columns % 2 != 0 || *overrides.columns > kMostBinaryTextColumns)) {
                throwOpenError(file, "BinaryText art is an even number of columns wide, at most " +
                                         std::to_string(kMostBinaryTextColumns) +
                                         ", as its SAUCE record holds half its width in a byte; " +
                                         std::to_string(*overrides.columns) + " is not one");
            }
            std::optional<SauceRecord> record = amendedSauceRecord(
                trailer ? std::optional<SauceRecord>(trailer->record) : std::nullopt, overrides,
                format == ArtFormat::BinaryText ? SauceWidthField::BinaryTextHalfColumns
                                                : SauceWidthField::CharacterColumns);
            const std::uint64_t end = std::min<std::uint64_t>(
                {trailer ? trailer->start : input.size(), reader->mostBytes, limits.mostTextBytes});
            std::string bytes(static_cast<std::size_t>(end), '\0');
            bytes.resize(input.readAt(bytes.data(), bytes.size(), 0));
            try {
                ArtScreen art = reader->read(bytes, record ? &*record : nullptr, limits.mostRows);
                if (record) {
                    art.sauce = std::move(record);
                }
                return art;
            } catch (const ArtFormatError& error) {
                throwOpenError(file, error.what());
            }
        }
    }
    std::optional<AnsiArt> art = readAnsiArtFile(file, limits, overrides);
    if (!art) {
        return std::nullopt;
    }
    return artScreenOf(std::move(*art));
}

OpenedArtFile openArtFile(const std::filesystem::path& file) {
    bool ansiOrText = false;
    {
        const ReadableFile input(file);
        ansiOrText = !artFormatReader(formatOf(file, input, readSauceTrailer(input)));
    }
    if (ansiOrText) {
        return OpenedArtFile{AnsiArtReading::open(file), std::nullopt};
    }
    return OpenedArtFile{nullptr, readArtScreen(file)};
}

} // namespace vellumo
