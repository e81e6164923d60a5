#include "render/ScreenFont.h"

#include "bitmap/IbmScreenMasks.h"
#include "bitmap/ScreenFontName.h"

#include <QByteArray>
#include <QFont>
#include <fontconfig/fontconfig.h>
#include <string_view>

namespace vellumo {

ScreenFontSource screenFontSource(FontFace face) {
    const ScreenFontName name = screenFontName(face);
    const auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    return {text(name.family), text(name.package)};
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

std::optional<GlyphMasks> screenFontMasks(FontFace face,
                                          const std::array<char32_t, 256>& characters,
                                          std::string& problem, const FontFinder& find,
                                          const std::filesystem::path& ibmGlyphFolder) {
    problem.clear();
    std::string unreadable;
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(face, characters, ibmGlyphFolder, unreadable);
    if (ibm && ibm->missing.empty()) {
        return ibm->masks;
    }
    const ScreenFontSource source = screenFontSource(face);
    const std::optional<QRawFont> font = find(source.family);
    const std::string notInstalled = "the font \"" + source.family.toStdString() +
                                     "\" is not installed (package " +
                                     source.package.toStdString() + ")";
    if (ibm) {
        if (!font) {
            problem = lackedIbmGlyphs(characters, ibm->missing) + "; " + notInstalled +
                      ": they are left blank";
            return ibm->masks;
        }
        problem = lackedIbmGlyphsNote(face, characters, ibm->missing);
        return withStandIns(*ibm,
                            drawGlyphMasks(*font, standInCharacters(characters, ibm->missing)));
    }
    if (!font) {
        problem = (unreadable.empty() ? "" : unreadable + "; ") + notInstalled +
                  ": ANSI art is drawn in the text font instead";
        return std::nullopt;
    }
    if (!unreadable.empty()) {
        problem = unreadableIbmGlyphsNote(face, unreadable);
    }
    return drawGlyphMasks(*font, characters);
}

std::optional<GlyphMasks> artScreenMasks(const ArtScreen& art,
                                         const std::array<char32_t, 256>& characters,
                                         std::string& problem, const FontFinder& find,
                                         const std::filesystem::path& ibmGlyphFolder) {
    if (!art.embeddedFont.empty()) {
        problem.clear();
        return GlyphMasks::fromRows(art.embeddedFont, art.font.cell.height);
    }
    return screenFontMasks(art.font.face, characters, problem, find, ibmGlyphFolder);
}

std::filesystem::path installedFontFile(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return {};
    }
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::filesystem::path file;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) {
        // fontconfig hands over its favourite face for a family it does not know: only a font
        // of the family itself (by any of its names) will do.
        FcChar8* candidate = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &candidate) == FcResultMatch; ++i) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(candidate))
                    .compare(family, Qt::CaseInsensitive) == 0) {
                file = reinterpret_cast<const char*>(found);
                break;
            }
        }
    }
    if (match) {
        FcPatternDestroy(match);
    }
    return file;
}

void keepArtScreenMasks(const ArtScreen& art, const std::array<char32_t, 256>& characters,
                        const GlyphMasks& masks, const GlyphMaskCache& cache,
                        const std::filesystem::path& ibmGlyphFolder) {
    if (!art.embeddedFont.empty()) {
        return;
    }
    const FontFace face = art.font.face;
    std::string unreadable;
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(face, characters, ibmGlyphFolder, unreadable);
    if (ibm && ibm->missing.empty()) {
        return;
    }
    const std::string_view family = screenFontName(face).family;
    const std::filesystem::path file =
        installedFontFile(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    if (file.empty()) {
        return;
    }
    if (ibm) {
        cache.keep(family, file, standInCharacters(characters, ibm->missing),
                   standInPart(masks, ibm->missing));
    } else {
        cache.keep(family, file, characters, masks);
    }
}

} // namespace vellumo
