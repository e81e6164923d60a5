#include "core/formats/ArtFormat.h"

#include "core/ansi/AnsiFileKind.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vellumo {

namespace {

// SAUCE data types beside character art, and the character file types of the formats here.
constexpr unsigned kSauceBinaryTextDataType = 5;
constexpr unsigned kSauceXBinDataType = 6;
constexpr unsigned kSaucePCBoardFileType = 4;
constexpr unsigned kSauceAvatarFileType = 5;
constexpr unsigned kSauceTundraDrawFileType = 8;

constexpr std::string_view kXBinSignature("XBIN\x1A", 5);
constexpr std::string_view kTundraDrawSignature("\x18TUNDRA24", 9);

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view lowerEnd) {
    return text.size() >= lowerEnd.size() &&
           std::equal(lowerEnd.begin(), lowerEnd.end(), text.end() - lowerEnd.size(),
                      [](char want, char got) { return asciiLower(got) == want; });
}

ArtFormat formatOfName(std::string_view fileName) {
    if (hasAnsiFileName(fileName)) {
        return ArtFormat::Ansi;
    }
    constexpr std::array<std::pair<std::string_view, ArtFormat>, 7> kExtensions = {{
        {".xb", ArtFormat::XBin},
        {".bin", ArtFormat::BinaryText},
        {".adf", ArtFormat::ArtWorx},
        {".idf", ArtFormat::IceDraw},
        {".tnd", ArtFormat::TundraDraw},
        {".pcb", ArtFormat::PCBoard},
        {".avt", ArtFormat::Avatar},
    }};
    for (const auto& [extension, format] : kExtensions) {
        if (endsWithIgnoringCase(fileName, extension)) {
            return format;
        }
    }
    return ArtFormat::Text;
}

ArtFormat formatOfRecord(const SauceRecord& sauce) {
    switch (sauce.dataType) {
    case kSauceBinaryTextDataType:
        return ArtFormat::BinaryText;
    case kSauceXBinDataType:
        return ArtFormat::XBin;
    case kSauceCharacterDataType:
        switch (sauce.fileType) {
        case kSauceAnsiFileType:
            return ArtFormat::Ansi;
        case kSaucePCBoardFileType:
            return ArtFormat::PCBoard;
        case kSauceAvatarFileType:
            return ArtFormat::Avatar;
        case kSauceTundraDrawFileType:
            return ArtFormat::TundraDraw;
        default:
            return ArtFormat::Text;
        }
    default:
        return ArtFormat::Text;
    }
}

} // namespace

ArtFormat artFormatOf(std::string_view fileName, std::string_view head, const SauceRecord* sauce) {
    if (head.starts_with(kXBinSignature)) {
        return ArtFormat::XBin;
    }
    if (head.starts_with(kTundraDrawSignature)) {
        return ArtFormat::TundraDraw;
    }
    if (const ArtFormat byName = formatOfName(fileName); byName != ArtFormat::Text) {
        return byName;
    }
    return sauce ? formatOfRecord(*sauce) : ArtFormat::Text;
}

} // namespace vellumo
