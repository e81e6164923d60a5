#include "render/ScreenFont.h"

#include "core/charsets/LineDecoder.h"
#include "core/fonts/ScreenCharacters.h"

#include <QFont>

namespace vellumo {

ScreenFontSource screenFontSource(FontFace face) {
    switch (face) {
    case FontFace::IbmVga:
    case FontFace::IbmVga25G:
        return {QStringLiteral("Px IBM VGA8"), QStringLiteral("fonts-pc")};
    case FontFace::IbmEga:
        return {QStringLiteral("Px IBM EGA8"), QStringLiteral("fonts-pc")};
    case FontFace::IbmVga50:
    case FontFace::IbmEga43:
        return {QStringLiteral("Px IBM CGA"), QStringLiteral("fonts-pc")};
    default:
        return {QStringLiteral("Amiga"), QStringLiteral("fonts-amiga")};
    }
}

std::optional<QRawFont> findInstalledFont(const QString& family) {
    QFont font(family);
    font.setPixelSize(16);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return raw;
}

std::array<char32_t, 256> screenCharactersOf(int codePage) {
    std::optional<ScreenCharacters> screen = ScreenCharacters::of(codePage);
    if (!screen) {
        screen = ScreenCharacters::of(437);
    }
    std::array<char32_t, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
        characters[byte] = screen ? (*screen)[static_cast<unsigned char>(byte)] : U'\uFFFD';
    }
    return characters;
}

std::optional<GlyphMasks> screenFontMasks(FontFace face,
                                          const std::array<char32_t, 256>& characters,
                                          std::string& problem, const FontFinder& find) {
    const ScreenFontSource source = screenFontSource(face);
    const std::optional<QRawFont> font = find(source.family);
    if (!font) {
        problem = "the font \"" + source.family.toStdString() + "\" is not installed (package " +
                  source.package.toStdString() + "): ANSI art is drawn in the text font instead";
        return std::nullopt;
    }
    return GlyphMasks::draw(*font, characters);
}

std::optional<GlyphMasks> artScreenMasks(const ArtScreen& art,
                                         const std::array<char32_t, 256>& characters,
                                         std::string& problem, const FontFinder& find) {
    if (!art.embeddedFont.empty()) {
        return GlyphMasks::fromRows(art.embeddedFont, art.font.cell.height);
    }
    return screenFontMasks(art.font.face, characters, problem, find);
}

std::array<char32_t, 256> artCharactersIn(CharsetCode charset, int artCodePage) {
    if (charset == kOemCharset) {
        return screenCharactersOf(artCodePage);
    }
    const auto decoder = makeLineDecoder(charset);
    std::array<char32_t, 256> characters{};
    DecodedLine decoded;
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
        const char one = static_cast<char>(byte);
        decoder->decode(std::string_view(&one, 1), decoded);
        characters[byte] = decoded.text.size() == 1 ? decoded.text[0] : U'\uFFFD';
    }
    return characters;
}

} // namespace vellumo
